// Send Key strings and Set Session Parameters strings.
#include "ps_fixture.h"
#include "session_parms.h"

namespace {

using psfix::PsTest;
using psfix::Result;
using psfix::Screen;
using hl::ScbField;

// Checks which messages a Send Key string turns into, and how a Set Session Parameters string
// changes flags, wait mode, timeout and special characters. The key tests go through Call and read
// what the fake platform recorded, so they clear those records after setup and before each new
// call. The parameter tests mostly run the parser directly on a fresh structure. Session
// parameters last from one call to the next, which is why the key tests put them back between
// cases.
class SendKeyTest : public psfix::OneScreenTest {
protected:
    void Draw() override {}
    void SetUp() override {
        // Runs before the clears, so messages sent while the base fixture sets up are not counted
        // as keys.
        OneScreenTest::SetUp();
        hlfake::sent.clear();
        hlfake::posted.clear();
    }
};

TEST_F(SendKeyTest, Strings) {
    // Plain characters are expected as their own codes and mnemonics as numbers above 255. The
    // first two rows differ only in NORESET, which removes the leading 280.
    struct Case { const char* parms; const char* keys; int rc; std::vector<int> sent; } cases[] = {
        {"", "@E", 0, {280, 281}},
        {"NORESET", "@E", 0, {281}},
        {"NORESET", "ab", 0, {'a', 'b'}},
        {"NORESET", "@@", 0, {'@'}},
        {"NORESET", "@A@Q", 0, {322}},
        {"NORESET", "@A@1x", 0, {'x'}},       // accepted, nothing sent
        {"NORESET", "@S@y@1@a", 0, {315, 256, 265}},
        {"NORESET", "@Ka", 0, {'a'}},         // a mnemonic of code 0
        {"NORESET", "x@qy", 5, {'x'}},        // not in the table
        {"NORESET", "@A@@", 5, {}},           // escaped escape after @A
        {"NORESET", "@A@F@F", 0, {308, 307}}, // the group ends after a key
        {"NORESET", "[]^", 0, {'|', 0xA2, 0xAC}},
        {"NORESET,ESC=#", "#E##@", 0, {281, '#', '@'}},
        {"NORESET,STREOT,EOT=;", "ab;c", 0, {'a', 'b'}},
    };
    for (const Case& c : cases) {
        // Undoes the previous row's NORESET, STREOT or ESC; without it the row after "ESC=#" would
        // no longer read @ as the escape.
        ASSERT_EQ(SetParms("AUTORESET,STRLEN,ESC=@"), 0);
        if (c.parms[0]) {
            ASSERT_EQ(SetParms(c.parms), 0) << c.parms;
        }
        hlfake::sent.clear();
        hlfake::posted.clear();
        EXPECT_EQ(Call(3, c.keys).rc, c.rc) << c.keys;
        EXPECT_EQ(KeysSent(), c.sent) << c.parms << " " << c.keys;
        // One end message is expected even when the string fails part way or sends no key, as with
        // "x@qy" and "@A@@".
        EXPECT_EQ(EndKeysPosted(), 1) << c.keys;
        EXPECT_EQ(s.Get(ScbField::iSendingKeys), 0);
    }
}

TEST_F(SendKeyTest, RefusalsAndLParams) {
    // Input inhibited: the Reset goes, then 5 and no EMU_ENDKEYS.
    s.Set(ScbField::iKeybLocked, 1);
    EXPECT_EQ(Call(3, "ab").rc, 5);
    EXPECT_EQ(KeysSent(), std::vector<int>({280}));
    EXPECT_EQ(EndKeysPosted(), 0);
    s.Set(ScbField::iKeybLocked, 0);

    // The emulator refuses the second key: the walk stops there.
    hlfake::sent.clear();
    // A non-zero answer means refusal. The fake records a message before asking this handler, so
    // 'b' is in the list although it was refused, and 'c' is not.
    hlfake::onSend = [](const hlfake::Message& m) -> intptr_t {
        return m.message == hl::EMU_SENDKEY && m.wParam == 'b';
    };
    EXPECT_EQ(Call(3, "abc").rc, 5);
    EXPECT_EQ(KeysSent(), std::vector<int>({280, 'a', 'b'}));
    hlfake::onSend = [](const hlfake::Message&) -> intptr_t { return 0; };

    // A STREOT string without its end character sends nothing: 2.
    SetParms("STREOT,EOT=;");
    hlfake::sent.clear();
    hlfake::posted.clear();
    EXPECT_EQ(Call(3, "abc").rc, 2);
    // Not even the Reset goes out, so the end character is looked for before anything is sent.
    EXPECT_TRUE(hlfake::sent.empty());
    EXPECT_EQ(EndKeysPosted(), 0);
    // Back to counted strings; otherwise the next call, which has no end character, would also
    // return 2.
    SetParms("STRLEN");

    // Mnemonic keys go with lParam 1 under "Auto Sync", plain ones 0x250.
    hl::settings.autoSync = true;
    hlfake::sent.clear();
    EXPECT_EQ(Call(3, "a@E").rc, 0);
    // The three are the Reset, 'a' and the key for @E. ASSERT stops the test here if the count is
    // wrong, before the indexing below.
    ASSERT_EQ(hlfake::sent.size(), 3u);
    EXPECT_EQ(hlfake::sent[1].lParam, 0x250);
    EXPECT_EQ(hlfake::sent[2].lParam, 1);
    EXPECT_EQ(hlfake::sent[2].window, 0x5000u);
}

TEST_F(PsTest, SendKeyCharacterSession) {
    Add('V', 2, 24, 80, 2);
    ASSERT_EQ(Connect('V'), 0);
    hlfake::sent.clear();
    EXPECT_EQ(Call(3, "@E@D@1[").rc, 0);
    // In this session type @E gives 13 instead of 281, and '[' passes unchanged where the strings
    // above expect '|'.
    EXPECT_EQ(KeysSent(), std::vector<int>({13, 8, '['}));   // no Reset
}

TEST(SetSessionParms, Strings) {
    // Accepted counts the keywords taken, even when a later one cancels an earlier one, as in "EAB
    // NOEAB". Timeouts go in steps of 30, with letters carrying on after 9: 7 gives 210, J is 10
    // and gives 300, K gives 330.
    struct Case { const char* text; bool refused; int accepted; uint32_t flags; int wait;
                  int timeout; char eot, esc; } cases[] = {
        {"EAB,XLATE junk TWAIT", true, 3, 0x220, 1, 0, 0, '@'},
        {"TIMEOUT=K", false, 1, 0, 1, 330, 0, '@'},
        {"timeout=j lwait", false, 2, 0, 2, 300, 0, '@'},
        {"TIMEOUT=7", false, 1, 0, 1, 210, 0, '@'},
        {"TIMEOUT=X EOT=", true, 0, 0, 1, 0, 0, '@'},
        {"EOT=; esc=#\tNWAIT", false, 3, 0, 3, 0, ';', '#'},
        {"STREOT,SRCHFROM,SRCHBKWD,ATTRB,IPAUSE,EAB,QUIET,NORESET", false, 8, 0xFF, 1, 0, 0, '@'},
        {"TRON XLATE CONPHYS NEWOIA CFGSIZE NODISPLAY KEY ALA", false, 8, 0xFF00, 1, 0, 0, '@'},
        {"EAB NOEAB", false, 2, 0, 1, 0, 0, '@'},
        {"WRITE_READ,,  ,READ_WRITE", false, 2, 0, 1, 0, 0, '@'},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234EAB", true, 1, 0x20, 1, 0, 0, '@'},  // 31 + "EAB"
    };
    for (const Case& c : cases) {
        // Every row starts from the same values, so a wait of 1 is also what rows without a wait
        // keyword expect.
        hl::SessionParms p{0, 1, 0, 0, 0, '@'};
        bool refused = false;
        int n = hl::ApplySessionParms(p, reinterpret_cast<const uint8_t*>(c.text),
                                      static_cast<int>(strlen(c.text)), &refused);
        EXPECT_EQ(refused, c.refused) << c.text;
        EXPECT_EQ(n, c.accepted) << c.text;
        EXPECT_EQ(p.flags, c.flags) << c.text;
        EXPECT_EQ(p.waitMode, c.wait) << c.text;
        EXPECT_EQ(p.timeout, c.timeout) << c.text;
        EXPECT_EQ(p.eot, c.eot) << c.text;
        EXPECT_EQ(p.esc, c.esc) << c.text;
    }
    // Each pair's second keyword clears only its own bit.
    for (int row = 0; row < hl::kSetParmRows; row += 2) {
        // Starts with all bits set, so the inverted result shows exactly the bits cleared: NOEAB
        // leaves 0xFFFFFFDF, whose inverse is EAB's 0x20.
        hl::SessionParms p{0xFFFFFFFFu, 1, 0, 0, 0, '@'};
        EXPECT_TRUE(hl::ApplySessionParm(p, hl::HLLSetParmsTable[row + 1].keyword));
        EXPECT_EQ(~p.flags, hl::HLLSetParmsTable[row].set) << hl::HLLSetParmsTable[row + 1].keyword;
    }
}

TEST(SetSessionParms, TokenizersDoNotShareState) {
    const uint8_t a[] = "EAB XLATE", b[] = "TWAIT";
    // The lengths leave out the terminating NUL. Reading from tb between two reads of ta must not
    // move ta's position.
    hl::ParmTokenizer ta{a, 9}, tb{b, 5};
    char token[hl::kParmTokenSize];
    hl::NextParmToken(ta, token);
    EXPECT_STREQ(token, "EAB");
    hl::NextParmToken(tb, token);
    EXPECT_STREQ(token, "TWAIT");
    hl::NextParmToken(ta, token);
    EXPECT_STREQ(token, "XLATE");
    // At the end of the text the result is 0.
    EXPECT_EQ(hl::NextParmToken(ta, token), 0);
}

TEST_F(PsTest, SetSessionCountsInTheLengthWord) {
    Result r = Call(9, "EAB,XLATE junk TWAIT");
    EXPECT_EQ(r.rc, 2);
    // The refused word gives return code 2 but does not undo the others: EAB, XLATE and TWAIT are
    // counted, and the flags become 0x20 + 0x200.
    EXPECT_EQ(r.length, 3);
    hl::HLLContext* c = hl::FindContext();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->dwParmFlags, 0x220u);
}

}  // namespace
