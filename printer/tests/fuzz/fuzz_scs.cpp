// Fuzz target of the SCS decoder: a few records in a row with options
// taken from the first input bytes.
//
// Input: byte 0 option bits (double spaced, upper case, suppress initial
// FF, discard transparent, ignore VCS, transparent is ASCII, two bits of
// Honor Format), byte 1 "Columns Per Line" / 4 as a signed byte, then
// records, each a control byte (bit 0 end the job before it, bit 1
// cancel it, bit 2 a page init string on a file) and a two-byte length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lx_platform.h"
#include "lx_session.h"
#include "scs.h"
#include "telnet.h"

namespace {

uint8_t* decoded = nullptr;
uint8_t table[512];

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (decoded == nullptr) {
        // Exactly the buffer size, so that any overrun is caught.
        decoded = new uint8_t[lx::kDecodedTextSize];
        for (int i = 0; i < 512; ++i)
            table[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    }
    if (size < 2) return 0;
    lx::SetSessionDefaults("C:\\PRINT.TXT", "USEnglish");
    lx::decodedText = decoded;
    lx::xlatTable = table;
    lx::currentJob = nullptr;
    lx::activeLuType = 0;
    lx::cancelJob = false;
    lx::ResetDecoderState();

    const uint8_t options = data[0];
    lx::ProfileSettings& p = lx::profile;
    p.lu1DoubleSpaced = options & 1;
    p.lu1UpperCase = (options >> 1) & 1;
    p.lu1SuppressInitialFF = (options >> 2) & 1;
    p.lu1DiscardTransparent = (options >> 3) & 1;
    p.lu1IgnoreVcs = (options >> 4) & 1;
    p.lu1TransparentIsAscii = (options >> 5) & 1;
    static const int32_t kHonor[4] = {308, 309, 310, 310};
    p.lu1HonorFormat = kHonor[options >> 6];
    p.columnsPerLine = static_cast<int8_t>(data[1]) * 4;

    size_t at = 2;
    lx::PrinterSession* session = lx::GetPrinterSession(0);
    while (at + 3 <= size) {
        const uint8_t control = data[at];
        size_t length = data[at + 1] | (static_cast<size_t>(data[at + 2]) << 8);
        at += 3;
        if (length > size - at) length = size - at;
        if (control & 1) lx::EndPrintJob();
        lx::cancelJob = (control & 2) != 0;
        if (control & 4) {
            p.destination = 4;
            lx::CopyField(p.pageInitString, "\\x1b(s12H^L");
        } else {
            p.destination = 0;
            p.pageInitString[0] = '\0';
        }
        // A copy of exactly the record, so that reading past it is caught.
        uint8_t* record = new uint8_t[length > 0 ? length : 1];
        for (size_t i = 0; i < length; ++i) record[i] = data[at + i];
        lx::ProcessScsStream(record, static_cast<int>(length), session);
        delete[] record;
        at += length;
        Check(lx::printColumn >= 0 && lx::printLine >= 0);
    }
    return 0;
}
