// Random host bytes through the receive path, in random read sizes.
//
// Input: byte 0 chooses the start (bit 0 trace, bit 1 dumps, bit 2 TN3270E
// already agreed, bit 3 plain TN3270 already agreed, bits 4-6 how often the
// rest is fed again, bit 7 an LU name); byte 1 seeds the read sizes and
// picks "Max Winsock Receive Size"; the rest is what the host sends.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ds3270.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "scs.h"
#include "telnet.h"

namespace {

uint8_t decoded[lx::kDecodedTextSize];
uint8_t table[512];

uint32_t NextRandom(uint32_t* state) {
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

void StartSession(uint8_t control, uint8_t seed) {
    lx::PrinterSession* s = lx::GetPrinterSession(0);
    if (lx::currentJob) lx::EndPrintJob();
    lx::FreeSavedQuery(s);
    lx::SetSessionDefaults("PRINT", "USEnglish");
    for (int i = 0; i < 256; ++i) table[i] = table[256 + i] = static_cast<uint8_t>(i);
    lx::decodedText = decoded;
    lx::xlatTable = table;
    lx::activeLuType = 0;
    lx::cancelJob = false;
    lx::ResetDecoderState();

    lx::traceOn = control & 0x01;
    lx::dumpOn = control & 0x02;
    if (control & 0x80) lx::CopyField(s->luName, "PRT0001");
    static const int32_t kSizes[4] = {4096, 20000, 512, 7};
    lx::SetMaxReceive(kSizes[seed & 3]);

    lx::TelnetBlock* b = lx::GetTelnetBlock(0);
    lx::ResetTelnetBlock(b);
    if (control & 0x04) {
        b->myOptions[40 / 8] |= 1 << (40 % 8);
        for (int f = 0; f < 5; ++f) b->functionFlags[f] = 1;
        s->tn3270Mode = b->modeFlag = 1;
    }
    if (control & 0x08) {
        b->myOptions[0] |= 0x01;      // BINARY
        b->myOptions[3] |= 0x03;      // TERMINAL TYPE, END OF RECORD
        b->hostOptions[0] |= 0x01;
        b->hostOptions[3] |= 0x02;
        s->tn3270Mode = b->modeFlag = 1;
    }
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t control = data[0];
    StartSession(control, data[1]);
    uint32_t random = 0x9E3779B9u ^ (static_cast<uint32_t>(data[1]) << 8);
    const uint8_t* host = data + 2;
    const size_t hostSize = size - 2;
    const int rounds = 1 + ((control >> 4) & 7);

    lx::PrinterSession* s = lx::GetPrinterSession(0);
    lx::TelnetBlock* b = lx::GetTelnetBlock(0);
    Check(lx::EnsureReceiveBuffer(b));
    for (int round = 0; round < rounds; ++round) {
        size_t at = 0;
        while (at < hostSize) {
            const uint32_t r = NextRandom(&random);
            size_t n = (r & 1) ? 1 + (r >> 1) % 16 : 1 + (r >> 1) % 8192;
            if (n > hostSize - at) n = hostSize - at;
            // The platform's receive: where and how much ReceiveSpace says.
            int room = 0;
            uint8_t* into = lx::ReceiveSpace(b, &room);
            Check(into != nullptr && room > 0);
            Check(into >= b->receiveBuffer &&
                  into + room <= b->receiveBuffer + b->receiveSize);
            if (n > static_cast<size_t>(room)) n = static_cast<size_t>(room);
            std::memcpy(into, host + at, n);
            lx::SetInReceive(s, 1);
            lx::ReceiveDone(0, b, static_cast<int>(n));
            lx::SetInReceive(s, 0);
            at += n;
        }
    }
    Check(b->queueLength == 0);
    Check(b->sbCount >= 0 && b->sbCount <= lx::kSbBufferSize);
    return 0;
}
