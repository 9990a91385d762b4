// Host notification, the close and key intercepts and Pause.
#include "intercepts.h"
#include "session_parms.h"
#include "watch_fixture.h"

namespace {

using hl::ScbField;
using watchfix::Call;

class Notify : public watchfix::Watch {};

TEST_F(Notify, StartQueryStop) {
    // P sets mask 13 (1 + 4 + 8), O sets 2 and B sets both, 15. A blank session letter means the
    // connected one. The option letter must be upper case, and a refused start leaves the mask at
    // 0.
    struct Case {
        const char* data;
        int rc;
        int mask;
    } cases[] = {{"AP", 0, 13}, {"AO", 0, 2}, {"AB", 0, 15}, {" B", 0, 15},
                 {"Ap", 2, 0},  {"AX", 2, 0}, {"QP", 1, 0}};
    for (const Case& c : cases) {
        Set(ScbField::iNotifyMask, 0);
        // Update bits from before the start must be gone afterwards, or the first query would
        // report an old change.
        Set(ScbField::wHostUpdate, 7);
        std::string d = c.data;
        EXPECT_EQ(Call(23, d).rc, c.rc) << c.data;
        EXPECT_EQ(Get(ScbField::iNotifyMask), c.mask) << c.data;
        if (c.rc == 0) {
            EXPECT_EQ(Get(ScbField::wHostUpdate), 0) << c.data;
        }
    }
    // The masked update bits: 15 only when all four are there.
    struct Update {
        // The code depends on mask AND bits: 0 gives 0, 2 alone gives 21, 15 gives 23 and other
        // mixes give 22. So 13 with 0x02 gives 0, and 15 with 0x03 gives 22.
        int mask, bits, rc;
    } updates[] = {{15, 0x03, 22}, {15, 0x0F, 23}, {15, 0x02, 21}, {13, 0x02, 0},
                   {2, 0x0D, 0},   {13, 0x04, 22}, {15, 0, 0}};
    for (const Update& u : updates) {
        Set(ScbField::iNotifyMask, u.mask);
        Set(ScbField::wHostUpdate, u.bits);
        std::string d = "A";
        EXPECT_EQ(Call(24, d).rc, u.rc) << u.mask << " " << u.bits;
        // The query clears the whole word, including bits outside the mask.
        EXPECT_EQ(Get(ScbField::wHostUpdate), 0);
    }
    std::string d = "A";
    EXPECT_EQ(Call(25, d).rc, 0);
    EXPECT_EQ(Get(ScbField::iNotifyMask), 0);
    // After the stop there is nothing left to stop or to query, so both calls give 8.
    EXPECT_EQ(Call(25, d).rc, 8);
    EXPECT_EQ(Call(24, d).rc, 8);
}

TEST_F(Notify, CharacterSessionWithoutStart) {
    // Outside block mode the query has its own codes: 101 while no notification is started and 102
    // once it is. The second query also takes the update bit away.
    Set(ScbField::iBlockMode, 0);
    std::string d = "A";
    EXPECT_EQ(Call(24, d).rc, 101);
    Set(ScbField::iNotifyMask, 13);
    Set(ScbField::wHostUpdate, 1);
    EXPECT_EQ(Call(24, d).rc, 102);
    EXPECT_EQ(Get(ScbField::wHostUpdate), 0);
}

TEST_F(Notify, NoConnectionNoBlock) {
    context->bConnected = 0;
    std::string d = " P";
    EXPECT_EQ(Call(23, d).rc, 1);
    a->resize(100);   // a block too small to be used
    // Drops the view made in SetUp, so that the next call maps the block again and meets its new
    // size of 100 bytes.
    hl::UnmapAllBlocks();
    d = "AP";
    EXPECT_EQ(Call(23, d).rc, 9);
}

// Follows one intercept from start to stop. Query and stop give 8 before the start, and the start
// zeroes the four bytes after the session letter.
TEST_F(Notify, CloseIntercept) {
    std::string d = "A\x11\x22\x33\x44";
    EXPECT_EQ(Call(42, d).rc, 8);
    EXPECT_EQ(Call(43, d).rc, 8);
    EXPECT_EQ(Call(41, d).rc, 0);
    EXPECT_EQ(d, std::string("A\0\0\0\0", 5));
    EXPECT_EQ(Get(ScbField::iCloseIntercept), 1);
    EXPECT_EQ(Call(42, d).rc, 0);
    Set(ScbField::iSessionAlive, 0);
    EXPECT_EQ(Call(42, d).rc, 12);
    // The session is still marked as not alive here, so 26 in place of 12 shows that a close
    // request is reported first.
    Set(ScbField::iCloseRequested, 1);
    EXPECT_EQ(Call(42, d).rc, 26);
    EXPECT_EQ(Get(ScbField::iCloseRequested), 1);   // not cleared by a query
    EXPECT_EQ(Call(43, d).rc, 0);
    EXPECT_EQ(Get(ScbField::iCloseIntercept), 0);
    EXPECT_EQ(Get(ScbField::iCloseRequested), 0);
}

// A string shorter than the five bytes: only what its length word holds is
// cleared (ASan reports a write past a heap string of that length).
TEST_F(Notify, CloseInterceptClearsWithinTheLength) {
    // With length 1 there is nothing after the letter to clear; with 3 the two bytes behind it
    // become zero.
    for (uint16_t length : {1, 3}) {
        std::vector<uint8_t> d(length, 0x11);
        d[0] = 'A';
        EXPECT_EQ(Call(41, d.data(), length).rc, 0) << length;
        EXPECT_EQ(d, (length == 1 ? std::vector<uint8_t>{'A'}
                                  : std::vector<uint8_t>{'A', 0, 0})) << length;
        EXPECT_EQ(Call(43, d.data(), length).rc, 0) << length;
    }
}

class Keys : public watchfix::Watch {};

TEST_F(Keys, GetKeyUnderEachOption) {
    std::string g0(8, 'A');
    EXPECT_EQ(Call(51, g0).rc, 8);
    std::string d = "AL";
    EXPECT_EQ(Call(50, d).rc, 0);
    EXPECT_EQ(Get(ScbField::iKeyIntercept), 1);
    // Makes Get Key return 25 on an empty queue instead of waiting for a key.
    context->iWaitMode = hl::kWaitNone;
    // The eight-byte answer keeps the session letter, then has A for a character or M for a
    // mnemonic, then the key text, and zeros to the end. A key without a mnemonic gives 20 and
    // leaves zeros behind the letter.
    struct Case {
        int32_t key;
        std::string out;
        int rc;
    } cases[] = {
        {'x', std::string("AAx\0\0\0\0\0", 8), 0},
        {258, std::string("AM@3\0\0\0\0", 8), 0},         // PF3
        {281, std::string("AM@E\0\0\0\0", 8), 0},         // Enter
        {447, std::string("AM@A@<\0\0", 8), 0},          // group 1
        {400, std::string("A\0\0\0\0\0\0\0", 8), 20},     // no mnemonic
    };
    for (const Case& c : cases) {
        QueueKeys({c.key});
        // Filled with 0x7F so that a byte the call fails to clear shows up in the comparison.
        std::string g = "A\x7f\x7f\x7f\x7f\x7f\x7f\x7f";
        EXPECT_EQ(Call(51, g).rc, c.rc) << c.key;
        EXPECT_EQ(g, c.out) << c.key;
    }
    std::string g = "A1234567";
    EXPECT_EQ(Call(51, g).rc, 25);   // empty queue, NWAIT
    EXPECT_EQ(g, std::string("A\0\0\0\0\0\0\0", 8));

    // 'D': character keys are dropped, the AID key comes through.
    d = "AD";
    EXPECT_EQ(Call(50, d).rc, 0);
    QueueKeys({'a', 'b', 258});
    g = "A";
    g.resize(8);
    EXPECT_EQ(Call(51, g).rc, 0);
    EXPECT_EQ(g.substr(1, 3), "M@3");
    // Equal indexes mean an empty queue: the dropped characters were removed too, not just passed
    // over.
    EXPECT_EQ(View(a).KeyQueueHead(), View(a).KeyQueueTail());
}

TEST_F(Keys, QueueWrapsAndBadIndexesReadNothing) {
    hl::SessionBlockView v = View(a);
    // Starts at the last entry, so 'p' goes into 127 and 'q' into 0, and taking 'p' must bring the
    // head round to 0.
    v.Set(ScbField::iKeyQueueHead, 127);
    v.Set(ScbField::iKeyQueueTail, 127);
    QueueKeys({'p', 'q'});
    EXPECT_EQ(hl::PopKeyQueue(v), 'p');
    EXPECT_EQ(v.Get(ScbField::iKeyQueueHead), 0);
    EXPECT_EQ(v.KeyAt(127), 0);   // taken entries are zeroed
    EXPECT_EQ(hl::PopKeyQueue(v), 'q');
    EXPECT_EQ(hl::PopKeyQueue(v), 0);
    // Each pair has at least one index outside the queue. The result is 0, as for an empty queue,
    // and the head stays as it was.
    const int32_t bad[][2] = {{128, 0}, {-1, 3}, {5, 4000}, {0x7FFFFFFF, 1}};
    for (const auto& ht : bad) {
        v.Set(ScbField::iKeyQueueHead, ht[0]);
        v.Set(ScbField::iKeyQueueTail, ht[1]);
        EXPECT_EQ(hl::PopKeyQueue(v), 0);
        EXPECT_EQ(v.Get(ScbField::iKeyQueueHead), ht[0]);
    }
}

TEST_F(Keys, WaitingGetKeyTakesAKeyThatArrivesAndStopsOnTheHook) {
    std::string d = "AL";
    ASSERT_EQ(Call(50, d).rc, 0);
    int rounds = 0;
    // The key arrives during the third round, so the call has to look at the queue again after
    // pumping.
    hlfake::onPump = [&] {
        if (++rounds == 3) QueueKeys({'z'});
        return 0;
    };
    std::string g(8, 0);
    g[0] = 'A';
    EXPECT_EQ(Call(51, g).rc, 0);
    EXPECT_EQ(g[2], 'z');
    // This bit of the notice word must be clear once the call has returned.
    EXPECT_EQ(hl::sessionEntries[0].wKeyNotice & 0x8000, 0);
    hlfake::onPump = [] { return 1; };   // WM_QUIT waiting
    QueueKeys({'y'});
    EXPECT_EQ(Call(51, g).rc, 9);        // 'L': the key is dropped by the stop
}

TEST_F(Keys, OneOwnerPerSessionAndPostStatus) {
    std::string d = "AD";
    ASSERT_EQ(Call(50, d).rc, 0);
    // Switching the thread id makes the next calls come from a second caller, which needs its own
    // startup. It is refused with 1 for the session already intercepted, and gets 8 for status and
    // stop because it does not hold the intercept.
    hlfake::threadId = 0x999;
    uint8_t record[130];
    ASSERT_EQ(hl::StartupCall(0x0101, record), 0);
    EXPECT_EQ(Call(50, d).rc, 1);
    d = "AR";
    EXPECT_EQ(Call(52, d).rc, 8);
    EXPECT_EQ(Call(53, d).rc, 8);
    // Back to the first caller, whose intercept the other's attempts have left in place.
    hlfake::threadId = 0x1234;
    int beeps = 0;
    // A static pointer lets the capture-free beep hook count in the local variable.
    static int* counter;
    counter = &beeps;
    hl::platformStart.beep = [] { ++*counter; };
    struct Case {
        const char* data;
        int rc;
    } cases[] = {{"AR", 0}, {"AA", 0}, {"Ar", 2}, {"A?", 2}};
    for (const Case& c : cases) {
        std::string s = c.data;
        EXPECT_EQ(Call(52, s).rc, c.rc) << c.data;
    }
    // Exactly one of the four calls may beep; the two refused with 2 are lower case and an unknown
    // option.
    EXPECT_EQ(beeps, 1);
    d = "A";
    EXPECT_EQ(Call(53, d).rc, 0);
    EXPECT_EQ(Get(ScbField::iKeyIntercept), 0);
    EXPECT_EQ(hl::sessionEntries[0].bKeyIntercept, 0);
    d = "AL";
    // Once the owner has stopped, the caller refused earlier can start its own intercept.
    hlfake::threadId = 0x999;
    EXPECT_EQ(Call(50, d).rc, 0);
}

class Pause : public watchfix::Watch {};

TEST_F(Pause, LengthInHalfSeconds) {
    // Two half seconds make a second and an odd one is dropped, so 7 gives 3000 ms. Lengths below
    // 2 are raised to one second.
    struct Case {
        uint16_t length;
        uint32_t ms;
    } cases[] = {{0, 1000}, {1, 1000}, {2, 1000}, {7, 3000}, {20, 10000}};
    for (const Case& c : cases) {
        const uint32_t start = hlfake::tick;
        EXPECT_EQ(Call(18, nullptr, c.length).rc, 0);
        // The times come from the fake tick count, and the upper bound allows 50 ms for the last
        // polling step.
        EXPECT_GE(hlfake::tick - start, c.ms) << c.length;
        EXPECT_LT(hlfake::tick - start, c.ms + 50) << c.length;
    }
}

TEST_F(Pause, InterruptibleEndsOnAnUpdateOnly) {
    context->dwParmFlags |= hl::kParmIPAUSE;
    Set(ScbField::iNotifyMask, 2);
    // 0x0D AND mask 2 is 0, so the pause runs its full 4 half seconds, 2000 ms.
    Set(ScbField::wHostUpdate, 0x0D);   // not in the mask: no end
    uint32_t start = hlfake::tick;
    EXPECT_EQ(Call(18, nullptr, 4).rc, 0);
    EXPECT_GE(hlfake::tick - start, 2000u);
    hlfake::onPump = [&] {
        if (hlfake::tick >= start + 500) Set(ScbField::wHostUpdate, 0x02);
        return 0;
    };
    // The hook holds start by reference, so it must be set again before the call: the update then
    // comes 500 ms into this pause and ends it with 26, long before its 10 seconds.
    start = hlfake::tick;
    EXPECT_EQ(Call(18, nullptr, 20).rc, 26);
    EXPECT_LT(hlfake::tick - start, 1000u);
    EXPECT_EQ(Get(ScbField::wHostUpdate), 2);   // left for the query
    Set(ScbField::wHostUpdate, 0);
    hlfake::onPump = [] { return 1; };
    EXPECT_EQ(Call(18, nullptr, 20).rc, 9);
}

TEST_F(Pause, FastClockShortensTheWait) {
    // The wait clock runs ten times as fast as the tick count, so 10,000 ms of waiting take about
    // 1000 ticks.
    hl::platformStart.clockScale = 10;
    const uint32_t start = hlfake::tick;
    EXPECT_EQ(Call(18, nullptr, 20).rc, 0);   // 10 s of the wait clock
    EXPECT_LT(hlfake::tick - start, 1100u);
}

}  // namespace
