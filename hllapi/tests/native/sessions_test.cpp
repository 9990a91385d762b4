// Connect and Disconnect PS, function 201, Query Sessions, Query System,
// Query Session Status and the window services.
#include <thread>

#include "ps_fixture.h"

namespace {

using psfix::PsTest;
using psfix::Result;
using psfix::Screen;
using hl::ScbField;

// Window calls the library made, one text each.
std::vector<std::string> windowCalls;
// Left, top, right and bottom, so the window is 400 wide and 300 high.
hl::WindowRect fakeRect{10, 20, 410, 320};
// The state hook reads this at each call, so a test changes the window's state by assigning it.
int fakeState = hl::kWindowVisible;

// Replaces the platform's window hooks. The hooks that change something append a text to
// windowCalls, so tests can compare both the calls and their order; rect and state only answer
// from the values above. Handles are written in decimal, so window 0x5000 appears as 20480.
void InstallWindows() {
    windowCalls.clear();
    auto& w = hl::platformWindows;
    w.rect = [](hl::WindowHandle, hl::WindowRect* r) { *r = fakeRect; return true; };
    w.show = [](hl::WindowHandle h, hl::ShowHow how) {
        windowCalls.push_back("show " + std::to_string(h) + " " +
                              std::to_string(static_cast<int>(how)));
    };
    w.size = [](hl::WindowHandle, int x, int y) {
        windowCalls.push_back("size " + std::to_string(x) + "x" + std::to_string(y));
    };
    w.move = [](hl::WindowHandle, int x, int y) {
        windowCalls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    };
    w.focus = [](hl::WindowHandle) { windowCalls.push_back("focus"); };
    w.state = [](hl::WindowHandle) { return fakeState; };
    w.setTitle = [](hl::WindowHandle, const char* t) { windowCalls.push_back(std::string("title ") + t); };
}

// Two running sessions: A, a 3270 screen of 24 x 80 with window 0x5000, and B, a 5250 screen of 27
// x 132 with window 0x5001. Neither is connected at the start.
class SessionTest : public PsTest {
protected:
    Screen a, b;
    void SetUp() override {
        PsTest::SetUp();
        InstallWindows();
        a = Add('A', 0);
        b = Add('B', 1, 27, 132, 4);
        a.View().SetText(ScbField::szLongName, "ALPHA");
        // Nine letters, one more than the eight that the query answers have room for.
        b.View().SetText(ScbField::szLongName, "BRAVOLONG");
    }
    void TearDown() override {
        // The recording hooks go before the base class cleans up, so nothing done there is logged.
        hl::platformWindows = hl::PlatformWindowOps();
        PsTest::TearDown();
    }
    void Profile(const std::string& section, const std::string& key, const std::string& v) {
        hlfake::profile[section + "|" + key] = v;
    }
    // Runs fn on a second thread with its own context.
    template <class F> void OtherCaller(F fn) {
        // The thread takes another thread id, so that it is a separate caller, and puts the usual
        // one back before it ends. The join makes the two callers run strictly in turn, which also
        // lets fn use the test's local variables by reference.
        std::thread t([&] {
            hlfake::threadId = 0x9999;
            uint8_t data[160];
            hl::StartupCall(0x0101, data);
            fn();
            hlfake::threadId = 0x1234;
        });
        t.join();
    }
};

TEST_F(SessionTest, ConnectAndDisconnect) {
    EXPECT_EQ(Connect(' '), 1);
    EXPECT_EQ(Connect('a'), 0);
    EXPECT_EQ(a.Get(ScbField::iConnected), 1);
    EXPECT_EQ(hl::sessionEntries[0].bConnected, 1);
    EXPECT_EQ(Connect(0), 0);              // blank: the connected session
    EXPECT_TRUE(windowCalls.empty());      // its window is left alone

    a.Set(ScbField::iKeybLocked, 1);
    EXPECT_EQ(Connect('A'), 5);
    a.Set(ScbField::iKeybLocked, 0);

    // Switching disconnects the old session.
    EXPECT_EQ(Connect('B'), 0);
    EXPECT_EQ(a.Get(ScbField::iConnected), 0);
    EXPECT_EQ(hl::FindContext()->iSession, 1);

    EXPECT_EQ(Connect('A'), 0);
    a.Set(ScbField::iReserved, 1);
    a.Set(ScbField::iCloseRequested, 1);
    EXPECT_EQ(Call(2).rc, 0);
    EXPECT_EQ(a.Get(ScbField::iReserved), 0);
    EXPECT_EQ(a.Get(ScbField::iCloseRequested), 0);
    EXPECT_EQ(a.Get(ScbField::iConnected), 0);
    EXPECT_EQ(Call(2).rc, 1);

    // CONPHYS shows the window.
    SetParms("CONPHYS");
    EXPECT_EQ(Connect('A'), 0);
    ASSERT_EQ(windowCalls.size(), 1u);
    EXPECT_EQ(windowCalls[0], "show " + std::to_string(0x5000) + " 0");
}

TEST_F(SessionTest, HeldByAnotherCaller) {
    ASSERT_EQ(Connect('A'), 0);
    int rc = -1;
    OtherCaller([&] { rc = Connect('A'); });
    // A caller with no connection of its own is refused while the first caller holds the session.
    EXPECT_EQ(rc, 11);
    // A caller connected elsewhere moves onto it all the same.
    OtherCaller([&] {
        Connect('B');
        rc = Connect('A');
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(SessionTest, AutoUnloadAndCloseSession) {
    hl::settings.autoUnload = true;
    ASSERT_EQ(Connect('A'), 0);
    hl::sessionEntries[0].bAutoStarted = 1;
    hlfake::posted.clear();
    // A letter the emulator does not know fails like a failed start and
    // keeps the session the caller has: still connected, not closed.
    EXPECT_EQ(Connect('Q'), 9);
    EXPECT_EQ(hl::FindContext()->bConnected, 1);
    EXPECT_EQ(hl::FindContext()->iSession, 0);
    EXPECT_EQ(a.Get(ScbField::iConnected), 1);
    EXPECT_EQ(hl::sessionEntries[0].bConnected, 1);
    EXPECT_TRUE(hlfake::posted.empty());
    EXPECT_EQ(Call(7).rc, 0);
    EXPECT_EQ(Call(2).rc, 0);
    ASSERT_EQ(hlfake::posted.size(), 1u);
    EXPECT_EQ(hlfake::posted[0].message, hl::kMessageClose);
    EXPECT_EQ(hl::sessionEntries[0].bAutoStarted, 0);

    ASSERT_EQ(Connect('B'), 0);
    hlfake::posted.clear();
    EXPECT_EQ(Call(201, "Q", 0).rc, 1);
    EXPECT_EQ(Call(201, "B", 0).rc, 0);
    ASSERT_EQ(hlfake::posted.size(), 1u);
    EXPECT_EQ(hlfake::posted[0].window, 0x5001u);
    EXPECT_EQ(hl::FindContext()->bConnected, 0);
    EXPECT_EQ(hl::sessionEntries[1].bConnected, 0);
    hlfake::RemoveEmulator();
    hl::UnmapAllBlocks();
    EXPECT_EQ(Call(201, "B", 0).rc, 9);
}

TEST_F(SessionTest, QuerySessions) {
    std::vector<uint8_t> d(96, 0xEE);
    // One entry takes 12 bytes, so 11 cannot hold any.
    EXPECT_EQ(Call(10, d, 11).rc, 2);
    Profile("EHLLAPI.Settings", "C", "PROFC");
    Profile("PROFC", "Session Name", "CHARLIE");
    Profile("PROFC", "Terminal Type", "5");
    Profile("EHLLAPI.Settings", "D", "PROFD");            // no Session Name
    Profile("EHLLAPI.Settings", "A", "PROFA");            // running: listed once
    Result r = Call(10, d, 96);
    EXPECT_EQ(r.rc, 0);
    ASSERT_EQ(r.length, 4);
    // An entry is the letter, eight characters of name padded with blanks, an 'H', and the screen
    // size in two bytes, low byte first. "BRAVOLONG" is therefore cut to "BRAVOLON".
    auto entry = [&](int i) { return std::string(d.begin() + 12 * i, d.begin() + 12 * i + 10); };
    EXPECT_EQ(entry(0), "AALPHA   H");
    EXPECT_EQ(entry(1), "BBRAVOLONH");
    EXPECT_EQ(entry(2), "CCHARLIE H");
    EXPECT_EQ(entry(3), "DSess-D  H");
    EXPECT_EQ(d[10] | (d[11] << 8), 1920);
    // B has 27 * 132 = 3564 cells, and C gets the same size from its terminal type 5. D has no
    // terminal type in its profile and is listed with 1920.
    EXPECT_EQ(d[22] | (d[23] << 8), 3564);
    EXPECT_EQ(d[34] | (d[35] << 8), 3564);
    EXPECT_EQ(d[46] | (d[47] << 8), 1920);
    EXPECT_EQ(d[48], 0xEE);
    // Room for two: running sessions first.
    r = Call(10, d, 24 + 11);
    // 35 bytes hold two whole entries; the 11 left over are not enough for a third.
    EXPECT_EQ(r.length, 2);
    // CFGSIZE reports the configured size.
    a.Set(ScbField::iCfgPSSize, 2560);
    SetParms("CFGSIZE");
    Call(10, d, 12);
    // The running screen still has 1920 cells, so 2560 can only be the configured value.
    EXPECT_EQ(d[10] | (d[11] << 8), 2560);
}

TEST_F(SessionTest, QuerySystemAndStatus) {
    std::vector<uint8_t> d(40, 0xEE);
    EXPECT_EQ(Call(20, d, 34).rc, 2);
    EXPECT_EQ(Call(20, d, 35).rc, 0);
    // The expected answer is zero except at these six offsets; comparing all 35 bytes also checks
    // the zeros.
    std::vector<uint8_t> sys(35, 0);
    sys[0] = sys[1] = sys[14] = sys[15] = 1;
    sys[12] = 'U', sys[13] = 'E';
    EXPECT_EQ(std::vector<uint8_t>(d.begin(), d.begin() + 35), sys);
    EXPECT_EQ(d[35], 0xEE);

    a.Set(ScbField::iEABSupport, 1);
    Profile("EHLLAPI.Settings", "G", "PROFG");
    Profile("PROFG", "Gateway Name", "gw");
    Profile("PROFG", "Session Name", "GOLFGOLFGOLF");
    Profile("PROFG", "Terminal Type", "4");
    Profile("PROFG", "Session Terminal Type", "4");
    Profile("EHLLAPI.Settings", "H", "PROFH");   // no Gateway Name
    // The buffer is 20 bytes but only 18 are offered, which leaves byte 18 to show a write past
    // the given length.
    auto status = [&](char letter, int length = 18) {
        std::vector<uint8_t> s(20, 0xEE);
        s[0] = static_cast<uint8_t>(letter);
        Result r = Call(22, s, length);
        return std::make_pair(r.rc, s);
    };
    EXPECT_EQ(status('A', 17).first, 2);
    for (int extra = 0; extra < 2; ++extra) {
        hl::settings.returnExtraSessionInfo = extra;
        auto [rc, s] = status('a');
        EXPECT_EQ(rc, 0);
        // The letter comes back as it was sent, here in lower case. Byte 9 is 'D' for this 3270
        // session and 'F' for the 5250 one.
        EXPECT_EQ(std::string(s.begin(), s.begin() + 10), "aALPHA   D");
        EXPECT_EQ(s[10], 0x80);
        EXPECT_EQ(s[11], 24);
        EXPECT_EQ(s[13], 80);
        // Byte 17 is filled only when the extra information is switched on. The loop leaves it on,
        // so the later answers carry it too: 'R' for A, which is running but not connected, 'C'
        // for B, the connected session, and 'I' for G, which is only configured.
        EXPECT_EQ(s[17], extra ? 'R' : 0);
        EXPECT_EQ(s[18], 0xEE);
    }
    ASSERT_EQ(Connect('B'), 0);
    auto [rcB, sB] = status(' ');
    EXPECT_EQ(rcB, 0);
    EXPECT_EQ(sB[9], 'F');
    EXPECT_EQ(sB[11], 27);
    EXPECT_EQ(sB[13], 132);
    EXPECT_EQ(sB[17], 'C');
    auto [rcG, sG] = status('G');
    EXPECT_EQ(rcG, 0);
    // G is not running, so its name, type and rows come from the profile, with the name cut to
    // "GOLFGOLF".
    EXPECT_EQ(std::string(sG.begin(), sG.begin() + 10), "GGOLFGOLFF");
    EXPECT_EQ(sG[10], 0);
    EXPECT_EQ(sG[11], 43);
    EXPECT_EQ(sG[17], 'I');
    EXPECT_EQ(status('H').first, 1);
    EXPECT_EQ(status('Z').first, 1);
}

// Function 101 claims a session's window, 102 gives it back, and querying it with 103 is refused
// before a claim. No session is connected in this test, so a claim does not depend on a
// connection.
TEST_F(SessionTest, WindowServices) {
    std::vector<uint8_t> d(24, 0);
    d[0] = 'A';
    EXPECT_EQ(Call(103, d, 17).rc, 1);     // not claimed
    EXPECT_EQ(Call(101, d, 1).rc, 0);
    EXPECT_EQ(Call(101, d, 1).rc, 0);      // again by the holder
    int rc = -1;
    OtherCaller([&] {
        std::vector<uint8_t> o(4, 0);
        o[0] = 'A';
        rc = Call(101, o, 1).rc;
    });
    EXPECT_EQ(rc, 11);
    d[0] = '#';
    EXPECT_EQ(Call(101, d, 1).rc, 1);
    d[0] = 'a';

    // The answer needs 17 bytes: the letter and four values of 4 bytes each.
    EXPECT_EQ(Call(103, d, 16).rc, 2);
    EXPECT_EQ(Call(103, d, 17).rc, 0);
    auto longAt = [&](int at) {
        return static_cast<int32_t>(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24);
    };
    // The order is left, bottom, right, top, unlike that of the rectangle itself.
    EXPECT_EQ(longAt(1), 10);
    EXPECT_EQ(longAt(5), 320);
    EXPECT_EQ(longAt(9), 410);
    EXPECT_EQ(longAt(13), 20);

    // Builds a request with subcode 1: flags in bytes 2 and 3, low byte first, then x 50, y 60,
    // width 200 and height 100 in two bytes each. The log is cleared so that each check sees only
    // its own calls.
    auto setStatus = [&](int flags) {
        std::vector<uint8_t> s(16, 0);
        s[0] = 'A', s[1] = 1, s[2] = flags & 0xFF, s[3] = flags >> 8;
        s[4] = 50, s[6] = 60, s[8] = 200, s[10] = 100;
        windowCalls.clear();
        return Call(104, s, 16).rc;
    };
    EXPECT_EQ(setStatus(0x0003), 0);
    // With both low bits set only the size changes; the move takes place when 0x0002 stands alone,
    // as the next check shows.
    EXPECT_EQ(windowCalls, std::vector<std::string>({"size 200x100"}));
    EXPECT_EQ(setStatus(0x0002), 0);
    EXPECT_EQ(windowCalls, std::vector<std::string>({"move 50,60"}));
    EXPECT_EQ(setStatus(0x0408), 0);
    EXPECT_EQ(windowCalls, std::vector<std::string>({"show 20480 1", "show 20480 5"}));
    EXPECT_EQ(setStatus(0x0090), 0);
    EXPECT_EQ(windowCalls, std::vector<std::string>({"show 20480 4", "focus"}));

    std::vector<uint8_t> q(20, 0xEE);
    // Subcode 2 asks for the state. It returns the position with width and height, not the far
    // corner: 410 - 10 = 400 and 320 - 20 = 300.
    q[0] = 'A', q[1] = 2;
    fakeState = hl::kWindowVisible | hl::kWindowIconic;
    EXPECT_EQ(Call(104, q, 16).rc, 0);
    EXPECT_EQ(q[2] | q[3] << 8, 0x0008 | 0x0100 | 0x0400);
    EXPECT_EQ(q[4], 10);
    EXPECT_EQ(q[8] | q[9] << 8, 400);
    EXPECT_EQ(q[10] | q[11] << 8, 300);
    EXPECT_EQ(q[16], 0xEE);
    q[1] = 3;
    EXPECT_EQ(Call(104, q, 16).rc, 2);     // the extended answer needs 20
    a.Set(ScbField::iExtStatus1, 7);
    a.Set(ScbField::iExtStatus4, 9);
    EXPECT_EQ(Call(104, q, 20).rc, 0);
    EXPECT_EQ(q[4], 7);
    EXPECT_EQ(q[10], 9);
    EXPECT_EQ(q[12], 1);
    EXPECT_EQ(q[14], 1);
    // The extended answer also carries the window handle.
    EXPECT_EQ(q[16] | q[17] << 8, 0x5000);
    q[1] = 4;
    EXPECT_EQ(Call(104, q, 20).rc, 2);

    // Change PS Window Name: set, then recompose.
    windowCalls.clear();
    EXPECT_EQ(Call(105, std::string("A\x01My Title"), 10).rc, 0);
    // The literal is split because "\x01C" would be read as one longer hex escape. The length of 5
    // covers the two leading bytes and "Cut", so the rest of the text is not used.
    EXPECT_EQ(Call(105, std::string("A\x01" "Cut here", 2 + 3), 5).rc, 0);
    a.View().SetText(ScbField::szTitleText, "host");
    EXPECT_EQ(Call(105, std::string("A\x02 "), 4).rc, 0);
    // With no title options set, the recomposed title was the letter and the host's text. These
    // switch on the system name, the letter and the size, taken from iTitleRows and iTitleCols,
    // and the host's text no longer appears.
    a.Set(ScbField::bTitleSystem, 1);
    a.Set(ScbField::bTitleShortName, 1);
    a.Set(ScbField::bTitleSize, 1);
    a.Set(ScbField::bTitleDash, 1);
    a.Set(ScbField::iTitleRows, 24);
    a.Set(ScbField::iTitleCols, 80);
    EXPECT_EQ(Call(105, std::string("A\x02 "), 4).rc, 0);
    EXPECT_EQ(Call(105, std::string("A\x07 "), 4).rc, 2);
    // Four titles for five calls: the unknown subcode 7 returned 2 and set none.
    EXPECT_EQ(windowCalls, std::vector<std::string>({
        "title My Title", "title Cut", "title A - host",
        "title VELDOR for Windows - A - [24x80]"}));

    EXPECT_EQ(Call(102, d, 0).rc, 0);
    // The first release ended the claim, so a second one has nothing to release.
    EXPECT_EQ(Call(102, d, 0).rc, 1);
    EXPECT_EQ(hl::sessionEntries[0].bWindowServices, 0);
}

}  // namespace
