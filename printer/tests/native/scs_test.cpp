// The SCS decoder on a fake platform: codes, format sequences, options,
// format carried between records, long output and the initial form feed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "scs.h"
#include "telnet.h"
#include "test_tables.h"

namespace {

// An SCS record built from EBCDIC text (given in ASCII) and raw bytes.
struct Rec {
    std::string b;
    // Returns the record itself, so text and raw codes can be chained in stream order. The cast to
    // uint8_t keeps the table index from going negative for characters above 0x7F.
    Rec& t(const std::string& ascii) {
        for (char c : ascii)
            b += static_cast<char>(testtables::kCp037Pair[static_cast<uint8_t>(c)]);
        return *this;
    }
    // Takes int so that codes such as 0xC1 can be listed without a narrowing error; each is cut to
    // one byte.
    Rec& x(std::initializer_list<int> raw) {
        for (int v : raw) b += static_cast<char>(v);
        return *this;
    }
    Rec& times(int n, std::initializer_list<int> raw) {
        for (int i = 0; i < n; ++i) x(raw);
        return *this;
    }
};

// Passes one whole record. State that lives on between records is tested by calling this more than
// once.
void Feed(const Rec& r) {
    lx::ProcessScsStream(reinterpret_cast<const uint8_t*>(r.b.data()),
                         static_cast<int>(r.b.size()),
                         lx::GetPrinterSession(0));
}

std::string Many(int n, char c) { return std::string(static_cast<size_t>(n), c); }

class Scs : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
    }
};

using Setup = void (*)();
// For cases that run on the settings fake::Reset leaves.
void Defaults() {}

struct Case {
    const char* name;
    Setup setup;
    Rec input;
    std::string want;
};

// Each case gets a fresh platform, and its one record has to end up in exactly one job whose bytes
// are compared whole.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        fake::Reset();
        // Has to follow the reset, which also puts the profile back: the LU3 spacing case expects
        // single spacing right after two cases that turn LU1 double spacing on.
        c.setup();
        Feed(c.input);
        // ASSERT, because jobs[0] does not exist if no job was opened. It also leaves the loop, so
        // later cases of the table do not run.
        ASSERT_EQ(fake::jobs.size(), 1u) << c.name;
        EXPECT_EQ(fake::jobs[0].bytes, c.want) << c.name;
    }
}

TEST_F(Scs, SingleByteCodes) {
    // A backspace goes back with CR and blanks: "AB", BS, "C" gives "AB\r C", the C over the B. An
    // unknown sequence loses just 0x2B and its sub-code, so the 0x03 behind 0xD1 prints as "-". A
    // count byte includes itself: 1 means no parameters, and 0 is taken the same way.
    RunCases({
        {"text", Defaults, Rec().t("Ab1 z"), "Ab1 z"},
        {"NUL prints as 0x60", Defaults, Rec().x({0x00}), "-"},
        {"other low codes print as 0x60", Defaults, Rec().x({0x01, 0x3F}), "--"},
        {"dropped codes", Defaults, Rec().t("A").x({0x14, 0x24}).t("B"), "AB"},
        // SA and PP take two operand bytes, printable ones included.
        {"SA and PP operands", Defaults,
         Rec().t("A").x({0x28, 0x41, 0xC1, 0x34, 0xC0, 0xF5}).t("B"), "AB"},
        {"SA cut off", Defaults, Rec().t("A").x({0x28, 0x41}), "A"},
        {"PP cut off", Defaults, Rec().t("A").x({0x34}), "A"},
        {"CR", Defaults, Rec().t("AB").x({0x0D}).t("C"), "AB\rC"},
        {"NL and IRS", Defaults, Rec().t("A").x({0x15}).t("B").x({0x1E}).t("C"),
         "A\r\nB\r\nC"},
        {"LF", Defaults, Rec().t("A").x({0x25}).t("B"), "A\nB"},
        {"FF", Defaults, Rec().t("A").x({0x0C}).t("B"), "A\r\fB"},
        {"ESC", Defaults, Rec().t("A").x({0x27}).t("B"), "A\x1b" "B"},
        {"BEL prints nothing", Defaults, Rec().t("A").x({0x2F}).t("B"), "AB"},
        {"GE", Defaults, Rec().x({0x08, 0xC1, 0x08, 0x05, 0x08, 0x15}), "A--"},
        {"BS", Defaults, Rec().t("AB").x({0x16}).t("C"), "AB\r C"},
        {"BS at the left margin", Defaults, Rec().x({0x16}).t("A"), "A"},
        {"HT without stops", Defaults, Rec().t("A").x({0x05}).t("B"), "A B"},
        {"VT without stops", Defaults, Rec().t("A").x({0x0B}).t("B"), "A\nB"},
        {"unknown control sequence takes two bytes", Defaults,
         Rec().t("A").x({0x2B, 0xD1, 0x03}), "A-"},
        {"SLD takes its density byte", Defaults,
         Rec().t("A").x({0x2B, 0xC6, 0x02, 0x0C}).t("B"), "AB"},
        {"control sequence count 0", Defaults,
         Rec().x({0x2B, 0xC1, 0x00}).t("A"), "A"},
        {"control sequence count 1", Defaults,
         Rec().x({0x2B, 0xC2, 0x01}).t("A"), "A"},
    });
}

TEST_F(Scs, BelSoundsTheWarningBeep) {
    // Two codes must sound two beeps and leave nothing in the job.
    Feed(Rec().x({0x2F, 0x2F}));
    EXPECT_EQ(fake::beeps, 2);
    EXPECT_EQ(fake::AllPrinted(), "");
}

// TRN (0x35) has a count and then that many data bytes. Those bytes skip control handling, so 0x15
// prints as a character and not as a new line, but they still wrap at the line width and follow
// the upper case option. Discarding TRN or ignoring VCS has to consume the operands all the same,
// or they would print as text.
TEST_F(Scs, Options) {
    RunCases({
        {"upper case", [] { lx::profile.lu1UpperCase = 1; },
         Rec().t("ab{").x({0x35, 0x01, 0x81}), "AB{A"},
        {"double spaced LF", [] { lx::profile.lu1DoubleSpaced = 1; },
         Rec().t("A").x({0x25}).t("B"), "A\n\nB"},
        {"double spaced NL", [] { lx::profile.lu1DoubleSpaced = 1; },
         Rec().t("A").x({0x15}).t("B"), "A\r\n\r\nB"},
        {"LU3 double spaced has no effect", [] { lx::profile.lu3DoubleSpaced = 1; },
         Rec().t("A").x({0x25, 0x15}).t("B"), "A\n\r\nB"},
        {"TRN translated", Defaults,
         Rec().x({0x35, 0x03, 0xC1, 0xC2, 0xC3}).t("D"), "ABCD"},
        {"TRN bytes are not controls", Defaults, Rec().x({0x35, 0x01, 0x15}),
         "\x85"},
        {"TRN as ASCII", [] { lx::profile.lu1TransparentIsAscii = 1; },
         Rec().x({0x35, 0x02, 0x41, 0x62}), "Ab"},
        {"TRN as ASCII, upper case, NUL to blank",
         [] { lx::profile.lu1TransparentIsAscii = 1; lx::profile.lu1UpperCase = 1; },
         Rec().x({0x35, 0x03, 0x61, 0x00, 0x42}), "A B"},
        {"TRN discarded", [] { lx::profile.lu1DiscardTransparent = 1; },
         Rec().t("A").x({0x35, 0x02, 0xC1, 0xC2}).t("B"), "AB"},
        {"TRN wraps at the MPP", Defaults,
         Rec().x({0x2B, 0xC1, 0x02, 0x02, 0x35, 0x03, 0xC1, 0xC2, 0xC3}),
         "AB\r\nC"},
        {"VCS ignored", [] { lx::profile.lu1IgnoreVcs = 1; },
         Rec().t("A").x({0x04, 0x03}).t("B"), "AB"},
    });
}

TEST_F(Scs, VerticalChannels) {
    RunCases({
        {"channel 1 starts a page", Defaults, Rec().t("A").x({0x04, 0x01}),
         "A\f"},
        {"channel 3 at line 2", Defaults, Rec().x({0x25, 0x25, 0x04, 0x03}),
         Many(9, '\n')},
        {"channel 3 at line 12", Defaults, Rec().times(12, {0x25}).x({0x04, 0x03}),
         Many(12, '\n') + "\f" + Many(9, '\n')},
        {"channel from the low four bits", Defaults,
         Rec().x({0x25, 0x25, 0x04, 0x13}), Many(9, '\n')},
        {"channels 0 and 13 do nothing", Defaults,
         Rec().t("A").x({0x04, 0x00, 0x04, 0x0D, 0x04, 0xFF}).t("B"), "AB"},
        {"channel 12 twice", Defaults, Rec().x({0x04, 0x0C, 0x04, 0x0C}),
         Many(54, '\n') + "\f" + Many(54, '\n')},
    });
}

// Parameters after the count are line width, left margin, a third byte, then tab stops, with
// columns from 1. A new margin does not move the present column, so several cases start with a new
// line (0x15). With margin 11, "AB" ends at column 12, and the stop at 20 takes seven blanks from
// column 13. Without a stop ahead, HT gives one blank.
TEST_F(Scs, HorizontalFormat) {
    RunCases({
        {"text wraps at the MPP", Defaults,
         Rec().x({0x2B, 0xC1, 0x02, 0x05}).t("ABCDEFG"), "ABCDE\r\nFG"},
        {"wrap continues at the left margin", Defaults,
         Rec().x({0x2B, 0xC1, 0x03, 0x06, 0x03}).t("ABCDEFG"),
         "ABCDEF\r\n  G"},
        {"margins and a tab stop", Defaults,
         Rec().x({0x2B, 0xC1, 0x05, 80, 11, 70, 20, 0x15}).t("AB").x({0x05})
             .t("X").x({0x0D}).t("Y"),
         "\r\n" + Many(10, ' ') + "AB" + Many(7, ' ') + "X\r" + Many(10, ' ') + "Y"},
        {"left margin beyond the MPP means 1", Defaults,
         Rec().x({0x2B, 0xC1, 0x03, 10, 11, 0x15}).t("A"), "\r\nA"},
        {"left margin 0 means 1", Defaults,
         Rec().x({0x2B, 0xC1, 0x03, 10, 0, 0x15}).t("A"), "\r\nA"},
        {"MPP 0 means Columns Per Line", [] { lx::profile.columnsPerLine = 4; },
         Rec().x({0x2B, 0xC1, 0x02, 0x00}).t("ABCDE"), "ABCD\r\nE"},
        {"HT at the MPP is a new line", Defaults,
         Rec().x({0x2B, 0xC1, 0x03, 3, 2}).t("ABC").x({0x05}).t("D"),
         "ABC\r\n D"},
        {"HT to each next stop", Defaults,
         Rec().x({0x2B, 0xC1, 0x07, 0, 0, 0, 5, 0, 9}).t("A").x({0x05}).t("B")
             .x({0x05}).t("C").x({0x05}).t("D"),
         "A   B   C D"},
        {"HT stops only before the MPP", Defaults,
         Rec().x({0x2B, 0xC1, 0x05, 6, 1, 6, 9}).t("A").x({0x05}).t("B"),
         "A B"},
        {"SHF clears the old stops", Defaults,
         Rec().x({0x2B, 0xC1, 0x05, 0, 0, 0, 5, 0x2B, 0xC1, 0x01}).t("A")
             .x({0x05}).t("B"),
         "A B"},
        {"default SHF restores Columns Per Line", [] { lx::profile.columnsPerLine = 3; },
         Rec().x({0x2B, 0xC1, 0x02, 8, 0x2B, 0xC1, 0x00}).t("ABCD"),
         "ABC\r\nD"},
    });
}

TEST_F(Scs, VerticalFormat) {
    RunCases({
        {"top margin moves the line at line 0", Defaults,
         Rec().x({0x2B, 0xC2, 0x03, 60, 3, 0x04, 0x02}), "\n\n"},
        {"top margin below line 0 leaves the line", Defaults,
         Rec().x({0x25, 0x2B, 0xC2, 0x03, 60, 5, 0x04, 0x02}), Many(4, '\n')},
        {"top margin beyond the MPL means 1", Defaults,
         Rec().x({0x2B, 0xC2, 0x03, 2, 3, 0x04, 0x02}), Many(4, '\n')},
        {"VT to the next stop, then a line feed", Defaults,
         Rec().x({0x2B, 0xC2, 0x05, 60, 1, 60, 10}).t("A").x({0x0B}).t("B")
             .x({0x0B}).t("C"),
         "A" + Many(9, '\n') + "B\nC"},
        {"VT stops only before the MPL", Defaults,
         Rec().x({0x2B, 0xC2, 0x05, 5, 1, 5, 10, 0x0B}), "\n"},
        {"VT is single spaced up to a stop", [] { lx::profile.lu1DoubleSpaced = 1; },
         Rec().x({0x2B, 0xC2, 0x05, 60, 1, 60, 3, 0x0B, 0x0B}),
         Many(2, '\n') + Many(2, '\n')},
    });
}

// Positions at and beyond 255, the most one parameter byte can hold. From column 11 to a stop at
// 255 takes 244 blanks. Past the last stop, HT falls back to one blank and VT to one line feed. A
// width of 0 or less still has to finish, with a new line before each character.
TEST_F(Scs, PositionsFromTheHostStayInsideTheTables) {
    RunCases({
        {"HT stop 255 with a wider line", [] { lx::profile.columnsPerLine = 400; },
         Rec().x({0x2B, 0xC1, 0x05, 0, 0, 0, 255}).t(Many(10, 'A')).x({0x05})
             .t("B").t(Many(50, 'C')).x({0x05}).t("D"),
         Many(10, 'A') + Many(244, ' ') + "B" + Many(50, 'C') + " D"},
        {"HT past the tab table", [] { lx::profile.columnsPerLine = 400; },
         Rec().t(Many(300, 'A')).x({0x05}).t("B"), Many(300, 'A') + " B"},
        {"VT stop 255", Defaults,
         Rec().x({0x2B, 0xC2, 0x05, 255, 1, 255, 255, 0x0B}), Many(254, '\n')},
        {"VT past the tab table", Defaults,
         Rec().x({0x2B, 0xC2, 0x02, 255}).times(300, {0x25}).x({0x0B}),
         Many(301, '\n')},
        {"MPP 255, margin 255", Defaults,
         Rec().x({0x2B, 0xC1, 0x03, 255, 255, 0x0D}).t("AB"),
         "\r" + Many(254, ' ') + "A\r\n" + Many(254, ' ') + "B"},
        {"Columns Per Line 0 puts each character on a line",
         [] { lx::profile.columnsPerLine = 0; }, Rec().t("AB").x({0x05}),
         "\r\nA\r\nB\r\n"},
        {"negative Columns Per Line", [] { lx::profile.columnsPerLine = -5; },
         Rec().t("A"), "\r\nA"},
    });
}

// A record may end inside an order. Operands that are missing must not be read from behind the
// record, while TRN bytes that did arrive are printed.
TEST_F(Scs, OperandsCutOffByTheRecordEnd) {
    RunCases({
        {"VCS", Defaults, Rec().t("A").x({0x04}), "A"},
        {"GE", Defaults, Rec().t("A").x({0x08}), "A"},
        {"TRN count", Defaults, Rec().t("A").x({0x35}), "A"},
        {"TRN bytes", Defaults, Rec().x({0x35, 0x05, 0xC1, 0xC2}), "AB"},
        {"control sequence sub-code", Defaults, Rec().t("A").x({0x2B}), "A"},
        {"control sequence count", Defaults, Rec().t("A").x({0x2B, 0xC1}), "A"},
        {"control sequence parameters", Defaults,
         Rec().t("A").x({0x2B, 0xC2, 0x09, 0x05}), "A"},
    });
}

TEST_F(Scs, CutOffParametersThatArePresentApply) {
    // With 310 the format outlives its record, which makes the width of 3 visible in the next one
    // although the count of 9 promised more parameters.
    lx::profile.lu1HonorFormat = 310;
    Feed(Rec().x({0x2B, 0xC1, 0x09, 0x03}));
    Feed(Rec().t("ABCD"));
    EXPECT_EQ(fake::AllPrinted(), "ABC\r\nD");
}

// The format set by one record, and the position, with each Honor Format.
TEST_F(Scs, HonorFormatAcrossRecords) {
    struct {
        int honor;
        std::string want;
    } cases[] = {
        {308, "ABCDEFGHIJKL\r\n"},
        {309, "ABCDEFGHIJKL\r\n"},
        {310, "ABCDEFGHIJ\r\n  KL\r\n  "},
    };
    for (auto& c : cases) {
        fake::Reset();
        // The carried format is the decoder's own state, so each run has to clear it besides
        // resetting the platform.
        lx::ResetScsFormat();
        lx::profile.lu1HonorFormat = c.honor;
        // With 310, "AB" and eight more letters fill the width of 10 and the rest starts at margin
        // 3. With 308 and 309 the second record is back at the default width, so the twelve
        // letters stay on one line.
        Feed(Rec().x({0x2B, 0xC1, 0x03, 10, 3}).t("AB"));
        Feed(Rec().t("CDEFGHIJKL").x({0x15}));
        ASSERT_EQ(fake::jobs.size(), 1u);
        EXPECT_EQ(fake::jobs[0].bytes, c.want) << c.honor;
    }
}

TEST_F(Scs, HonorFormatCarriesTheLine) {
    lx::profile.lu1HonorFormat = 310;
    Feed(Rec().x({0x25, 0x25}));
    Feed(Rec().x({0x04, 0x03}));
    EXPECT_EQ(fake::AllPrinted(), Many(9, '\n'));

    fake::Reset();
    lx::ResetScsFormat();
    Feed(Rec().x({0x25, 0x25}));
    Feed(Rec().x({0x04, 0x03}));
    EXPECT_EQ(fake::AllPrinted(), Many(2, '\n') + Many(9, '\n'));
}

// A record may leave the column beyond the width that the next one sets. Column 101 with a width
// of 50 must break the line at once, not wait for an exact match; the same holds for column 2 with
// a width of 1.
TEST_F(Scs, ColumnBeyondANewMpp) {
    lx::profile.lu1HonorFormat = 310;
    Feed(Rec().t(Many(100, 'A')));
    Feed(Rec().x({0x2B, 0xC1, 0x02, 50, 0x05}).t("B"));
    Feed(Rec().x({0x2B, 0xC1, 0x02, 1}).t("CD"));
    EXPECT_EQ(fake::AllPrinted(), Many(100, 'A') + "\r\nB\r\nC\r\nD");
}

// Output that outgrows the decoded-text buffer reaches the job whole.
TEST_F(Scs, LongOutputIsWrittenWhole) {
    Feed(Rec().times(400, {0x04, 0x0C}));
    std::string want = Many(54, '\n');
    for (int i = 1; i < 400; ++i) want += "\f" + Many(54, '\n');
    // Keeps the test meaningful: if the buffer grew beyond this output, the case would no longer
    // cross its end. The output is 54 + 399 * 55 = 21999 bytes.
    ASSERT_GT(want.size(), static_cast<size_t>(lx::kDecodedTextSize));
    EXPECT_EQ(fake::AllPrinted(), want);

    fake::Reset();
    lx::ResetScsFormat();
    // Here a single input byte grows to 249 blanks, so the room left has to be checked against the
    // output and not the input.
    Feed(Rec().x({0x2B, 0xC1, 0x05, 255, 1, 255, 250}).times(100, {0x05, 0x15}));
    want.clear();
    for (int i = 0; i < 100; ++i) want += Many(249, ' ') + "\r\n";
    EXPECT_EQ(fake::AllPrinted(), want);

    fake::Reset();
    lx::ResetScsFormat();
    Feed(Rec().t(Many(40000, 'Q')));
    want.clear();
    for (int i = 0; i < 40000; ++i) {
        // Breaks stand before every 132nd letter and not after it, so a line that is just full
        // gets no new line until more text comes.
        if (i > 0 && i % 132 == 0) want += "\r\n";
        want += 'Q';
    }
    EXPECT_EQ(fake::AllPrinted(), want);
}

TEST_F(Scs, LongOutputAtTheBufferEdge) {
    // 15999 text bytes, then NL needs two bytes across the edge.
    lx::profile.columnsPerLine = 20000;
    // The line is wider than the text, so no wrap adds bytes and the NL meets the buffer with
    // exactly one byte free.
    Feed(Rec().t(Many(lx::kDecodedTextSize - 1, 'Q')).x({0x15}).t("R"));
    EXPECT_EQ(fake::AllPrinted(),
              Many(lx::kDecodedTextSize - 1, 'Q') + "\r\nR");
}

// A form feed is written as CR FF wherever it stands; dropping the FF that
// opens a job ("Suppress Initial FF") is the print job's rule, which also
// looks past the CR and margin blanks in front of it.
TEST_F(Scs, FormFeedIsWrittenAsItComes) {
    // The CR also brings back the margin: with margin 5 the four blanks come before the form feed,
    // and the A follows it without new ones. Channel 1 writes a form feed without a CR.
    RunCases({
        {"FF at the start", Defaults, Rec().x({0x0C}).t("A"), "\r\fA"},
        {"left margin kept", Defaults,
         Rec().x({0x2B, 0xC1, 0x03, 0, 5, 0x0C}).t("A"),
         "\r" + Many(4, ' ') + "\f" + "A"},
        {"channel 1 at the start", Defaults, Rec().x({0x0D, 0x04, 0x01}),
         "\r\f"},
        {"text before it", Defaults, Rec().t("A").x({0x0C}), "A\r\f"},
    });
}

TEST_F(Scs, FirstRecordOpensTheJob) {
    Feed(Rec().t("A"));
    Feed(Rec().t("B"));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].luType, 1);
    EXPECT_EQ(fake::jobs[0].bytes, "AB");
    EXPECT_EQ(lx::activeLuType, 1);
    // The status is shown once for each record, although the second joins the open job.
    EXPECT_EQ(fake::statusShown, (std::vector<int>{64, 64}));
    EXPECT_NE(lx::currentJob, nullptr);
}

// The record is dropped before decoding, so not even the BEL has an effect.
TEST_F(Scs, CancelledJobDropsRecords) {
    lx::cancelJob = true;
    Feed(Rec().t("A").x({0x2F}));
    EXPECT_TRUE(fake::jobs.empty());
    EXPECT_TRUE(fake::statusShown.empty());
    EXPECT_EQ(fake::beeps, 0);
    EXPECT_EQ(lx::activeLuType, 0);
}

TEST_F(Scs, NoJobThenAJob) {
    fake::failJobOpen = true;
    // More text than the decode buffer holds, so output is due while the record is still being
    // decoded.
    Feed(Rec().t(Many(20000, 'A')));
    EXPECT_TRUE(fake::jobs.empty());
    EXPECT_EQ(lx::currentJob, nullptr);
    EXPECT_EQ(lx::scsDecodeError, 1);
    EXPECT_EQ(lx::scsDecodeErrorCode, lx::kJobFailedCode);
    // The rest of the failed job is not printed on its own, headless.
    fake::failJobOpen = false;
    Feed(Rec().t("MORE"));
    EXPECT_TRUE(fake::jobs.empty());
    EXPECT_EQ(lx::scsDecodeError, 1);
    // The next job starts clean.
    lx::EndPrintJob();
    Feed(Rec().x({0x0C}).t("B"));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes, "\r\fB");
}

TEST_F(Scs, FailingWriteFailsTheJob) {
    Feed(Rec().t("A"));
    // The job is open and has text when the write fails, unlike the test above, where none could
    // be opened.
    fake::failJobWrite = true;
    Feed(Rec().t("B"));
    EXPECT_EQ(lx::scsDecodeError, 1);
    EXPECT_EQ(lx::scsDecodeErrorCode, lx::kJobFailedCode);
    fake::failJobWrite = false;
    Feed(Rec().t("C"));          // nothing more of the job
    EXPECT_EQ(lx::scsDecodeError, 1);
    // Still has to close the failed job, which keeps its "A", and lets the next record open a
    // second one.
    lx::EndPrintJob();
    Feed(Rec().t("D"));
    ASSERT_EQ(fake::jobs.size(), 2u);
    EXPECT_EQ(fake::jobs[0].bytes, "A");
    EXPECT_TRUE(fake::jobs[0].ended);
    EXPECT_EQ(fake::jobs[1].bytes, "D");
}

// A null pointer with length 0 and a negative length both decode nothing, yet they open the job as
// any other record does.
TEST_F(Scs, EmptyRecords) {
    lx::ProcessScsStream(nullptr, 0, lx::GetPrinterSession(0));
    lx::ProcessScsStream(reinterpret_cast<const uint8_t*>("x"), -3,
                         lx::GetPrinterSession(0));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes, "");
}

TEST_F(Scs, ChannelLines) {
    const int32_t want[13] = {0, 0, 4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54};
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(lx::VcsChannelLines[i], want[i]) << i;
}

}  // namespace
