// SCS format state and the format controls: tabs, channel skips,
// backspace, and the horizontal and vertical format sequences.
#include <cstring>

#include "lx_session.h"
#include "scs_internal.h"

namespace lx {

const int32_t VcsChannelLines[13] = {
    0,                                   // no channel 0
    0, 4, 9, 14, 19, 24, 29, 34, 39, 44, 49, 54};

ScsFormat scsFormat;

namespace {

constexpr uint8_t kLf = 0x0A, kBlank = 0x20;

// The first stop after `after` and before `limit`, looked for only inside
// the table; -1 when there is none.
int32_t NextStop(const uint8_t* stops, int32_t after, int32_t limit) {
    if (limit > kScsTabStops) limit = kScsTabStops;
    if (limit <= 0 || after >= limit - 1) return -1;
    const int32_t from = after < 0 ? 0 : after + 1;
    const void* at = std::memchr(stops + from, 1,
                                 static_cast<size_t>(limit - from));
    return at ? static_cast<int32_t>(static_cast<const uint8_t*>(at) - stops)
              : -1;
}

}  // namespace

void ResetScsFormat() {
    printColumn = 0;
    printLine = 0;
    scsFormat.leftMargin = 0;
    scsFormat.rightMargin = 0;
    scsFormat.maxPresentationPosition = profile.columnsPerLine;
    std::memset(scsFormat.horizontalTabs, 0, sizeof scsFormat.horizontalTabs);
    scsFormat.topMargin = 0;
    scsFormat.bottomMargin = 0;
    scsFormat.maxPageLength = 1;
    std::memset(scsFormat.verticalTabs, 0, sizeof scsFormat.verticalTabs);
}

// HT: blanks up to the next stop before the MPP, or one blank.
void ScsHorizontalTab() {
    const int32_t mpp = scsFormat.maxPresentationPosition;
    if (printColumn >= mpp) {
        ScsNewLine();
        return;
    }
    const int32_t stop =
        NextStop(scsFormat.horizontalTabs, printColumn, mpp);
    if (stop >= 0) {
        ScsPutRun(kBlank, stop - printColumn);
        printColumn = stop;
        return;
    }
    ScsPutRun(kBlank, 1);
    ++printColumn;
}

// VT: line feeds down to the next stop before the MPL, or one line feed.
void ScsVerticalTab() {
    const int32_t mpl = scsFormat.maxPageLength;
    const int32_t stop = NextStop(scsFormat.verticalTabs, printLine, mpl);
    if (stop >= 0) {
        ScsPutRun(kLf, stop - printLine);
        printLine = stop;
        return;
    }
    ScsLineFeed();
}

// VCS: skip to the line of the channel, on a new page when the current
// line is at or past it.
void ScsVerticalChannel(uint8_t channelByte) {
    const int channel = channelByte & 0x0F;
    if (channel < 1 || channel > 12) return;
    const int32_t target = VcsChannelLines[channel];
    if (printLine >= target) {
        ScsFormFeed();
        printLine = 0;
    }
    ScsPutRun(kLf, target - printLine);
    printLine = target;
}

// BS: the next character lands one position further left.
void ScsBackspace() {
    if (printColumn <= scsFormat.leftMargin) return;
    --printColumn;
    ScsPut(0x0D);
    ScsPutRun(kBlank, printColumn);
}

void ScsSetHorizontalFormat(const uint8_t* p, int count) {
    const int32_t columns = profile.columnsPerLine;
    std::memset(scsFormat.horizontalTabs, 0, sizeof scsFormat.horizontalTabs);
    int32_t mpp = columns, left = 1, right = columns;
    if (count > 0) mpp = p[0] != 0 ? p[0] : columns;
    if (count > 1) left = (p[1] == 0 || p[1] > mpp) ? 1 : p[1];
    if (count > 2) right = p[2];
    for (int i = 3; i < count; ++i)
        if (p[i] != 0) scsFormat.horizontalTabs[p[i] - 1] = 1;
    scsFormat.maxPresentationPosition = mpp;
    scsFormat.leftMargin = left - 1;
    scsFormat.rightMargin = right - 1;
}

void ScsSetVerticalFormat(const uint8_t* p, int count) {
    std::memset(scsFormat.verticalTabs, 0, sizeof scsFormat.verticalTabs);
    int32_t mpl = 1, top = 1, bottom = 1;
    if (count > 0) mpl = p[0] != 0 ? p[0] : 1;
    if (count > 1) {
        top = (p[1] == 0 || p[1] > mpl) ? 1 : p[1];
        if (printLine == 0 && top > 1) printLine = top - 1;
    }
    if (count > 2)
        bottom = (p[2] == 0 || p[2] < top || p[2] > mpl) ? mpl : p[2];
    for (int i = 3; i < count; ++i)
        if (p[i] != 0) scsFormat.verticalTabs[p[i] - 1] = 1;
    scsFormat.maxPageLength = mpl;
    scsFormat.topMargin = top - 1;
    scsFormat.bottomMargin = bottom - 1;
}

}  // namespace lx
