// The notices that wait while a notice box is open: a ring that grows as
// they come, so that none is dropped, and the text each box shows.
#include <cstdio>
#include <cstdlib>

#include "tester.h"

namespace tester {

namespace {

Notice* ring = nullptr;
int ringSize = 0;
int first = 0;
int waiting = 0;

bool GrowRing() {
    if (ringSize > (1 << 24)) return false;
    int size = ringSize ? 2 * ringSize : 16;
    Notice* bigger = static_cast<Notice*>(std::malloc(sizeof(Notice) * size));
    if (!bigger) return false;
    for (int i = 0; i < waiting; ++i) bigger[i] = ring[(first + i) % ringSize];
    std::free(ring);
    ring = bigger;
    ringSize = size;
    first = 0;
    return true;
}

}  // namespace

bool PushNotice(const Notice& notice) {
    if (waiting == ringSize && !GrowRing()) return false;
    ring[(first + waiting) % ringSize] = notice;
    ++waiting;
    return true;
}

bool PopNotice(Notice* notice) {
    if (waiting == 0) return false;
    *notice = ring[first];
    first = (first + 1) % ringSize;
    --waiting;
    return true;
}

int WaitingNotices() { return waiting; }

void DropNotices() {
    std::free(ring);
    ring = nullptr;
    ringSize = first = waiting = 0;
}

const char* NoticeText(const Notice& notice, char* out) {
    if (notice.kind == kNoticeSystemClose) {
        std::snprintf(out, kNoticeTextSize, "XM_SYSTEMCLOSE Received");
        return out;
    }
    std::snprintf(out, kNoticeTextSize, "%s Received. wParam %4.4X, lParam %8.8lX",
                  notice.kind == kNoticeAsync ? "WinHLLAPIAsync" : "WinHLLAPIAsyncFileTransfer",
                  static_cast<unsigned>(notice.wParam),
                  static_cast<unsigned long>(notice.lParam));
    return out;
}

}  // namespace tester
