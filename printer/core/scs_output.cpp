// The SCS decoder's output: bytes assembled in decodedText and written
// into the open job, the line and page controls and graphic characters.
#include <climits>
#include <cstring>

#include "lx_platform.h"
#include "lx_session.h"
#include "scs_internal.h"

namespace lx {

namespace {

constexpr uint8_t kCr = 0x0D, kLf = 0x0A, kFf = 0x0C, kBlank = 0x20;

int32_t outputCount = 0;
// Everything in decodedText so far is CR or blank.
bool onlyCrAndBlanks = true;
// The job the decoder opened that has not been written to yet and whose
// first FF the platform drops; none once anything went into it.
PrintJob* unwrittenJob = nullptr;

void AdvanceLine(int32_t lines) {
    printLine = printLine > INT_MAX - lines ? INT_MAX : printLine + lines;
}

}  // namespace

void NoteScsJobOpened(PrintJob* job, bool dropsLeadingFF) {
    unwrittenJob = dropsLeadingFF ? job : nullptr;
}

void BeginScsOutput() {
    outputCount = 0;
    onlyCrAndBlanks = true;
}

void FlushScsOutput() {
    if (outputCount > 0) {
        WritePrintJob(currentJob, decodedText, outputCount);
        unwrittenJob = nullptr;
    }
    outputCount = 0;
    onlyCrAndBlanks = true;
}

void ScsPut(uint8_t byte) {
    if (outputCount >= kDecodedTextSize) FlushScsOutput();
    decodedText[outputCount++] = byte;
    if (byte != kCr && byte != kBlank) onlyCrAndBlanks = false;
}

void ScsPutRun(uint8_t byte, int32_t count) {
    while (count > 0) {
        if (outputCount >= kDecodedTextSize) FlushScsOutput();
        int32_t room = kDecodedTextSize - outputCount;
        int32_t n = count < room ? count : room;
        std::memset(decodedText + outputCount, byte, static_cast<size_t>(n));
        outputCount += n;
        count -= n;
        if (byte != kCr && byte != kBlank) onlyCrAndBlanks = false;
    }
}

// A job drops its first byte when that is an FF.  At the start of a job
// the CR and margin blanks of a form feed would hide the FF from that
// rule, so the FF goes into the job first and the CR and blanks, which
// set the column of the first line, follow it.
void ScsPutFormFeedByte() {
    if (currentJob != nullptr && currentJob == unwrittenJob &&
        outputCount > 0 && onlyCrAndBlanks) {
        static const uint8_t kFormFeed[1] = {kFf};
        WritePrintJob(currentJob, kFormFeed, 1);
        unwrittenJob = nullptr;
        return;
    }
    ScsPut(kFf);
}

int ScsCarriageReturn() {
    ScsPut(kCr);
    ScsPutRun(kBlank, scsFormat.leftMargin);
    printColumn = scsFormat.leftMargin;
    return 1 + (scsFormat.leftMargin > 0 ? scsFormat.leftMargin : 0);
}

int ScsFormFeed() {
    ScsPutFormFeedByte();
    printLine = 0;
    return 1;
}

int ScsLineFeed() {
    int n = profile.lu1DoubleSpaced ? 2 : 1;
    ScsPutRun(kLf, n);
    AdvanceLine(n);
    return n;
}

int ScsNewLine() {
    int pairs = profile.lu1DoubleSpaced ? 2 : 1;
    for (int i = 0; i < pairs; ++i) {
        ScsPut(kCr);
        ScsPut(kLf);
    }
    AdvanceLine(pairs);
    ScsPutRun(kBlank, scsFormat.leftMargin);
    printColumn = scsFormat.leftMargin;
    return 2 * pairs + (scsFormat.leftMargin > 0 ? scsFormat.leftMargin : 0);
}

void ScsPrintGraphic(uint8_t code, bool translate) {
    if (printColumn >= scsFormat.maxPresentationPosition) ScsNewLine();
    uint8_t out = code;
    if (translate && xlatTable != nullptr) out = xlatTable[256 + code];
    if (profile.lu1UpperCase && out >= 'a' && out <= 'z')
        out = static_cast<uint8_t>(out - 'a' + 'A');
    if (out == 0) out = kBlank;
    ScsPut(out);
    ++printColumn;
}

}  // namespace lx
