// WinHLLAPIAsync: starting, polling by timer ticks, completion messages
// and cancelling.
#include "file_transfer.h"
#include "handlers.h"
#include "session_parms.h"
#include "watch_fixture.h"

namespace {

using hl::ScbField;

// Starts requests with HllAsyncCall and then plays the timer itself by calling AsyncTimerTick, so
// each poll happens at a known point. Between ticks a test changes fields of the session block and
// looks at the messages posted to kCaller. In kAsync messages lParam holds the return code in its
// high word and the function number in its low word. A request's handle is also its key in
// hlfake::timers, so a missing key shows that the polling has ended.
constexpr hl::WindowHandle kCaller = 0x4242;

struct Started {
    uint32_t handle;
    uint16_t rc;
};

// The text is a by-value copy that dies on return, so later ticks run after the caller's buffer
// has gone. The 0xEEEE preset tells a return code of 0 from one that was not written.
Started StartAsync(uint16_t function, std::string data) {
    uint16_t length = static_cast<uint16_t>(data.size()), rc = 0xEEEE;
    uint32_t h = hl::HllAsyncCall(kCaller, &function,
                                  reinterpret_cast<uint8_t*>(&data[0]), &length, &rc);
    return {h, rc};
}

class Async : public watchfix::Watch {
protected:
    void SetUp() override {
        Watch::SetUp();
        hl::CreateTransportWindow();
        hl::emulator.messages.async = hlfake::kAsync;
        hl::emulator.messages.asyncTransfer = hlfake::kAsyncTransfer;
        // Cleared last, so that messages left by the set-up do not count in Done.
        hlfake::posted.clear();
    }
    void Tick(uint32_t handle, int times = 1) {
        for (int i = 0; i < times; ++i) hl::AsyncTimerTick(handle);
    }
    std::vector<hlfake::Message> Done() const { return PostedOf(hlfake::kAsync); }
};

TEST_F(Async, HostNotifyPostsEachUpdateAndKeepsItsHandle) {
    Started s = StartAsync(23, "AB");
    ASSERT_EQ(s.rc, 0);
    ASSERT_NE(s.handle, 0u);
    EXPECT_EQ(hlfake::timers[s.handle], 250u);
    // An equal request gets the existing handle and no second timer.
    EXPECT_EQ(StartAsync(23, "AB").handle, s.handle);   // the same request again
    EXPECT_EQ(hlfake::timers.size(), 1u);
    Tick(s.handle, 3);
    EXPECT_TRUE(Done().empty());
    struct Case {
        int bits, rc;
    } cases[] = {{0x03, 22}, {0x0F, 23}, {0x02, 21}, {0x01, 22}};
    // One handle serves all the cases because a notify stays active after posting. Each tick
    // consumes the update bits and leaves 0. Bit 0x01 decides over 0x02: 0x03 and 0x01 both give
    // 22, 0x02 alone gives 21.
    for (const Case& c : cases) {
        hlfake::posted.clear();
        Set(ScbField::wHostUpdate, c.bits);
        Tick(s.handle);
        ASSERT_EQ(Done().size(), 1u);
        EXPECT_EQ(Done()[0].window, kCaller);
        EXPECT_EQ(Done()[0].wParam, s.handle);
        EXPECT_EQ(Done()[0].lParam, (c.rc << 16) | 23);
        EXPECT_EQ(Get(ScbField::wHostUpdate), 0);
    }
    // data[1] 'A' takes the option letter from data[6].
    Started o = StartAsync(23, "AA    O");
    EXPECT_EQ(o.rc, 0);
    EXPECT_EQ(Get(ScbField::iNotifyMask), 2);
    // An option letter that is not known is refused with 2.
    EXPECT_EQ(StartAsync(23, "AX").rc, 2);
    // The synchronous stop ends the request.
    std::string d = "A";
    EXPECT_EQ(watchfix::Call(25, d).rc, 0);
    EXPECT_EQ(hlfake::timers.count(s.handle), 0u);
    EXPECT_EQ(hl::HllCancelAsyncRequest(s.handle, 23), 0xF000);
}

TEST_F(Async, WaitModes) {
    context->iWaitMode = hl::kWaitNone;
    Set(ScbField::iKeybLocked, 5);
    // Without waiting the answer comes from the call itself: no handle, and the lock value 5 as
    // the return code.
    Started s = StartAsync(4, "");
    EXPECT_EQ(s.handle, 0u);
    EXPECT_EQ(s.rc, 5);
    context->iWaitMode = hl::kWaitTimed;
    s = StartAsync(4, "");
    ASSERT_NE(s.handle, 0u);
    // The timed wait gives up on its 240th tick, reporting the lock value it still sees.
    Tick(s.handle, 239);
    EXPECT_TRUE(Done().empty());
    Tick(s.handle);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].lParam, (5 << 16) | 4);
    EXPECT_EQ(hlfake::timers.count(s.handle), 0u);
    hlfake::posted.clear();
    context->iWaitMode = hl::kWaitLong;
    s = StartAsync(4, "");
    // 500 ticks are more than twice the timed limit, so only the unlock below can end this wait;
    // its return code 0 leaves lParam as plain 4.
    Tick(s.handle, 500);
    EXPECT_TRUE(Done().empty());
    Set(ScbField::iKeybLocked, 0);
    Tick(s.handle);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].lParam, 4);
    context->bConnected = 0;
    EXPECT_EQ(StartAsync(4, "").rc, 1);
    // Connected again, so that 301 comes from function 7 having no asynchronous form and not from
    // the connection check.
    context->bConnected = 1;
    EXPECT_EQ(StartAsync(7, "").rc, 301);
}

TEST_F(Async, KeyInterceptOneNoticePerBurst) {
    Started s = StartAsync(50, "AL");
    ASSERT_EQ(s.rc, 0);
    QueueKeys({'a', 'b', 'c'});
    // Three keys and five ticks give one message. Function 51 arms the notice again, so the next
    // tick posts the second.
    Tick(s.handle, 5);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].lParam, 50);
    std::string g(8, 0);
    g[0] = 'A';
    EXPECT_EQ(watchfix::Call(51, g).rc, 0);
    Tick(s.handle);
    EXPECT_EQ(Done().size(), 2u);
    // Another caller cannot take it.
    hlfake::threadId = 0x777;
    // The second thread needs its own context first; without one the start would answer 0xF003
    // instead of 1.
    uint8_t record[130];
    ASSERT_EQ(hl::StartupCall(0x0101, record), 0);
    Started other = StartAsync(50, "AD");
    EXPECT_EQ(other.handle, 0u);
    EXPECT_EQ(other.rc, 1);
    // Cancelling ends the polling only.
    EXPECT_EQ(hl::HllCancelAsyncRequest(s.handle, 50), 0);
    EXPECT_EQ(Get(ScbField::iKeyIntercept), 1);
}

TEST_F(Async, CloseInterceptCompletesOnce) {
    Started s = StartAsync(41, "A");
    ASSERT_NE(s.handle, 0u);
    EXPECT_EQ(hlfake::timers[s.handle], 500u);
    EXPECT_EQ(Get(ScbField::iCloseIntercept), 1);
    Tick(s.handle, 2);
    EXPECT_TRUE(Done().empty());
    Set(ScbField::iCloseRequested, 1);
    // The second tick posts nothing: unlike a host notify, this request is finished by its first
    // message.
    Tick(s.handle, 2);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].lParam, (26 << 16) | 41);
}

TEST_F(Async, CancelCodes) {
    Started s = StartAsync(23, "AP");
    ASSERT_NE(s.handle, 0u);
    struct Case {
        uint32_t handle;
        uint16_t function;
        uint16_t rc;
    } cases[] = {{0, 23, 0xF001}, {51, 23, 0xF001}, {s.handle, 50, 0xF001},
                 {s.handle + 1, 23, 0xF000}, {s.handle, 23, 0}, {s.handle, 23, 0xF000}};
    for (const Case& c : cases)
        EXPECT_EQ(hl::HllCancelAsyncRequest(c.handle, c.function), c.rc) << c.handle;
    hlfake::threadId = 0x555;   // no context
    EXPECT_EQ(hl::HllCancelAsyncRequest(s.handle, 23), 0xF001);
    EXPECT_EQ(StartAsync(23, "AP").rc, 0xF003);
}

TEST_F(Async, FiftySlotsAndHandlesStay) {
    std::vector<uint32_t> handles;
    for (int i = 0; i < 50; ++i) {
        Set(ScbField::iKeybLocked, 1);
        hl::HLLAsyncRequest wait = {};
        wait.wFunction = 4;
        wait.lpContext = context;
        // Allocated directly, so that fifty equal requests each take a slot instead of sharing one
        // handle.
        hl::HLLAsyncRequest* r = hl::AllocAsyncRequest(wait);
        ASSERT_NE(r, nullptr);
        handles.push_back(r->idTimer);
    }
    EXPECT_EQ(handles.front(), 1u);
    EXPECT_EQ(handles.back(), 50u);
    EXPECT_EQ(StartAsync(23, "AP").rc, 9);
    // Freeing slot 17 moves no other request, and the next start reuses the number.
    EXPECT_EQ(hl::HllCancelAsyncRequest(17, 4), 0);
    Started s = StartAsync(23, "AP");
    EXPECT_EQ(s.handle, 17u);
    // A tick of a handle outside 1-50 touches nothing.
    hl::AsyncTimerTick(0);
    hl::AsyncTimerTick(51);
    hl::CancelContextRequests(context);
    // A wFunction of 0 marks a free slot.
    for (const auto& r : hl::asyncRequests) EXPECT_EQ(r.wFunction, 0);
}

TEST_F(Async, RequestsFollowTheSessionNotTheView) {
    Started s = StartAsync(41, "A");
    ASSERT_NE(s.handle, 0u);
    // The session closes and its view goes; the block comes back mapped
    // anew (another address) with the request still found.
    hl::UnmapAllBlocks();
    ASSERT_TRUE(hl::FindEmulator());
    Set(ScbField::iCloseRequested, 1);
    Tick(s.handle);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].lParam, (26 << 16) | 41);
    // Without the block, a pending notify reports 9 at every tick.
    Started n = StartAsync(23, "AO");
    hlfake::mappings.erase(std::string(hl::settings.systemName) + "-Session-0");
    // Both steps are needed: the erased mapping stops a new view, and this drops the one already
    // open.
    hl::UnmapAllBlocks();
    hlfake::posted.clear();
    Tick(n.handle, 2);
    ASSERT_EQ(Done().size(), 2u);
    EXPECT_EQ(Done()[1].lParam, (9 << 16) | 23);
}

TEST_F(Async, TransferCompletion) {
    Started s = StartAsync(90, "f a:x");
    ASSERT_EQ(s.rc, 0);
    ASSERT_NE(s.handle, 0u);
    // -1 marks a transfer still running; a tick completes the request once the field holds
    // something else.
    EXPECT_EQ(Get(ScbField::iXferResult), -1);
    // One transfer per function may be pending: a second 90 is refused while a 91 starts.
    EXPECT_EQ(StartAsync(90, "f a:x").rc, 0xF000);
    EXPECT_EQ(StartAsync(91, "f a:x").rc, 0);   // another function
    EXPECT_EQ(StartAsync(90, "f").rc, 9);
    Tick(s.handle, 3);
    EXPECT_TRUE(PostedOf(hlfake::kAsyncTransfer).empty());
    // Only the low word is reported: 0x20007 arrives as lParam 7. The session letter travels in
    // wParam, here 0x4101.
    Set(ScbField::iXferResult, 0x20007);
    Tick(s.handle);
    auto done = PostedOf(hlfake::kAsyncTransfer);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, ('A' << 8) | 1u);
    EXPECT_EQ(done[0].lParam, 7);
    EXPECT_EQ(hlfake::timers.count(s.handle), 0u);
}

}  // namespace
