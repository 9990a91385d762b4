// The dispatch: contexts, start-up and clean-up, the group checks, the
// frame's own handlers and the emulator link under the recording platform.
#include <gtest/gtest.h>

#include <thread>

#include <cstring>
#include <string>

#include "dispatch.h"
#include "emulator_link.h"
#include "fake_platform.h"
#include "handlers.h"
#include "hl_context.h"
#include "settings.h"

namespace {

struct Result {
    uint16_t rc;
    uint16_t length;
};

// Runs one call through the dispatch. The position word carries the return code back, and the
// length word can carry a result, such as the cursor position of function 7.
Result Call(uint16_t function, uint8_t* data = nullptr, uint16_t length = 0,
            uint16_t position = 0) {
    hl::WinHLLAPICall(&function, data, &length, &position);
    return {position, length};
}

// Counts trace lines that contain the text, each line once, so a fragment such as "Exit" is enough
// to match.
int CountLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : hlfake::TraceLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// Each test starts from a reset fake platform. Tracing is turned on after the reset because many
// checks count trace lines.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        hlfake::Reset();
        hl::settings.trace = true;
    }
    // Starts up the current fake thread and returns the context found for it. A failed start is
    // reported but does not stop the test, so the pointer can be null.
    hl::HLLContext* Start() {
        uint8_t data[130] = {};
        EXPECT_EQ(hl::StartupCall(0x0101, data), 0);
        return hl::FindContext();
    }
    // An emulator with a 3270 session A at index 0 that the caller is
    // connected to (Connect PS itself is not the frame's).
    hlfake::Memory Connect(hl::HLLContext* c, int type = 1) {
        hlfake::InstallEmulator();
        hlfake::Memory m = hlfake::AddSession('A', 0, hlfake::MakeBlock(24, 80, type));
        c->bConnected = 1;
        c->iSession = 0;
        return m;
    }
    // Looks straight at the session's shared memory, without the library's own mapping, so tests
    // can set fields and check what the handlers wrote. Resizing the memory invalidates such a
    // view.
    hl::SessionBlockView View(const hlfake::Memory& m) {
        return hl::SessionBlockView(m->data(), m->size());
    }
};

TEST_F(Dispatch, CallWithoutStartupGivesNoContext) {
    // Without a context the call is traced but never reaches its "Exit" line, and 0xF003 comes
    // back as the return code.
    EXPECT_EQ(Call(7).rc, 0xF003);
    EXPECT_EQ(CountLines("Call Query Cursor"), 1);
    EXPECT_EQ(CountLines("Exit"), 0);
    // Null pointers from the caller are not dereferenced.
    hl::WinHLLAPICall(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Dispatch, StartupFillsTheRecordAndTakesSlots) {
    uint8_t data[130];
    // The fill pattern shows which bytes the start-up writes. The text has 23 characters and a
    // NUL, filling data[2] to data[25], so data[26] must still be 0xEE.
    std::memset(data, 0xEE, sizeof data);
    EXPECT_EQ(hl::StartupCall(0x0202, data), 0);
    // Version 2.2 is asked for, but the record names 1.1, low byte first.
    EXPECT_EQ(data[0] | data[1] << 8, 0x0101);
    EXPECT_STREQ(reinterpret_cast<char*>(data + 2), "WinHLLAPI - Version 1.1");
    EXPECT_EQ(data[2 + 24], 0xEE);   // nothing past the text's NUL
    EXPECT_EQ(CountLines("WinHLLAPIStartup. wVersion 202"), 1);
    EXPECT_EQ(CountLines("Context created for HLLWin. Task 1234, Index 0"), 1);
    EXPECT_EQ(CountLines("WinHLLAPI32 Hidden window initialized. Rc: 0"), 1);
    // Nine more threads take the remaining slots of ten. The eleventh start fails with 0xF003 but
    // still fills in the record.
    for (int i = 1; i < 10; ++i) {
        hlfake::threadId = 0x100 + i;
        EXPECT_EQ(hl::StartupCall(0x0101, data), 0);
    }
    hlfake::threadId = 0x200;
    std::memset(data, 0, sizeof data);
    EXPECT_EQ(hl::StartupCall(0x0101, data), 0xF003);   // the eleventh
    EXPECT_STREQ(reinterpret_cast<char*>(data + 2), "WinHLLAPI - Version 1.1");
    EXPECT_EQ(hlfake::transportCreated, 1);   // tried once per process
    // The record pointer may be null; the answer is still the missing slot.
    EXPECT_EQ(hl::StartupCall(0x0101, nullptr), 0xF003);
}

TEST_F(Dispatch, TwoStartupsOnOneThreadAndCleanup) {
    Start();
    Start();
    int slot = -1;
    ASSERT_NE(hl::FindContext(&slot), nullptr);
    EXPECT_EQ(slot, 0);
    // Both contexts belong to one thread and the lookup returns the lower slot, so the first
    // clean-up removes slot 0 and slot 1 comes into view. A third clean-up finds nothing and
    // returns false.
    EXPECT_TRUE(hl::CleanupCall());
    ASSERT_NE(hl::FindContext(&slot), nullptr);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(CountLines("Context deleted for HLLWin. Task 1234, Index 0"), 1);
    EXPECT_TRUE(hl::CleanupCall());
    EXPECT_FALSE(hl::CleanupCall());
    EXPECT_EQ(hl::FindContext(), nullptr);
}

TEST_F(Dispatch, ContextResetValues) {
    hl::HLLContext* c = Start();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->dwOwner, 0x1234u);
    EXPECT_EQ(c->cESC, '@');
    EXPECT_EQ(c->cEOT, 0);
    EXPECT_EQ(c->iWaitMode, 1);
    // These values differ from the defaults, so the checks after Reset System prove that they were
    // put back.
    c->dwParmFlags = 0x10;
    c->iWaitMode = 3;
    c->aWindowServices[4] = 1;
    hl::sessionEntries[4].bWindowServices = 1;
    EXPECT_EQ(Call(21).rc, 0);   // Reset System, emulator absent
    EXPECT_EQ(c->dwParmFlags, 0u);
    EXPECT_EQ(c->iWaitMode, 1);
    EXPECT_EQ(c->iIndex, 0);
}

// The fixed order of the checks: context, emulator, connection, block,
// then the handler (or 301).
TEST_F(Dispatch, GroupChecks) {
    hl::HLLContext* c = Start();
    struct Case {
        uint16_t function;
        int stage;   // 0 emulator absent, 1 present not connected,
                     // 2 connected without a block, 3 connected
        uint16_t rc;
    } cases[] = {
        {3, 0, 9}, {16, 0, 9}, {40, 0, 9}, {18, 0, 9}, {23, 0, 9},
        {3, 1, 1}, {16, 1, 1}, {7, 1, 1},
        {7, 2, 9}, {16, 2, 9},
        {16, 3, 301}, {7, 3, 0}, {0, 3, 301}, {12345, 3, 301},
        {21, 0, 0}, {21, 3, 0},
    };
    // Each case resets the platform and starts up again, because a connection left by the case
    // before would change which check answers first.
    for (const Case& k : cases) {
        hlfake::Reset();
        hl::settings.trace = true;
        c = Start();
        if (k.stage >= 1) hlfake::InstallEmulator();
        if (k.stage == 2) {
            c->bConnected = 1;
            // The caller counts as connected, but index 5 has no mapping, so the block check gives
            // 9 where a missing connection would give 1.
            c->iSession = 5;   // no mapping of that index
        }
        if (k.stage == 3) Connect(c);
        // Function 16 has no handler, yet it meets the emulator, connection and block checks first
        // and gives 301 only at stage 3. Function 21 succeeds at stage 0 because it needs no
        // emulator.
        EXPECT_EQ(Call(k.function).rc, k.rc)
            << "function " << k.function << " stage " << k.stage;
        EXPECT_EQ(CountLines("Exit"), 1);
    }
}

TEST_F(Dispatch, HostileBlockAnswersUnavailable) {
    hl::HLLContext* c = Start();
    hlfake::Memory m = Connect(c);
    // An offset of 2^30 lies far outside the block. Both the reading function 7 and the writing
    // function 40 must answer 9 without using it.
    View(m).Set(hl::ScbField::offCharPlane, 1 << 30);
    EXPECT_EQ(Call(7).rc, 9);
    EXPECT_EQ(Call(40, nullptr, 0, 1).rc, 9);
    m->resize(100);   // a block far too small
    hlfake::Reset();
    c = Start();
    hlfake::InstallEmulator();
    // 64 bytes cannot hold the block's fixed fields, so the session counts as unavailable.
    hlfake::AddSession('A', 0, std::vector<uint8_t>(64));
    c->bConnected = 1;
    EXPECT_EQ(Call(7).rc, 9);
}

TEST_F(Dispatch, QueryAndSetCursor) {
    hl::HLLContext* c = Start();
    hlfake::Memory m = Connect(c);
    Result r = Call(7, nullptr, 0, 0);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.length, 1);   // top left corner
    struct Case {
        uint16_t position;
        uint16_t rc;
        int32_t cursor;
    } cases[] = {{1, 0, 0}, {81, 0, 80}, {1920, 0, 1919}, {0, 7, 1919}, {1921, 7, 1919}};
    // Callers count positions from 1 and the block counts from 0, so 81 is stored as 80, the start
    // of the second row. 0 and 1921 lie outside the 1920 cells, give 7 and leave the cursor at
    // 1919.
    for (const Case& k : cases) {
        EXPECT_EQ(Call(40, nullptr, 0, k.position).rc, k.rc) << k.position;
        EXPECT_EQ(View(m).Get(hl::ScbField::iCursorPos), k.cursor) << k.position;
    }
    EXPECT_EQ(Call(7).length, 1920);
    // A character session keeps its cursor.
    View(m).Set(hl::ScbField::iBlockMode, 0);
    EXPECT_EQ(Call(40, nullptr, 0, 5).rc, 0);
    EXPECT_EQ(View(m).Get(hl::ScbField::iCursorPos), 1919);
}

TEST_F(Dispatch, SearchingIsAnnouncedOnceUntilFound) {
    Start();
    // Each call searches again, but the search is announced once until the emulator has been
    // found.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Call(3).rc, 9);
    EXPECT_EQ(CountLines("Searching for \"VELDOR\" emulator in memory"), 1);
    EXPECT_EQ(hlfake::viewsOpened, 0);
    // Atom and window but no translation tables: not found, tried again.
    hlfake::InstallEmulator();
    // The atom and window exist but the tables do not, so the search fails and must leave no view
    // open.
    hlfake::mappings.clear();
    EXPECT_FALSE(hl::FindEmulator());
    EXPECT_EQ(hlfake::viewsOpen, 0);
    hlfake::InstallEmulator();
    // The emulator is now found and the next check answers: 1, as the caller is not connected.
    EXPECT_EQ(Call(3).rc, 1);
    EXPECT_EQ(CountLines("Found emulator in memory!"), 1);
    EXPECT_EQ(hl::emulator.sessionCount, 26);
    // Lost and searched for again: announced again.
    hl::UnmapAllBlocks();
    hlfake::RemoveEmulator();
    // The emulator is gone after having been found, so a second search line is due.
    EXPECT_EQ(Call(3).rc, 9);
    EXPECT_EQ(CountLines("Searching for"), 2);
    EXPECT_EQ(hl::emulator.sessionCount, 26);   // kept
}

TEST_F(Dispatch, TranslationTablesTooSmallAreNotFound) {
    hlfake::InstallEmulator();
    // 256 bytes are too few for the tables. Whatever view was opened to find that out must be
    // closed again, so the open count ends at 0.
    hlfake::mappings["VELDOR-Translate"]->resize(256);
    EXPECT_FALSE(hl::FindEmulator());
    EXPECT_EQ(hlfake::viewsOpen, 0);
}

TEST_F(Dispatch, FindSessionIndex) {
    hl::HLLContext* c = Start();
    int index = -1;
    // With no emulator present the answer is 9; once it is there, a letter that leads to no
    // session gives 1.
    EXPECT_EQ(hl::FindSessionIndex(c, 'B', false, &index), 9);
    hlfake::InstallEmulator();
    ASSERT_TRUE(hl::FindEmulator());
    hlfake::sessionIndex['B'] = 3;
    // The emulator's reply is not taken as it is: 26 and -5 lie outside the indices 0 to 25 and
    // are turned into 1, as for an unknown letter.
    hlfake::sessionIndex['Z'] = 26;    // out of range reply
    hlfake::sessionIndex['Y'] = -5;
    EXPECT_EQ(hl::FindSessionIndex(c, 'b', false, &index), 0);
    EXPECT_EQ(index, 3);
    // The letter was given in lower case and must be sent in upper case.
    EXPECT_EQ(hlfake::sent.back().wParam, static_cast<uintptr_t>('B'));
    EXPECT_EQ(hlfake::sent.back().message, hl::EMU_FINDSESSION);
    EXPECT_EQ(hl::FindSessionIndex(c, 'Z', false, &index), 1);
    EXPECT_EQ(hl::FindSessionIndex(c, 'Y', false, &index), 1);
    EXPECT_EQ(hl::FindSessionIndex(c, 'Q', false, &index), 1);
    EXPECT_EQ(hl::FindSessionIndex(c, ' ', true, &index), 1);
    c->bConnected = 1;
    c->iSession = 7;
    // With the third argument true, letter 0 means the connected session, so its index 7 comes
    // back. The blank before it gave 1 because there was no connection yet.
    EXPECT_EQ(hl::FindSessionIndex(c, 0, true, &index), 0);
    EXPECT_EQ(index, 7);
}

TEST_F(Dispatch, SessionViewsAreMappedOnceAndKept) {
    hl::HLLContext* c = Start();
    Connect(c);
    Call(7);
    Call(7);
    // The second call reuses the views of the first: one for the tables and one for session 0.
    EXPECT_EQ(hlfake::viewsOpened, 2);   // tables and session 0
    EXPECT_TRUE(hl::GetSessionBlock(26).IsNull());
    EXPECT_TRUE(hl::GetSessionBlock(-1).IsNull());
}

TEST_F(Dispatch, SessionCloseAndSystemClose) {
    hl::HLLContext* c = Start();
    hlfake::Memory m = Connect(c);
    hlfake::AddSession('B', 1, hlfake::MakeBlock());
    Call(7);
    // Looking up session 1 maps it, which brings the open views to three: the tables and sessions
    // 0 and 1.
    ASSERT_FALSE(hl::GetSessionBlock(1).IsNull());
    EXPECT_EQ(hlfake::viewsOpen, 3);
    // An index never mapped (and one out of range): nothing but the line.
    EXPECT_TRUE(hl::TransportMessage(hlfake::kSessionClose, 5, 0));
    // The index arrives as an unsigned word and is read as signed, so 0xFFFFFFFF is traced as -1
    // and must not reach the session table.
    EXPECT_TRUE(hl::TransportMessage(hlfake::kSessionClose, 0xFFFFFFFF, 0));
    EXPECT_EQ(hlfake::viewsOpen, 3);
    EXPECT_EQ(CountLines("XM_SESSIONCLOSE message received for session 5"), 1);
    EXPECT_EQ(CountLines("XM_SESSIONCLOSE message received for session -1"), 1);
    // Session 1 closes: session 0 still mapped, emulator still found.
    hl::TransportMessage(hlfake::kSessionClose, 1, 0);
    EXPECT_EQ(hlfake::viewsOpen, 2);
    EXPECT_TRUE(hl::emulator.found);
    // The last mapped session closes: everything goes, next call searches.
    hl::TransportMessage(hlfake::kSessionClose, 0, 0);
    EXPECT_EQ(hlfake::viewsOpen, 0);
    EXPECT_FALSE(hl::emulator.found);
    // The context kept its connection, so the call finds the emulator again, maps the block anew
    // and succeeds.
    EXPECT_EQ(Call(7).rc, 0);
    EXPECT_EQ(CountLines("Searching for"), 2);
    // XM_SYSTEMCLOSE releases all; no session mapped at all also drops
    // the tables.
    EXPECT_TRUE(hl::TransportMessage(hlfake::kSystemClose, 0, 0));
    EXPECT_EQ(hlfake::viewsOpen, 0);
    EXPECT_EQ(CountLines("XM_SYSTEMCLOSE message received"), 1);
    ASSERT_TRUE(hl::FindEmulator());
    EXPECT_EQ(hlfake::viewsOpen, 1);
    // Session 9 was never mapped, but no other session is mapped either, so the tables are
    // released too.
    hl::TransportMessage(hlfake::kSessionClose, 9, 0);
    EXPECT_EQ(hlfake::viewsOpen, 0);
    EXPECT_FALSE(hl::emulator.found);
    EXPECT_TRUE(hl::TransportMessage(hlfake::kSessionStart, 2, 0));
    EXPECT_EQ(CountLines("XM_SESSIONSTART message received for session 2"), 1);
    // A message that is none of the registered ones is reported as not handled.
    EXPECT_FALSE(hl::TransportMessage(0x0012, 0, 0));
}

TEST_F(Dispatch, UnregisteredMessagesMatchNothing) {
    hlfake::transportResult = 3;   // XM_SYSTEMCLOSE failed to register
    Start();
    EXPECT_EQ(CountLines("Hidden window initialized. Rc: 3"), 1);
    hlfake::InstallEmulator();
    ASSERT_TRUE(hl::FindEmulator());
    // A message that failed to register has the number 0. An incoming message 0 must not match it,
    // or it would drop the link.
    EXPECT_FALSE(hl::TransportMessage(0, 0, 0));
    EXPECT_TRUE(hl::emulator.found);
    hlfake::Reset();
    hlfake::transportResult = 1;   // no class: no message registered
    Start();
    hlfake::InstallEmulator();
    ASSERT_TRUE(hl::FindEmulator());
    EXPECT_FALSE(hl::TransportMessage(0, 0, 0));
    EXPECT_TRUE(hl::emulator.found);
}

// A close arriving inside a wait leaves the caller's view mapped until the
// call returns; the next call finds the session gone.
TEST_F(Dispatch, NoUnmapUnderARunningCall) {
    hl::HLLContext* c = Start();
    hlfake::Memory m = Connect(c);
    Call(7);
    {
        hl::LinkUse call;
        hl::SessionBlockView view = hl::GetSessionBlock(0);
        hl::GetTranslateTables();
        hlfake::onPump = [] {
            hl::TransportMessage(hlfake::kSystemClose, 0, 0);
            return 0;
        };
        EXPECT_EQ(hl::BlockingYield(c), 0);
        EXPECT_FALSE(hl::emulator.found);
        EXPECT_EQ(hlfake::viewsOpen, 2);        // still mapped
        EXPECT_EQ(hl::KeptViewCount(), 2);
        EXPECT_EQ(view.Get(hl::ScbField::iSessionAlive), 1);
        EXPECT_TRUE(hl::GetSessionBlock(0).IsNull());
    }
    EXPECT_EQ(hlfake::viewsOpen, 0);
    EXPECT_EQ(hl::KeptViewCount(), 0);
}

// A view is kept only while a running call holds it: sessions closed and
// started again under one thread's long call never starve the others.
TEST_F(Dispatch, KeptViewsFollowTheirHolders) {
    hl::HLLContext* c = Start();
    Connect(c);
    hlfake::AddSession('B', 1, hlfake::MakeBlock());
    ASSERT_TRUE(hl::FindEmulator());
    hl::LinkUse waiting;                    // another thread's long Wait
    hl::SessionBlockView held = hl::GetSessionBlock(0);
    hl::GetTranslateTables();
    for (int round = 0; round < 200; ++round) {
        std::thread other([] {
            hl::LinkUse call;
            EXPECT_FALSE(hl::GetSessionBlock(1).IsNull());
            hl::TransportMessage(hlfake::kSessionClose, 1, 0);
        });
        other.join();
        EXPECT_LE(hlfake::viewsOpen, 3);    // tables, A and nothing of B
    }
    EXPECT_EQ(hl::KeptViewCount(), 0);
    hl::TransportMessage(hlfake::kSessionClose, 0, 0);
    EXPECT_EQ(hl::KeptViewCount(), 2);      // A and the tables, still held
    EXPECT_EQ(held.Get(hl::ScbField::iSessionAlive), 1);
}

TEST_F(Dispatch, BlockingYieldWaitsInsteadOfSpinning) {
    hl::HLLContext* c = Start();
    EXPECT_EQ(hl::BlockingYield(c), 0);
    ASSERT_EQ(hlfake::waits.size(), 1u);
    // The wait must have a time above zero, or a polling loop would use the processor without
    // pause.
    EXPECT_GT(hlfake::waits[0], 0u);
    hlfake::onPump = [] { return 1; };   // WM_QUIT next: abort
    EXPECT_NE(hl::BlockingYield(c), 0);
    // With a hook, the hook decides and no message is pumped.
    static int hookCalls;
    // The hook's result has the opposite sense to the pump's: non-zero goes on waiting and zero
    // aborts, while a pump result of 1 aborts.
    static int hookResult;
    hookCalls = 0;
    hookResult = 1;
    int (*hook)() = [] { ++hookCalls; return hookResult; };
    // Setting a hook returns the one before it: null here, and this hook when it is replaced
    // below.
    EXPECT_EQ(hl::SetBlockingHookCall(reinterpret_cast<void*>(hook)), nullptr);
    int pumps = hlfake::pumps;
    EXPECT_EQ(hl::BlockingYield(c), 0);
    hookResult = 0;
    EXPECT_NE(hl::BlockingYield(c), 0);
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(hlfake::pumps, pumps);
    EXPECT_EQ(hl::SetBlockingHookCall(nullptr), reinterpret_cast<void*>(hook));
    EXPECT_TRUE(hl::UnhookBlockingHookCall());
    hlfake::threadId = 0x999;   // a thread without a context
    EXPECT_EQ(hl::SetBlockingHookCall(reinterpret_cast<void*>(hook)), nullptr);
    EXPECT_FALSE(hl::UnhookBlockingHookCall());
}

TEST_F(Dispatch, ResetSystemEndsInterceptsAndClaims) {
    hl::HLLContext* c = Start();
    hlfake::Memory m = Connect(c);
    ASSERT_TRUE(hl::FindEmulator());
    // An intercept is noted in three places: the caller's context, the process-wide session entry
    // and the emulator's block. Reset System has to clear all three, or the session would stay
    // claimed with no owner.
    c->aKeyIntercept[0] = 1;
    hl::sessionEntries[0].bKeyIntercept = 1;
    View(m).Set(hl::ScbField::iKeyIntercept, 1);
    c->aWindowServices[0] = 1;
    hl::sessionEntries[0].bWindowServices = 1;
    EXPECT_EQ(Call(21).rc, 0);
    EXPECT_EQ(c->bConnected, 0);
    EXPECT_EQ(c->aKeyIntercept[0], 0);
    EXPECT_EQ(hl::sessionEntries[0].bKeyIntercept, 0);
    EXPECT_EQ(View(m).Get(hl::ScbField::iKeyIntercept), 0);
    EXPECT_EQ(hl::sessionEntries[0].bWindowServices, 0);
}

// A claimed window without a data string: a length word large enough for
// every layout must not make the window services write through null.
TEST_F(Dispatch, WindowServicesWithoutDataString) {
    hl::HLLContext* c = Start();
    Connect(c);
    ASSERT_TRUE(hl::FindEmulator());
    c->aWindowServices[0] = 1;
    hl::sessionEntries[0].bWindowServices = 1;
    // The claim is in place, so the null data pointer, not a missing claim, is what gives 2.
    for (uint16_t function : {103, 104, 105})
        EXPECT_EQ(Call(function, nullptr, 64).rc, 2) << function;
}

TEST_F(Dispatch, LoadAndUnloadLines) {
    hlfake::profile["EHLLAPI.Settings|Trace"] = "on";
    // The system name is set in lower case and traced in upper case.
    hlfake::profile["EHLLAPI.Settings|System Name"] = "veldor";
    hl::LibraryAttach(0xABC);
    EXPECT_EQ(CountLines("Loading WinHLLAPI32 DLL. System \"VELDOR\""), 1);
    hl::LibraryThreadNotice(2);
    // The instance value from the attach is kept and written in hexadecimal in the later notices.
    EXPECT_EQ(CountLines("DllMain entered. hInst abc, fdwReason 2"), 1);
    hl::LibraryDetach();
    EXPECT_EQ(hlfake::transportDestroyed, 1);
    auto lines = hlfake::TraceLines();
    ASSERT_GE(lines.size(), 2u);
    // The unload line must come before the final notice with reason 0, so the order of the last
    // two lines is checked and not just their presence.
    EXPECT_EQ(lines[lines.size() - 2], "12:34:56 Unloading WinHLLAPI32 DLL");
    EXPECT_EQ(lines.back(), "12:34:56 DllMain entered. hInst abc, fdwReason 0");
}

TEST_F(Dispatch, FunctionTableCoversEveryFunction) {
    const uint16_t numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                18, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 40,
                                41, 42, 43, 50, 51, 52, 53, 90, 91, 99, 101, 102,
                                103, 104, 105, 201};
    // The row count is compared too, so a row added to the table without its number here fails the
    // test.
    EXPECT_EQ(hl::kFunctionTableRows, static_cast<int>(sizeof numbers / 2));
    for (uint16_t n : numbers) {
        const hl::FunctionEntry* e = hl::FindFunction(n);
        ASSERT_NE(e, nullptr) << n;
        EXPECT_NE(e->handler, nullptr);
        bool groupA = n == 1 || n == 2 || n == 9 || n == 10 || n == 20 || n == 21 ||
                      n == 22 || n == 201;
        // The range up to 15 also covers 1, 2, 9 and 10, which belong to group A, so the check
        // below takes group A out again.
        bool groupC = n <= 15 || (n >= 30 && n <= 40);
        EXPECT_EQ(e->group == hl::CallGroup::A, groupA) << n;
        EXPECT_EQ(e->group == hl::CallGroup::C, groupC && !groupA) << n;
        EXPECT_EQ(e->autoStart, n >= 23 && n <= 25) << n;
    }
    // Numbers without a row give null, which the dispatch turns into 301 once the earlier checks
    // have passed.
    EXPECT_EQ(hl::FindFunction(16), nullptr);
    EXPECT_EQ(hl::FindFunction(0), nullptr);
}

}  // namespace

// A send that fails is noticed at once, without waiting for the look of
// the next call: the emulator killed (all its windows gone) answers 9 and
// is searched again; a session whose window is gone is released as at
// XM_SESSIONCLOSE.
TEST_F(Dispatch, AFailedSendIsAGoneEmulatorOrSession) {
    struct Case {
        bool killed;
        uint16_t function;
        const char* data;
        uint16_t length;
        uint16_t rc;
    } cases[] = {
        {true, 3, "AB", 2, 9},          // Send Key
        {false, 3, "AB", 2, 9},         // its session's window only
        {true, 1, "Z", 1, 9},           // Connect PS, not index 0
        {true, 22, "Q", 20, 1},         // not A's record: as with no emulator
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.function);
        hlfake::Reset();
        hl::HLLContext* c = Start();
        Connect(c);
        ASSERT_TRUE(hl::FindEmulator());
        hlfake::goneWindows.insert(hlfake::kSessionWindow);
        if (k.killed) hlfake::goneWindows.insert(hlfake::kTimingWindow);
        uint8_t data[32] = {};
        std::memcpy(data, k.data, std::strlen(k.data));
        EXPECT_EQ(Call(k.function, data, k.length).rc, k.rc);
        EXPECT_EQ(hlfake::viewsOpen, 0);
    }
}

// A found emulator whose timing window has gone is noticed by a call that
// sends nothing, once the look is due.
TEST_F(Dispatch, AKilledEmulatorIsNoticedByTheNextCall) {
    hl::HLLContext* c = Start();
    Connect(c);
    ASSERT_TRUE(hl::FindEmulator());
    hlfake::goneWindows.insert(hlfake::kTimingWindow);
    hlfake::tick += 1000;
    uint8_t out[80];
    EXPECT_EQ(Call(8, out, sizeof out, 1).rc, 9);
    EXPECT_EQ(hlfake::viewsOpen, 0);
    hlfake::goneWindows.clear();            // the emulator runs again
    EXPECT_EQ(Call(8, out, sizeof out, 1).rc, 0);
}

// Cleanup from inside a wait: the slot stays taken until the waiting call
// returns (9), so a thread starting up meanwhile gets another one and the
// wait never runs on its context.
TEST_F(Dispatch, CleanupInsideAWaitFreesTheSlotAfterTheCall) {
    hl::HLLContext* c = Start();
    Connect(c);
    c->iWaitMode = 2;                           // LWAIT
    hlfake::Memory m = hlfake::AddSession('A', 0, hlfake::MakeBlock());
    hl::SessionBlockView(m->data(), m->size()).Set(hl::ScbField::iKeybLocked, 1);
    int otherSlot = -1, pumps = 0;
    hlfake::onPump = [&] {
        if (++pumps == 2) {
            EXPECT_TRUE(hl::CleanupCall());
            EXPECT_EQ(Call(7).rc, 0xF003);      // the thread has no context now
            const uint32_t me = hlfake::threadId;
            hlfake::threadId = 0x5678;          // another thread starts up
            uint8_t data[130];
            hl::StartupCall(0x0101, data);
            hl::FindContext(&otherSlot);
            hlfake::threadId = me;
        }
        return pumps > 50 ? 1 : 0;
    };
    EXPECT_EQ(Call(4).rc, 9);
    EXPECT_LT(pumps, 5);
    EXPECT_EQ(otherSlot, 1);
    EXPECT_EQ(hl::contexts[0].dwOwner, 0u);     // freed once the call returned
    EXPECT_EQ(CountLines("Context deleted for HLLWin. Task 1234, Index 0"), 1);
}
