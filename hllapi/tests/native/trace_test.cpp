// Trace lines with a fixed clock: tprintf, TraceHex, the function names and
// the Call and Exit lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emulator_link.h"
#include "fake_platform.h"
#include "hl_context.h"
#include "settings.h"
#include "trace.h"

namespace {

// Gives the tests a fresh context with tracing switched on. The trace text is cleared last in
// SetUp, so whatever creating the context may have logged does not count in a test's line checks.
class Trace : public ::testing::Test {
protected:
    void SetUp() override {
        hlfake::Reset();
        hl::settings.trace = true;
        ctx = hl::CreateContext();
        hlfake::trace.clear();
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. The empty-string
    // fallback keeps a test that got no line from indexing an empty vector.
    std::string OnlyLine() {
        auto lines = hlfake::TraceLines();
        EXPECT_EQ(lines.size(), 1u) << hlfake::trace;
        return lines.empty() ? "" : lines[0];
    }
    hl::HLLContext* ctx = nullptr;
};

// Numbers from 1000 up carry the name of the base function with "Async" in front, so 4 is "Wait"
// and 1004 is "Async Wait". Gaps in the numbering and negative numbers share one fallback text.
TEST_F(Trace, FunctionNames) {
    struct Case {
        int number;
        const char* name;
    } cases[] = {
        {0, "OEM Function"}, {1, "Connect PS"}, {99, "Convert Position"},
        {41, "Start Close Intercept"}, {105, "Change PS Window Name"},
        {1004, "Async Wait"}, {1091, "Async Receive File"},
        {52, "Unknown HLLAPI Function"}, {201, "Unknown HLLAPI Function"},
        {16, "Unknown HLLAPI Function"}, {12345, "Unknown HLLAPI Function"},
        {4, "Wait"}, {-1, "Unknown HLLAPI Function"},
    };
    for (const Case& c : cases) EXPECT_STREQ(hl::FunctionName(c.number), c.name);
}

TEST_F(Trace, TprintfPrefixAndAppend) {
    // One-digit values show the zero padding: 7, 5 and 9 must come out as "07:05:09 ", a prefix of
    // nine characters.
    hlfake::clockHours = 7, hlfake::clockMinutes = 5, hlfake::clockSeconds = 9;
    // Text already in the file must survive, since tprintf appends to it.
    hlfake::trace = "earlier\r\n";
    hl::tprintf("Loading WinHLLAPI32 DLL. System \"%s\"\r\n", "VELDOR");
    EXPECT_EQ(hlfake::trace,
              "earlier\r\n07:05:09 Loading WinHLLAPI32 DLL. System \"VELDOR\"\r\n");
    EXPECT_EQ(hlfake::tracePath, "C:\\EHLLAPI.TRC");
}

TEST_F(Trace, TprintfLimitGoesThroughTheFatalExit) {
    // Static, so that the hook's lambda can reach it without a capture.
    static std::string fatal;
    // This hook returns instead of ending the process. The empty trace checked at the end
    // therefore also shows that tprintf writes nothing once the hook has come back.
    hl::traceFatalExit = [](const char* text) { fatal = text; };
    std::string text(500, 'x');   // 9 + 500 = 509: still written
    hl::tprintf("%s", text.c_str());
    EXPECT_TRUE(fatal.empty());
    EXPECT_EQ(hlfake::trace.size(), 509u);
    hlfake::trace.clear();
    text += 'x';                  // 510: the fatal exit, nothing written
    hl::tprintf("%s", text.c_str());
    EXPECT_EQ(fatal, "String passed to tprintf is longer than 510 bytes!");
    EXPECT_TRUE(hlfake::trace.empty());
}

// A line that cannot be written is dropped, not held back for later: after the file works again
// the trace holds "kept" alone.
TEST_F(Trace, UnwritableFileLosesTheLineOnly) {
    hlfake::traceFails = true;
    hl::tprintf("lost\r\n");
    hlfake::traceFails = false;
    hl::tprintf("kept\r\n");
    EXPECT_EQ(hlfake::trace, "12:34:56 kept\r\n");
}

TEST_F(Trace, TraceHex) {
    const uint8_t bytes[] = {0x00, 0x0F, 0xA5, 0xFF};
    // Each byte becomes two digits, so four bytes need 8 characters and a terminator. With a count
    // of 0 the buffer must still be terminated, or the second check would see the old digits.
    char out[16];
    EXPECT_STREQ(hl::TraceHex(bytes, 4, out), "000FA5FF");
    EXPECT_STREQ(hl::TraceHex(bytes, 0, out), "");
}

TEST_F(Trace, CallAndExitLines) {
    // The length says 4 but the text stops at the first zero byte, so the Call line ends in "PS:
    // B".
    uint8_t data[4] = {'B', 0, 0, 0};
    uint16_t len = 4, pos = 0, rc = 0;
    hl::TraceCall(ctx, 1, data, &len, &pos);
    char head[64];
    // The address of the array changes from run to run, so the expected Data part is printed here
    // with the same hexadecimal form as the trace line.
    std::snprintf(head, sizeof head, "Data: %lx,",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(data)));
    EXPECT_EQ(OnlyLine(), std::string("12:34:56 (0) WinHLLAPI (1) Call Connect PS, ") +
                              head + " Len 4, PsPos 0, PS: B");
    // OnlyLine expects exactly one line, so the Call line has to go before the Exit line is
    // traced.
    hlfake::trace.clear();
    hl::TraceExit(ctx, 1, data, &len, &rc);
    EXPECT_EQ(OnlyLine(), std::string("12:34:56 (0) WinHLLAPI (1) Exit Connect PS, ") +
                              head + " Len 4, Rc 0");
}

TEST_F(Trace, NullPointersCountAsZeroAndAreNotRead) {
    hl::TraceCall(ctx, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(OnlyLine(),
              "12:34:56 (0) WinHLLAPI (1) Call Connect PS, Data: 0, Len 0, PsPos 0");
    // These are functions whose lines can show the caller's data: the key string, the session
    // parameters and the status dump. With null pointers both the Call and the Exit line must
    // still be written, which makes two.
    for (int f : {3, 9, 22}) {
        hlfake::trace.clear();
        hl::TraceCall(ctx, f, nullptr, nullptr, nullptr);
        hl::TraceExit(ctx, f, nullptr, nullptr, nullptr);
        EXPECT_EQ(hlfake::TraceLines().size(), 2u);
    }
}

// Without a context the line shows -1 where the other tests have 0, and the presentation space
// text is left out although data and length are valid.
TEST_F(Trace, NoContextLineHasNoDetail) {
    uint8_t data[1] = {'A'};
    uint16_t len = 1, pos = 0;
    hl::TraceCall(nullptr, 1, data, &len, &pos);
    std::string line = OnlyLine();
    EXPECT_NE(line.find("(-1) WinHLLAPI (1) Call Connect PS"), std::string::npos);
    EXPECT_EQ(line.find("PS: A"), std::string::npos);
}

TEST_F(Trace, FunctionDetails) {
    uint8_t parms[] = "STRLEN,NWAIT";
    // Twelve is the length of "STRLEN,NWAIT" without its terminator.
    uint16_t len = 12, pos = 0;
    struct Case {
        int function;
        int32_t waitMode;
        uint32_t flags;
        const char* tail;
    } cases[] = {
        {4, 1, 0, ", PsPos 0, Timed Wait"},
        {4, 2, 0, ", PsPos 0, Long Wait"},
        {4, 3, 0, ", PsPos 0, No Wait"},
        {18, 1, 0x10, ", PsPos 0, Interruptible Pause"},
        {18, 1, 0, ", PsPos 0, Full Pause"},
        {9, 1, 0, ", PsPos 0, SetParms: STRLEN,NWAIT"},
        {1004, 1, 0, "Async Wait, Data: "},   // no detail from 1000 on
    };
    for (const Case& c : cases) {
        hlfake::trace.clear();
        // The wait mode decides the text for function 4 and the flags decide it for 18. Both are
        // set in each round so that no value is carried over from the case before.
        ctx->iWaitMode = c.waitMode;
        ctx->dwParmFlags = c.flags;
        hl::TraceCall(ctx, c.function, parms, &len, &pos);
        std::string line = OnlyLine();
        if (c.function < 1000) {
            // Compares the end of the line because the middle holds the address of parms, which is
            // not fixed.
            EXPECT_EQ(line.substr(line.size() - std::strlen(c.tail)), c.tail);
        } else {
            EXPECT_NE(line.find(c.tail), std::string::npos);
            // Wait mode 1 would add "Timed Wait" for function 4, so the missing word shows that
            // 1004 skips the detail.
            EXPECT_EQ(line.find("Timed"), std::string::npos);
        }
    }
}

TEST_F(Trace, LongKeyStringLineIsCutTo254) {
    std::string keys(500, 'k');
    uint16_t len = 500, pos = 0;
    hl::TraceCall(ctx, 3, reinterpret_cast<const uint8_t*>(keys.data()), &len, &pos);
    ASSERT_GE(hlfake::trace.size(), 2u);
    // The cut applies to the text before the line end: 254 characters, then CR and LF, 256 in all.
    // Position 252 thus holds the last two keys, followed by an intact line end.
    EXPECT_EQ(hlfake::trace.size(), 254u + 2);
    EXPECT_EQ(hlfake::trace.substr(252), "kk\r\n");

    hlfake::trace.clear();   // set-session parameters likewise
    hl::TraceCall(ctx, 9, reinterpret_cast<const uint8_t*>(keys.data()), &len, &pos);
    EXPECT_EQ(hlfake::trace.size(), 254u + 2);
}

TEST_F(Trace, KeyStringEndsAtEotOrLengthUnderStrEot) {
    // With this flag set, the EOT character and the length both limit the key string, and
    // whichever comes first ends it.
    ctx->dwParmFlags = hl::kParmStrEot;
    ctx->cEOT = '#';
    const struct { const char* keys; uint16_t len; const char* traced; } rows[] = {
        {"abc#def", 7, ", KeyString: abc"},    // the EOT ends it
        {"abc#def", 1, ", KeyString: a"},      // the length ends it first
        {"abc", 3, ", KeyString: abc"},        // no EOT: the length
    };
    for (const auto& row : rows) {
        // Exactly the caller's bytes on the heap: ASan sees any read past them.
        std::vector<uint8_t> keys(row.keys, row.keys + row.len);
        uint16_t len = row.len, pos = 0;
        hlfake::trace.clear();
        hl::TraceCall(ctx, 3, keys.data(), &len, &pos);
        std::string line = OnlyLine();
        std::string want = row.traced;
        // Guards the subtraction below, which would wrap on a shorter line and make substr throw.
        ASSERT_GE(line.size(), want.size());
        EXPECT_EQ(line.substr(line.size() - want.size()), want) << row.keys << "/" << row.len;
    }
}

TEST_F(Trace, QueryStatusDumpReadsNoMoreThanTheLength) {
    uint8_t status[18];
    // Gives each byte a different value, A0 to B1, so a skipped or repeated byte would show in the
    // dump.
    for (int i = 0; i < 18; ++i) status[i] = static_cast<uint8_t>(0xA0 + i);
    uint16_t len = 18, rc = 0;
    hl::TraceExit(ctx, 22, status, &len, &rc);
    std::string line = OnlyLine();
    // 46 is the ten characters of ", Status: " plus 18 bytes at two digits each. For the four-byte
    // string below the same sum is 10 + 8 = 18.
    EXPECT_EQ(line.substr(line.size() - 46),
              ", Status: A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1");
    // A 4-byte string: 4 bytes dumped (ASan sees any read beyond).
    uint8_t* small = new uint8_t[4]{1, 2, 3, 4};
    len = 4;
    hlfake::trace.clear();
    hl::TraceExit(ctx, 22, small, &len, &rc);
    line = OnlyLine();
    EXPECT_EQ(line.substr(line.size() - 18), ", Status: 01020304");
    delete[] small;
}

// Keys typed into a non-display field appear as '*', same length.
TEST_F(Trace, KeysInNonDisplayFieldAreMasked) {
    hlfake::InstallEmulator();
    std::vector<uint8_t> block = hlfake::MakeBlock();
    hl::SessionBlockView v(block.data(), block.size());
    uint8_t* field = block.data() + v.Get(hl::ScbField::offFieldPlane);
    // The attribute takes up cell 0 itself, so the hidden field has nine cells for typing and the
    // cursor starts on the first of them.
    field[0] = 0x80 | 0x0C;          // unprotected, non-display, cells 1..9
    field[10] = 0x80;                // displayed field from 11 on
    v.Set(hl::ScbField::iCursorPos, 1);
    hlfake::AddSession('A', 0, block);
    ASSERT_TRUE(hl::FindEmulator());
    ctx->bConnected = 1;
    ctx->iSession = 0;

    // Nine digits fill cells 1 to 9. The next key skips the attribute in cell 10 and lands in the
    // displayed field, so "abc" is readable. In "pw@@x" the pair counts as one typed character:
    // its first @ stays and the second is masked.
    struct Case {
        const char* keys;
        const char* traced;
    } cases[] = {
        {"secret", "******"},
        {"pw@@x", "**@**"},          // @@ types the escape character itself
        {"pw@Tuser", "**@T****"},    // after a tab the field is unknown: hidden
        {"123456789abc", "*********abc"},   // on into the displayed field
    };
    for (const Case& c : cases) {
        hlfake::trace.clear();
        uint16_t len = static_cast<uint16_t>(std::strlen(c.keys)), pos = 0;
        hl::TraceCall(ctx, 3, reinterpret_cast<const uint8_t*>(c.keys), &len, &pos);
        std::string line = OnlyLine();
        std::string tail = std::string(", KeyString: ") + c.traced;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << c.keys;
    }

    // A cursor in a displayed field shows the keys.
    v = hl::GetSessionBlock(0);
    v.Set(hl::ScbField::iCursorPos, 11);
    hlfake::trace.clear();
    uint16_t len = 4, pos = 0;
    hl::TraceCall(ctx, 3, reinterpret_cast<const uint8_t*>("open"), &len, &pos);
    std::string line = OnlyLine();
    EXPECT_EQ(line.substr(line.size() - 4), "open");
}

}  // namespace
