// The notices that wait while a box is open: order kept across the ring's
// growth while it has wrapped round, nothing dropped, and their texts.
#include <gtest/gtest.h>

#include "tester.h"

namespace {

using tester::Notice;

TEST(Notices, WaitInOrderWhileTheRingGrowsAndWraps) {
    tester::DropNotices();
    uint32_t pushed = 0, popped = 0;
    Notice n;
    for (; pushed < 10; ++pushed) ASSERT_TRUE(tester::PushNotice({tester::kNoticeAsync, pushed, 0}));
    for (; popped < 7; ++popped) {
        ASSERT_TRUE(tester::PopNotice(&n));
        EXPECT_EQ(n.wParam, popped);
    }
    // the ring has wrapped: grow it twice over
    for (; pushed < 1000; ++pushed) ASSERT_TRUE(tester::PushNotice({tester::kNoticeAsync, pushed, 0}));
    EXPECT_EQ(tester::WaitingNotices(), 993);
    for (; tester::PopNotice(&n); ++popped) EXPECT_EQ(n.wParam, popped);
    EXPECT_EQ(popped, 1000u);
    EXPECT_EQ(tester::WaitingNotices(), 0);
    tester::DropNotices();
}

TEST(Notices, Texts) {
    char text[tester::kNoticeTextSize];
    struct Case {
        Notice notice;
        const char* want;
    } cases[] = {
        {{tester::kNoticeSystemClose, 5, 6}, "XM_SYSTEMCLOSE Received"},
        {{tester::kNoticeAsync, 1, 0x00170017},
         "WinHLLAPIAsync Received. wParam 0001, lParam 00170017"},
        {{tester::kNoticeAsyncTransfer, 0x4101, 0xFFFFFFFF},
         "WinHLLAPIAsyncFileTransfer Received. wParam 4101, lParam FFFFFFFF"},
    };
    for (const Case& c : cases) EXPECT_STREQ(tester::NoticeText(c.notice, text), c.want);
}

}  // namespace
