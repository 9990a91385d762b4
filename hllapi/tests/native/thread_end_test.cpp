// The end of a caller's thread: its contexts given back as at a clean-up,
// and the transport window, which dies with the thread it was made on,
// made again on the next caller's thread with the timers of the pending
// requests.
#include "handlers.h"
#include "watch_fixture.h"

namespace {

using hl::ScbField;
using watchfix::Call;

constexpr uint32_t kSecond = 0x2222;

class ThreadEnd : public watchfix::Watch {
protected:
    // A caller on a second thread, connected to A, with an asynchronous
    // Wait pending; then the first thread (the window's) ends.
    uint32_t SecondCallerWaitsAndFirstEnds() {
        const uint32_t first = hlfake::threadId;
        hlfake::threadId = kSecond;
        uint8_t record[130] = {};
        EXPECT_EQ(hl::StartupCall(0x0101, record), 0);
        std::string a = "A";
        EXPECT_EQ(Call(1, a).rc, 0);
        uint16_t function = 4, length = 0, rc = 0xEEEE;
        const uint32_t handle = hl::HllAsyncCall(0x4242, &function, nullptr, &length, &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(hlfake::timers.count(handle), 1u);
        hlfake::threadId = first;
        hl::LibraryThreadDetach();
        hlfake::timers.clear();   // the window and its timers went with the thread
        hlfake::threadId = kSecond;
        return handle;
    }
};

TEST_F(ThreadEnd, ContextsGoAsAtCleanupWithoutSending) {
    hlfake::threadId = kSecond;   // not the window's thread
    uint8_t record[130] = {};
    ASSERT_EQ(hl::StartupCall(0x0101, record), 0);
    std::string a = "AD";
    ASSERT_EQ(Call(1, a).rc, 0);
    ASSERT_EQ(Call(50, a).rc, 0);
    ASSERT_EQ(Get(ScbField::iConnected), 1);
    const size_t sent = hlfake::sent.size();
    hl::LibraryThreadDetach();
    EXPECT_EQ(hl::FindContext(), nullptr);
    EXPECT_EQ(Get(ScbField::iConnected), 0);
    EXPECT_EQ(Get(ScbField::iKeyIntercept), 0);
    EXPECT_EQ(hlfake::sent.size(), sent);   // the loader lock is held: nothing sent
    hlfake::threadId = 0x3333;
    hl::LibraryThreadDetach();              // a thread that never started up
    EXPECT_EQ(hlfake::sent.size(), sent);
}

TEST_F(ThreadEnd, WindowMadeAgainWithTheTimersOfPendingRequests) {
    const uint32_t handle = SecondCallerWaitsAndFirstEnds();
    const int made = hlfake::transportCreated;
    EXPECT_EQ(Call(7, nullptr).rc, 0);
    EXPECT_EQ(hlfake::transportCreated, made + 1);
    EXPECT_EQ(hlfake::timers[handle], 250u);
    EXPECT_EQ(Call(7, nullptr).rc, 0);
    EXPECT_EQ(hlfake::transportCreated, made + 1);   // once
}

TEST_F(ThreadEnd, EmulatorGoneWhileThereWasNoWindowIsSearchedAgain) {
    SecondCallerWaitsAndFirstEnds();
    hlfake::RemoveEmulator();   // its close message found no window
    EXPECT_EQ(Call(7, nullptr).rc, 9);
    EXPECT_FALSE(hl::emulator.found);
}

}  // namespace
