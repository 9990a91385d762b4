// The LU3 print formatter: formatted and unformatted output and the LU3
// options.
#include <gtest/gtest.h>

#include <string>

#include "ds3270.h"
#include "ds3270_test_util.h"
#include "lx_platform.h"
#include "trace.h"

namespace {

using ds3270test::Addr;
using ds3270test::Bytes;
using ds3270test::Cat;
using ds3270test::Ebcdic;

constexpr uint8_t kEW = 0xF5;
// The 0x08 bit starts printing and the 0x30 bits choose the line length: 0x10 for 40, 0x20 for 64
// and 0x30 for 80 columns. With 0x08 alone the output is unformatted.
constexpr uint8_t kPrint40 = 0x18, kPrint64 = 0x28, kPrint80 = 0x38;
constexpr uint8_t kPrintUnformatted = 0x08;

std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

Bytes EbcdicRepeat(char c, int times) { return Ebcdic(std::string(times, c)); }

class Lu3Print : public ds3270test::Lu3Fixture {
protected:
    std::string Printed() const { return fake::AllPrinted(); }
};

// ---- formatted ---------------------------------------------------------

TEST_F(Lu3Print, FormattedUpToTheCurrentAddress) {
    // The 100 letters leave the buffer address at 100, and the 0x11 order moves it to 160 without
    // writing. Cells 100 to 159 stay null but print as blanks, because their line holds text.
    // Output stops at the current address, so two lines of 80 come out.
    Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('A', 100), {0x11}, Addr(160)}));
    EXPECT_EQ(Printed(), Repeat("A", 80) + "\r\n" + Repeat("A", 20) +
                             Repeat(" ", 60) + "\r\n");
    EXPECT_EQ(lx::printLine, 2);
}

TEST_F(Lu3Print, FormattedEmptyLines) {
    // Three lines of 80: A in cells 0 to 79, nulls in 80 to 159, and B in 160 to 179 followed by
    // nulls up to 239. Only the middle line counts as empty.
    const Bytes record = Cat({{kEW, kPrint80}, EbcdicRepeat('A', 80), {0x11},
                              Addr(160), EbcdicRepeat('B', 20), {0x11}, Addr(240)});
    const std::string a = Repeat("A", 80) + "\r\n";
    const std::string b = Repeat("B", 20) + Repeat(" ", 60) + "\r\n";

    lx::profile.lu3PrintEmptyLines = 0;
    Feed(record);
    EXPECT_EQ(Printed(), a + b);
    EXPECT_EQ(lx::printLine, 2);   // a dropped line is not counted

    // Both steps are needed for a fresh start within one test: the old handle would index a job
    // that the cleared list no longer has.
    fake::jobs.clear();
    lx::currentJob = nullptr;
    lx::profile.lu3PrintEmptyLines = 1;
    Feed(record);
    EXPECT_EQ(Printed(), a + Repeat(" ", 80) + "\r\n" + b);
}

TEST_F(Lu3Print, BlankFromTheTableIsNotAnEmptyLine) {
    // EBCDIC blanks, and control codes printed as blanks, keep the line;
    // only cells that translate to 0 make it empty.
    lx::profile.lu3PrintEmptyLines = 0;
    // The 0x1E in cell 79 is the one non-null cell of the second line, and it is enough to keep
    // all 40 columns. Cells 80 to 159 are null, so the third and fourth lines are dropped.
    Feed(Cat({{kEW, kPrint40}, EbcdicRepeat(' ', 40), {0x11}, Addr(79), {0x1E},
              {0x11}, Addr(160)}));
    EXPECT_EQ(Printed(), Repeat(" ", 40) + "\r\n" + Repeat(" ", 40) + "\r\n");
}

TEST_F(Lu3Print, FormattedLineLengths) {
    struct Case {
        uint8_t wcc;
        int length;
    };
    const Case cases[] = {{kPrint40, 40}, {kPrint64, 64}, {kPrint80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // GoogleTest calls SetUp once per test and not once per table row, so each case calls it
        // again. It also restores the profile defaults, which is why options are set after it.
        SetUp();
        Feed(Cat({{kEW, c.wcc}, EbcdicRepeat('X', 100)}));
        std::string want;
        // The last line is not padded: 100 cells give 40, 40 and 20 columns, or 64 and 36, or 80
        // and 20.
        for (int left = 100; left > 0; left -= c.length)
            want += Repeat("X", left < c.length ? left : c.length) + "\r\n";
        EXPECT_EQ(Printed(), want);
    }
}

TEST_F(Lu3Print, FormattedWrappedDataPrintsTheWholeBuffer) {
    // The 0x3C order repeats Q up to a stop address. Start and stop are both 0 here, so it fills
    // all 1920 cells and the address wraps back to 0. An end address of 0 must then mean the whole
    // buffer, 24 lines of 80, and not an empty print.
    Feed(Cat({{kEW, kPrint80, 0x3C}, Addr(0), Ebcdic("Q")}));
    EXPECT_EQ(s->bufferAddress, 0);
    EXPECT_EQ(Printed(), Repeat(Repeat("Q", 80) + "\r\n", 24));
    // Printing leaves the buffer address inside the buffer.
    EXPECT_EQ(s->bufferAddress, 0);
    // This write does not print; it stores R at the address that the print left behind. An address
    // left one past the last cell would make it fail or land elsewhere.
    Feed(Cat({{0xF1, 0x00}, Ebcdic("R")}));
    EXPECT_EQ(lx::decodeError, 0);
    EXPECT_EQ(s->PrinterBuffer[lx::kCharPlane][0], 0xD9);
}

TEST_F(Lu3Print, FormattedControlCodesPrintAsBlanks) {
    // In formatted output each control code takes one column as a blank, so five codes give five
    // blanks. That includes 0x15, 0x0D and 0x19, which act as new line, carriage return and end of
    // medium in unformatted output.
    Feed(Cat({{kEW, kPrint40}, Ebcdic("A"), {0x15, 0x0D, 0x19, 0x01, 0x3F},
              Ebcdic("B")}));
    EXPECT_EQ(Printed(), "A     B\r\n");
}

// Two options decide what an FF does, alike in both modes. In the first cell it is honoured
// without any option; further along a line it needs lu3AlwaysHonorFF. The FF's own cell prints as
// a blank unless lu3ResetPositionOnFF is set, which removes that column whether or not the FF is
// honoured: "A\f B" becomes "A\fB", and "A B" becomes "AB".
TEST_F(Lu3Print, FormFeedCases) {
    struct Case {
        const char* name;
        bool formatted;
        bool always, reset;
        Bytes cells;          // from address 0 (then EM when unformatted)
        std::string printed;
    };
    const Bytes first = Cat({{0x0C}, Ebcdic("AB")});
    const Bytes middle = Cat({Ebcdic("A"), {0x0C}, Ebcdic("B")});
    const Case cases[] = {
        {"formatted, first cell", true, false, false, first, "\f AB\r\n"},
        {"formatted, first cell, reset", true, false, true, first, "\fAB\r\n"},
        {"formatted, mid-line", true, false, false, middle, "A B\r\n"},
        {"formatted, mid-line, reset drops it", true, false, true, middle, "AB\r\n"},
        {"formatted, mid-line, always", true, true, false, middle, "A\f B\r\n"},
        {"formatted, mid-line, always and reset", true, true, true, middle, "A\fB\r\n"},
        {"unformatted, first cell", false, false, false, first, "\f AB\r\n"},
        {"unformatted, first cell, reset", false, false, true, first, "\fAB\r\n"},
        {"unformatted, mid-line", false, false, false, middle, "A B\r\n"},
        {"unformatted, mid-line, reset drops it", false, false, true, middle, "AB\r\n"},
        {"unformatted, mid-line, always", false, true, false, middle, "A\f B\r\n"},
        {"unformatted, mid-line, always and reset", false, true, true, middle, "A\fB\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        lx::profile.lu3AlwaysHonorFF = c.always;
        lx::profile.lu3ResetPositionOnFF = c.reset;
        lx::printLine = 5;
        if (c.formatted)
            Feed(Cat({{kEW, kPrint40}, c.cells}));
        else
            Feed(Cat({{kEW, kPrintUnformatted}, c.cells, {0x19}}));
        EXPECT_EQ(Printed(), c.printed);
        // The 5 set before the record does not survive. The position starts over with the record,
        // so one printed line gives 1 in each case.
        EXPECT_EQ(lx::printLine, 1);
    }
}

TEST_F(Lu3Print, FormFeedKeepsItsPlaceWhenTheLineAfterIsDropped) {
    lx::profile.lu3PrintEmptyLines = 0;
    lx::profile.lu3ResetPositionOnFF = 1;
    // With the reset option the FF in cell 0 takes no column, so the first line is made of cells 1
    // to 40, all null, and is dropped. Cells 41 to 80 form the next line, Z and 39 blanks. The FF
    // must still come out ahead of it although its own line is gone.
    Feed(Cat({{kEW, kPrint40, 0x0C, 0x11}, Addr(41), Ebcdic("Z"), {0x11}, Addr(81)}));
    EXPECT_EQ(Printed(), "\fZ" + Repeat(" ", 39) + "\r\n");
    fake::jobs.clear();
    lx::currentJob = nullptr;
    // Two empty lines, cells 1 to 40 and 41 to 80, are dropped between the FF and the Z in cell
    // 81.
    Feed(Cat({{kEW, kPrint40, 0x0C, 0x11}, Addr(81), Ebcdic("Z")}));
    EXPECT_EQ(Printed(), "\f" + std::string("Z\r\n"));
    // An FF that is not honoured does not make the line empty.
    fake::jobs.clear();
    lx::currentJob = nullptr;
    // The 41 cells make just 40 columns, as the FF in cell 1 is left out: A and 39 blanks fill one
    // line exactly.
    Feed(Cat({{kEW, kPrint40}, Ebcdic("A"), {0x0C, 0x11}, Addr(41)}));
    EXPECT_EQ(Printed(), "A" + Repeat(" ", 39) + "\r\n");
}

// ---- unformatted -------------------------------------------------------

TEST_F(Lu3Print, UnformattedNewLineAndEndOfMedium) {
    // The 0x15 ends the first line. The 0x19 ends the output, so the text after it is not printed,
    // but the line still open gets its line end.
    Feed(Cat({{kEW, kPrintUnformatted}, Ebcdic("A"), {0x15}, Ebcdic("B"), {0x19},
              Ebcdic("MORE TEXT")}));
    EXPECT_EQ(Printed(), "A\r\nB\r\n");
    EXPECT_EQ(lx::printLine, 2);
}

TEST_F(Lu3Print, UnformattedControls) {
    struct Case {
        const char* name;
        Bytes cells;
        std::string printed;
    };
    // The closing line end appears only when a line is open. A carriage return brings the column
    // back to 0, so "AB\r" gets none, and neither does a record that starts with EM. Other control
    // codes take no column here, unlike in formatted output, while nulls still print as blanks.
    const Case cases[] = {
        {"carriage return", Cat({Ebcdic("AB"), {0x0D}, Ebcdic("C")}), "AB\rC\r\n"},
        {"carriage return at the end", Cat({Ebcdic("AB"), {0x0D}}), "AB\r"},
        {"other controls ignored", Cat({Ebcdic("A"), {0x01, 0x1E, 0x3F}, Ebcdic("B")}),
         "AB\r\n"},
        {"nulls print as blanks", Cat({Ebcdic("A"), {0x00, 0x00}, Ebcdic("B")}),
         "A  B\r\n"},
        {"EM first", Cat({{0x19}, Ebcdic("A")}), ""},
        {"NL NL", Cat({{0x15, 0x15}}), "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Feed(Cat({{kEW, kPrintUnformatted}, c.cells, {0x19}}));
        EXPECT_EQ(Printed(), c.printed);
    }
}

TEST_F(Lu3Print, UnformattedWithoutEmPrintsTheWholeBuffer) {
    lx::profile.columnsPerLine = 132;
    // With no EM the output runs to the end of the buffer and not just to the current address, as
    // formatted output does. The 1920 cells make 14 lines of 132, which is 1848, and a last line
    // of 72, so 15 lines are counted.
    Feed(Cat({{kEW, kPrintUnformatted}, Ebcdic("HELLO")}));
    std::string want = "HELLO" + Repeat(" ", 127) + "\r\n";
    want += Repeat(Repeat(" ", 132) + "\r\n", 13);
    want += Repeat(" ", 1920 - 14 * 132) + "\r\n";
    EXPECT_EQ(Printed(), want);
    EXPECT_EQ(lx::printLine, 15);
}

TEST_F(Lu3Print, UnformattedLineLengthIsColumnsPerLine) {
    lx::profile.columnsPerLine = 10;
    Feed(Cat({{kEW, kPrintUnformatted}, EbcdicRepeat('K', 25), {0x19}}));
    EXPECT_EQ(Printed(), Repeat("K", 10) + "\r\n" + Repeat("K", 10) + "\r\n" +
                             Repeat("K", 5) + "\r\n");
}

// ---- options -----------------------------------------------------------

TEST_F(Lu3Print, DoubleSpaced) {
    // Each line end is written twice and both count, so two text lines bring printLine to 4.
    lx::profile.lu3DoubleSpaced = 1;
    Feed(Cat({{kEW, kPrint40}, EbcdicRepeat('D', 50)}));
    EXPECT_EQ(Printed(), Repeat("D", 40) + "\r\n\r\n" + Repeat("D", 10) + "\r\n\r\n");
    EXPECT_EQ(lx::printLine, 4);
    SetUp();
    lx::profile.lu3DoubleSpaced = 1;
    // Only the line end is doubled: the 0x15 gives two, while the carriage return after it stays a
    // single "\r".
    Feed(Cat({{kEW, kPrintUnformatted}, Ebcdic("A"), {0x15, 0x0D}, Ebcdic("B"), {0x19}}));
    EXPECT_EQ(Printed(), "A\r\n\r\n\rB\r\n\r\n");
    EXPECT_EQ(lx::printLine, 4);
}

TEST_F(Lu3Print, UpperCase) {
    const Bytes record = Cat({{kEW, kPrint40}, Ebcdic("abc ABC 123"),
                              {0xC0, 0x43, 0x6A}});   // {, a-diaeresis, |
    Feed(record);
    EXPECT_EQ(Printed(), "abc ABC 123{\xE4\xA6\r\n");
    SetUp();
    lx::profile.lu3UpperCase = 1;
    Feed(record);
    EXPECT_EQ(Printed(), "ABC ABC 123{\xE4\xA6\r\n");   // a to z only
}

// With format 310 a record goes on at the column where the one before stopped, and no line end is
// added after its last cell. Three records of 30 make 90 columns: the third fills the line with 20
// and carries 10 over to the next.
TEST_F(Lu3Print, HonorFormat310KeepsThePositionAcrossRecords) {
    lx::profile.lu1HonorFormat = 310;
    Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('A', 30)}));
    EXPECT_EQ(Printed(), Repeat("A", 30));   // the line stays open
    EXPECT_EQ(lx::printColumn, 30);
    Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('B', 30)}));
    Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('C', 30)}));
    EXPECT_EQ(Printed(), Repeat("A", 30) + Repeat("B", 30) + Repeat("C", 20) +
                             "\r\n" + Repeat("C", 10));
    EXPECT_EQ(lx::printColumn, 10);
    EXPECT_EQ(lx::printLine, 1);
    // A line carried over is never dropped as empty.
    SetUp();
    lx::profile.lu1HonorFormat = 310;
    lx::profile.lu3PrintEmptyLines = 0;
    // The first record leaves column 1. The second holds 39 null cells, which complete the 40
    // columns and so end the line. On its own it would be an empty line, but the X already printed
    // belongs to the same line.
    Feed(Cat({{kEW, kPrint40}, Ebcdic("X")}));
    Feed(Cat({{kEW, kPrint40, 0x11}, Addr(39)}));
    EXPECT_EQ(Printed(), "X" + Repeat(" ", 39) + "\r\n");
    // A position left by other output, e.g. the SCS decoder.
    SetUp();
    lx::profile.lu1HonorFormat = 310;
    // Ten columns are left of the 80, so the 20 letters split into 10 and 10, and the one line end
    // moves printLine from 3 to 4.
    lx::printColumn = 70;
    lx::printLine = 3;
    Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('E', 20)}));
    EXPECT_EQ(Printed(), Repeat("E", 10) + "\r\n" + Repeat("E", 10));
    EXPECT_EQ(lx::printLine, 4);
    // Unformatted, past the line length already: the line ends first.
    SetUp();
    lx::profile.lu1HonorFormat = 310;
    lx::profile.columnsPerLine = 20;
    // Column 25 is beyond the 20 allowed, so a line end has to come before the first character.
    // The new line stays open after the EM, hence no line end after FG.
    lx::printColumn = 25;
    Feed(Cat({{kEW, kPrintUnformatted}, Ebcdic("FG"), {0x19}}));
    EXPECT_EQ(Printed(), "\r\nFG");
}

TEST_F(Lu3Print, OtherHonorFormatsResetThePosition) {
    for (int format : {308, 309}) {
        SetUp();
        lx::profile.lu1HonorFormat = format;
        lx::printColumn = 70;
        lx::printLine = 3;
        Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('A', 30)}));
        Feed(Cat({{kEW, kPrint80}, EbcdicRepeat('B', 30)}));
        EXPECT_EQ(Printed(), Repeat("A", 30) + "\r\n" + Repeat("B", 30) + "\r\n");
        EXPECT_EQ(lx::printColumn, 0);
        EXPECT_EQ(lx::printLine, 1);
    }
}

// ---- the job -----------------------------------------------------------

TEST_F(Lu3Print, OpensOneLu3Job) {
    // The first print opens the job and the second goes into the same one. The formatter does not
    // end it, and the status is shown once for each record printed.
    Feed(Cat({{kEW, kPrint40}, Ebcdic("ONE")}));
    Feed(Cat({{kEW, kPrint40}, Ebcdic("TWO")}));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].luType, 3);
    EXPECT_FALSE(fake::jobs[0].ended);
    EXPECT_EQ(fake::jobs[0].bytes, "ONE\r\nTWO\r\n");
    EXPECT_EQ(lx::activeLuType, 3);
    EXPECT_EQ(fake::statusShown, (std::vector<int>{64, 64}));
    // A write without the start-print bit prints nothing.
    Feed(Cat({{kEW, 0x30}, Ebcdic("THREE")}));
    EXPECT_EQ(fake::jobs[0].bytes, "ONE\r\nTWO\r\n");
}

TEST_F(Lu3Print, CancelledJobPrintsNothing) {
    // While cancelJob is set, no job is opened and FormatLu3Print returns 1. The text stays in the
    // printer buffer, so the direct call after the flag is cleared prints it and returns 0.
    lx::cancelJob = true;
    Feed(Cat({{kEW, kPrint40}, Ebcdic("ONE")}));
    EXPECT_TRUE(fake::jobs.empty());
    EXPECT_EQ(lx::FormatLu3Print(s), 1);
    EXPECT_EQ(lx::activeLuType, 0);
    lx::cancelJob = false;
    EXPECT_EQ(lx::FormatLu3Print(s), 0);
    EXPECT_EQ(Printed(), "ONE\r\n");
}

TEST_F(Lu3Print, NoJobCanBeOpened) {
    fake::failJobOpen = true;
    Feed(Cat({{kEW, kPrint40}, Ebcdic("ONE")}));
    EXPECT_TRUE(fake::jobs.empty());
    EXPECT_EQ(lx::currentJob, nullptr);
    // The LU type is set even though opening failed, so it does not show that a job exists;
    // currentJob does.
    EXPECT_EQ(lx::activeLuType, 3);
}

// The attribute byte hides a field when both 0x08 and 0x04 are set; 0x08 alone only intensifies,
// and 0x20 adds protection. The attribute takes a cell that prints as a blank, so a hidden
// "SECRET" between two attributes gives 1 + 6 + 1 = 8 blanks. In the wrapped case, the attribute
// in cell 1900 hides cells 0 and 1, and the attribute in cell 2 adds the third blank.
TEST_F(Lu3Print, NonDisplayFieldsPrintAsBlanks) {
    struct Case {
        const char* name;
        Bytes record;
        std::string want;
    } cases[] = {
        // SF non-display (0x0C, also protected 0x2C), then a normal field.
        {"hidden then shown",
         Cat({{kEW, kPrint40, 0x1D, 0x0C}, Ebcdic("SECRET"), {0x1D, 0x00},
              Ebcdic("OPEN")}),
         Repeat(" ", 8) + "OPEN\r\n"},
        {"intensified is shown",
         Cat({{kEW, kPrint40, 0x1D, 0x08}, Ebcdic("BRIGHT")}), " BRIGHT\r\n"},
        {"protected hidden", Cat({{kEW, kPrint40, 0x1D, 0x2C}, Ebcdic("PW")}),
         "   \r\n"},
        // Cells before the first attribute belong to the last field, which
        // wraps round from the end of the buffer.
        {"wrapped hidden field",
         Cat({{kEW, kPrint40, 0x11}, Addr(1900), {0x1D, 0x0C, 0x11}, Addr(0),
              Ebcdic("AB"), {0x1D, 0x00}, Ebcdic("CD")}),
         "   CD\r\n"},
        {"unformatted",
         Cat({{kEW, kPrintUnformatted, 0x1D, 0x0C}, Ebcdic("XY"), {0x1D, 0x00},
              Ebcdic("Z"), {0x19}}),
         "    Z\r\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        Feed(c.record);
        EXPECT_EQ(Printed(), c.want) << c.name;
    }
}

// A failed job stays failed until EndPrintJob. THREE is refused although writes would work again
// by then, so the job cannot end up with a gap where TWO was lost. FOUR then goes into a second
// job, and Printed joins the two.
TEST_F(Lu3Print, FailedJobIsAnsweredAndNotPrintedPiecemeal) {
    Feed(Cat({{kEW, kPrint40}, Ebcdic("ONE")}));
    fake::failJobWrite = true;
    Feed(Cat({{kEW, kPrint40}, Ebcdic("TWO")}));
    EXPECT_EQ(lx::decodeError, 1);
    EXPECT_EQ(lx::decodeErrorCode, lx::kJobFailedCode);
    fake::failJobWrite = false;
    lx::decodeError = 0;
    Feed(Cat({{kEW, kPrint40}, Ebcdic("THREE")}));
    EXPECT_EQ(lx::decodeError, 1);
    EXPECT_EQ(Printed(), "ONE\r\n");
    lx::EndPrintJob();
    lx::decodeError = 0;
    Feed(Cat({{kEW, kPrint40}, Ebcdic("FOUR")}));
    EXPECT_EQ(lx::decodeError, 0);
    EXPECT_EQ(Printed(), "ONE\r\nFOUR\r\n");
}

TEST_F(Lu3Print, OutputLargerThanTheTextBufferIsWrittenInPieces) {
    // 27 x 132 unformatted, one character per line, double spaced: five
    // bytes a cell, more than DecodedTextBuffer holds.
    s->alternateRows = 27;
    s->alternateColumns = 132;
    lx::profile.columnsPerLine = 1;
    lx::profile.lu3DoubleSpaced = 1;
    Bytes record = Cat({{0x7E, kPrintUnformatted, 0x3C}, Addr(0), Ebcdic("W")});
    Feed(record);
    // The 0x7E command selects the alternate size, 27 x 132 = 3564 cells. The check is an ASSERT
    // because the sizes below depend on it: 3564 cells of 5 bytes make 17820 bytes, and two line
    // ends a cell bring printLine to 7128.
    ASSERT_EQ(s->cells, 3564);
    EXPECT_EQ(Printed(), Repeat("W\r\n\r\n", 3564));
    EXPECT_EQ(lx::printLine, 2 * 3564);
}

TEST_F(Lu3Print, TraceLines) {
    lx::traceOn = true;
    Feed(Cat({{kEW, kPrint40}, Ebcdic("A")}));
    EXPECT_NE(fake::trace.find(" Formatted output follows:\r\n"), std::string::npos);
    fake::trace.clear();
    // The heading is traced even when the record holds nothing but the EM.
    Feed(Cat({{kEW, kPrintUnformatted}, {0x19}}));
    EXPECT_NE(fake::trace.find(" Unformatted output follows:\r\n"), std::string::npos);
}

}  // namespace
