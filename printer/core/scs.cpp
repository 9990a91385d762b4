// The SCS (LU1) decoder: one record of SNA character string into the
// CR, LF, FF, blank and ESC bytes of the open print job.
#include "scs.h"

#include "lx_ids.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "scs_internal.h"
#include "telnet.h"

namespace lx {

namespace {

enum ScsCode : uint8_t {
    kVcs = 0x04, kHt = 0x05, kGe = 0x08, kVt = 0x0B, kFf = 0x0C, kCr = 0x0D,
    kNl = 0x15, kBs = 0x16, kIrs = 0x1E, kLf = 0x25, kEsc = 0x27,
    kSa = 0x28, kControlSequence = 0x2B, kBel = 0x2F, kPp = 0x34, kTrn = 0x35
};
enum ControlSubCode : uint8_t { kShf = 0xC1, kSvf = 0xC2, kSld = 0xC6 };

constexpr int32_t kHonorFormatKeep = 310;
constexpr uint8_t kSubstitute = 0x60;   // codes below 0x40 print as this
constexpr uint8_t kAsciiEsc = 0x1B;

// The state that "LU1 Honor Format" 310 carries starts from the reset
// values too.
bool formatStarted = false;

// Decode the record; returns when it is done or an operand is cut off.
void DecodeScsRecord(const uint8_t* data, int length) {
    int i = 0;
    while (i < length) {
        const uint8_t code = data[i++];
        if (code >= 0x40) {
            // the text up to the next control, in one go
            int end = i;
            while (end < length && data[end] >= 0x40) ++end;
            ScsPrintGraphics(data + i - 1, end - i + 1, true);
            i = end;
            continue;
        }
        switch (code) {
        case kVcs:
            if (i >= length) return;
            if (!profile.lu1IgnoreVcs) ScsVerticalChannel(data[i]);
            ++i;
            break;
        case kHt:
            ScsHorizontalTab();
            break;
        case kGe: {
            if (i >= length) return;
            const uint8_t g = data[i++];
            ScsPrintGraphic(g < 0x40 ? kSubstitute : g, true);
            break;
        }
        case kVt:
            ScsVerticalTab();
            break;
        case kFf:
            ScsCarriageReturn();
            ScsFormFeed();
            break;
        case kCr:
            ScsCarriageReturn();
            break;
        case 0x14: case 0x24:
            break;
        case kSa: case kPp:
            // Set Attribute and Presentation Position: their two operand
            // bytes have no effect on the output.
            if (length - i < 2) return;
            i += 2;
            break;
        case kNl: case kIrs:
            ScsNewLine();
            break;
        case kBs:
            ScsBackspace();
            break;
        case kLf:
            ScsLineFeed();
            break;
        case kEsc:
            ScsPut(kAsciiEsc);
            break;
        case kControlSequence: {
            if (i >= length) return;
            const uint8_t sub = data[i++];
            if (sub != kShf && sub != kSvf && sub != kSld) break;
            if (i >= length) return;
            const int count = data[i++];
            const int wanted = count > 0 ? count - 1 : 0;
            const int present = wanted < length - i ? wanted : length - i;
            if (sub == kShf) ScsSetHorizontalFormat(data + i, present);
            if (sub == kSvf) ScsSetVerticalFormat(data + i, present);
            i += present;   // SLD: the density has no effect
            break;
        }
        case kBel:
            WarningBeep();
            break;
        case kTrn: {
            if (i >= length) return;
            const int count = data[i++];
            const int present = count < length - i ? count : length - i;
            if (!profile.lu1DiscardTransparent)
                ScsPrintGraphics(data + i, present,
                                 !profile.lu1TransparentIsAscii);
            i += present;
            break;
        }
        default:
            ScsPrintGraphic(kSubstitute, true);
            break;
        }
    }
}

}  // namespace

void ProcessScsStream(const uint8_t* data, int length,
                      PrinterSession* session) {
    (void)session;
    if (cancelJob) return;
    activeLuType = 1;
    ShowStatus(IDS_PRINTING);
    if (HostPrintJob(1) == nullptr) {
        // The job's output failed: its records are answered so.
        scsDecodeError = 1;
        scsDecodeErrorCode = kJobFailedCode;
        return;
    }
    if (!formatStarted || profile.lu1HonorFormat != kHonorFormatKeep)
        ResetScsFormat();
    formatStarted = true;
    // The LU3 formatter shares the position; a negative one means nothing.
    if (printColumn < 0) printColumn = 0;
    if (printLine < 0) printLine = 0;
    if (decodedText == nullptr) return;
    BeginScsOutput();
    if (data != nullptr && length > 0) DecodeScsRecord(data, length);
    FlushScsOutput();
    if (jobFailed) {
        scsDecodeError = 1;
        scsDecodeErrorCode = kJobFailedCode;
    }
}

void ResetScsState() {
    formatStarted = false;
    ResetScsFormat();
}

}  // namespace lx
