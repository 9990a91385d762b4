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

void AdvanceLine(int32_t lines) {
    printLine = printLine > INT_MAX - lines ? INT_MAX : printLine + lines;
}

}  // namespace

void BeginScsOutput() {
    outputCount = 0;
}

void FlushScsOutput() {
    if (outputCount > 0) {
        WritePrintJob(currentJob, decodedText, outputCount);
    }
    outputCount = 0;
}

void ScsPut(uint8_t byte) {
    if (outputCount >= kDecodedTextSize) FlushScsOutput();
    decodedText[outputCount++] = byte;
}

void ScsPutRun(uint8_t byte, int32_t count) {
    while (count > 0) {
        if (outputCount >= kDecodedTextSize) FlushScsOutput();
        int32_t room = kDecodedTextSize - outputCount;
        int32_t n = count < room ? count : room;
        std::memset(decodedText + outputCount, byte, static_cast<size_t>(n));
        outputCount += n;
        count -= n;
    }
}

int ScsCarriageReturn() {
    ScsPut(kCr);
    ScsPutRun(kBlank, scsFormat.leftMargin);
    printColumn = scsFormat.leftMargin;
    return 1 + (scsFormat.leftMargin > 0 ? scsFormat.leftMargin : 0);
}

int ScsFormFeed() {
    ScsPut(kFf);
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

namespace {

inline uint8_t GraphicByte(uint8_t code, const uint8_t* table, bool upper) {
    uint8_t out = table != nullptr ? table[code] : code;
    if (upper && out >= 'a' && out <= 'z')
        out = static_cast<uint8_t>(out - 'a' + 'A');
    return out == 0 ? kBlank : out;
}

}  // namespace

void ScsPrintGraphic(uint8_t code, bool translate) {
    ScsPrintGraphics(&code, 1, translate);
}

// Each byte as one graphic: a new line first when the column has reached
// the MPP.  The bytes between two such new lines go into the buffer in
// one stretch.
void ScsPrintGraphics(const uint8_t* codes, int count, bool translate) {
    const uint8_t* table =
        translate && xlatTable != nullptr ? xlatTable + 256 : nullptr;
    const bool upper = profile.lu1UpperCase != 0;
    while (count > 0) {
        const int32_t mpp = scsFormat.maxPresentationPosition;
        if (printColumn >= mpp) ScsNewLine();
        // At least one byte, even when the margin lies at the MPP.
        int32_t take = printColumn < mpp ? mpp - printColumn : 1;
        if (take > count) take = count;
        if (outputCount >= kDecodedTextSize) FlushScsOutput();
        const int32_t room = kDecodedTextSize - outputCount;
        if (take > room) take = room;
        uint8_t* out = decodedText + outputCount;
        for (int32_t k = 0; k < take; ++k)
            out[k] = GraphicByte(codes[k], table, upper);
        outputCount += take;
        printColumn += take;
        codes += take;
        count -= take;
    }
}

}  // namespace lx
