// AutoStartSession: the profile, DDE or the program, and each stage code.
#include "auto_start.h"
#include "handlers.h"
#include "session_profile.h"
#include "watch_fixture.h"

namespace {

using hl::ScbField;

struct Record {
    std::vector<std::string> calls;
    bool ddeAnswers = true;
    bool programStarts = true;
    // What the "emulator" makes known after the start.
    std::function<void()> afterStart;
};
// Points into the current fixture, so SetUp must set it before a hook can run.
Record* rec;

class AutoStart : public watchfix::Watch {
protected:
    void SetUp() override {
        Watch::SetUp();
        record = Record();
        rec = &record;
        hl::platformStart.ddeInit = [] {
            rec->calls.push_back("init");
            return 0;
        };
        hl::platformStart.ddeUninit = [] { rec->calls.push_back("uninit"); };
        // The DDE hooks answer 0 for success, while runMinimized below answers true.
        hl::platformStart.ddeConnect = [](const char* s, const char* t) {
            rec->calls.push_back(std::string("connect ") + s + " " + t);
            return rec->ddeAnswers ? 0 : 1;
        };
        hl::platformStart.ddeDisconnect = [] { rec->calls.push_back("disconnect"); };
        hl::platformStart.ddeExecute = [](const uint8_t* b, int n) {
            rec->calls.push_back("execute " + std::string(reinterpret_cast<const char*>(b), n));
            if (rec->afterStart) rec->afterStart();
            return 0;
        };
        hl::platformStart.runMinimized = [](const char* p, const char* a) {
            rec->calls.push_back(std::string("run ") + p + "|" + a);
            if (rec->programStarts && rec->afterStart) rec->afterStart();
            return rec->programStarts;
        };
        hl::settings.autoStartDelay = 0;
        // The letter's key names the profile, and the profile's own section must hold a gateway
        // name; a missing key or an empty gateway ends in 2000.
        hlfake::profile["EHLLAPI.Settings|C"] = "P1";
        hlfake::profile["P1|Gateway Name"] = "GW";
        // Session C appears once started.
        record.afterStart = [this] {
            c = hlfake::AddSession('C', 2, Ready());
        };
    }
    static std::vector<uint8_t> Ready() {
        std::vector<uint8_t> block = hlfake::MakeBlock();
        hl::SessionBlockView v(block.data(), block.size());
        v.Set(ScbField::iReady1, 1);
        v.Set(ScbField::iReady2, 1);
        return block;
    }
    Record record;
    hlfake::Memory c;
};

TEST_F(AutoStart, ThroughDde) {
    EXPECT_EQ(hl::AutoStartSession(context, 'c'), 0);
    // The count 32 keeps the NUL that is sent with the command: 8 characters of "execute ", 23 of
    // command text and the terminator. The session letter was given in lower case and still found
    // the key C.
    const std::vector<std::string> want = {
        "init", "connect VELDOR System", std::string("execute [Start Session(P1,,,I)]\0", 32),
        "disconnect", "uninit"};
    EXPECT_EQ(record.calls, want);
}

TEST_F(AutoStart, ConnectPSStartsTheSessionAndLeavesTheOldOne) {
    View(a).Set(ScbField::iConnected, 1);
    // The old connection is marked in the block and in sessionEntries; both must be cleared.
    hl::sessionEntries[0].bConnected = 1;
    uint8_t letter[1] = {'C'};
    EXPECT_EQ(watchfix::Call(1, letter, 1).rc, 0);
    EXPECT_EQ(context->iSession, 2);
    EXPECT_EQ(Get(ScbField::iConnected), 0);
    EXPECT_EQ(hl::sessionEntries[0].bConnected, 0);
    EXPECT_EQ(hl::sessionEntries[2].bAutoStarted, 1);
}

TEST_F(AutoStart, ThroughTheProgram) {
    record.ddeAnswers = false;
    hlfake::profile["EHLLAPI.Settings|Auto Start Name"] = "C:\\Program Files\\Emu\\EMU.EXE";
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 0);
    // With no DDE conversation there is nothing to execute or disconnect, so the program start is
    // the fourth call.
    ASSERT_EQ(record.calls.size(), 4u);
    EXPECT_EQ(record.calls[3], "run C:\\Program Files\\Emu\\EMU.EXE|-& -a -p P1");
    record.calls.clear();
    record.programStarts = false;
    // Session C still exists from the first start, yet a program that fails to run gives 2002.
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2002);
}

TEST_F(AutoStart, ProfileNamesThatWouldChangeTheCommand) {
    const char* names[] = {"P1)]", "A,B", "X\"Y", "Q[", "T(", "C\x01", "D\x7f"};
    for (const char* n : names) {
        hlfake::profile["EHLLAPI.Settings|C"] = n;
        // Each name gets a valid gateway, so that 2000 can only come from the name. The empty log
        // shows it is refused before DDE is opened.
        hlfake::profile[std::string(n) + "|Gateway Name"] = "GW";
        record.calls.clear();
        EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2000) << n;
        EXPECT_TRUE(record.calls.empty()) << n;
    }
    EXPECT_TRUE(hl::IsSafeProfileName("MY PROFILE-1.x"));
}

TEST_F(AutoStart, StageCodes) {
    EXPECT_EQ(hl::AutoStartSession(context, 'Z'), 2000);   // no key
    hlfake::profile["EHLLAPI.Settings|Y"] = "PY";          // empty gateway
    EXPECT_EQ(hl::AutoStartSession(context, 'Y'), 2000);
    EXPECT_TRUE(record.calls.empty());

    hl::platformStart.ddeInit = [] { return 1; };
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2001);
    hl::platformStart.ddeInit = [] { return 0; };

    // The emulator never appears; a fast clock makes it 30 s of its time.
    hl::platformStart.clockScale = 10;
    record.afterStart = nullptr;
    hlfake::RemoveEmulator();
    // Drops the link already found, so the wait has to search and finds no emulator.
    hl::UnmapAllBlocks();
    uint32_t start = hlfake::tick;
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2004);
    EXPECT_GE(hlfake::tick - start, 3000u);
    EXPECT_LT(hlfake::tick - start, 3200u);
    hlfake::InstallEmulator();

    start = hlfake::tick;
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2006);   // letter never known
    EXPECT_GE(hlfake::tick - start, 1000u);

    // Known but never ready: 2009, not a success.
    c = hlfake::AddSession('C', 2, hlfake::MakeBlock());
    // Both ready flags are set, so the locked keyboard alone keeps the session from being ready;
    // unlocking it turns 2009 into 0.
    View(c).Set(ScbField::iKeybLocked, 1);
    View(c).Set(ScbField::iReady1, 1);
    View(c).Set(ScbField::iReady2, 1);
    start = hlfake::tick;
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2009);
    EXPECT_GE(hlfake::tick - start, 3000u);
    View(c).Set(ScbField::iKeybLocked, 0);
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 0);

    // Aborted waits, by the blocking hook.
    static int allowed;
    // The unary + makes the lambda a plain function pointer, which the cast needs. The hook
    // returns 0 to abort, and allowed is static so that it can be read without a capture.
    context->lpfnBlockingHook = reinterpret_cast<void*>(+[]() -> int { return allowed-- > 0; });
    // A delay above zero gives the ready session a third wait to abort.
    hl::settings.autoStartDelay = 5;
    struct Abort {
        int allowed, code;
    } aborts[] = {{0, 2003}, {1, 2005}, {2, 2010}};
    // The value of allowed is the number of hook calls let through: 0 aborts the wait for the
    // emulator, 1 the wait for the letter, 2 the settling delay.
    for (const Abort& a : aborts) {
        allowed = a.allowed;
        EXPECT_EQ(hl::AutoStartSession(context, 'C'), a.code) << a.allowed;
    }
    // No longer ready, so the third wait is now the one for readiness, and the same allowance of 2
    // gives 2008 instead of 2010.
    View(c).Set(ScbField::iReady2, 0);
    allowed = 2;
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 2008);
}

TEST_F(AutoStart, SettlingDelay) {
    hl::settings.autoStartDelay = 2;
    uint32_t start = hlfake::tick;
    EXPECT_EQ(hl::AutoStartSession(context, 'C'), 0);
    // The setting counts seconds and the fake clock milliseconds: 2 becomes at least 2000.
    EXPECT_GE(hlfake::tick - start, 2000u);
}

}  // namespace
