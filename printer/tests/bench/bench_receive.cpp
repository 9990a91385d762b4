// The receive path on a stream of large TN3270E SCS-DATA records: reads of
// "Max Winsock Receive Size" bytes, record assembly with IAC undoubling,
// the SCS decoder and the responses.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "lx_platform.h"
#include "lx_session.h"
#include "scs.h"
#include "telnet.h"

namespace {

uint8_t decoded[lx::kDecodedTextSize];
uint8_t table[512];

// Records of `dataSize` bytes of text lines, one 0xFF in every 64 bytes,
// each asking for a response.
std::vector<uint8_t> ScsStream(int records, int dataSize) {
    std::vector<uint8_t> wire;
    for (int r = 0; r < records; ++r) {
        // The five-byte TN3270E header: data type, request flag, response flag 2 (always respond)
        // and the record number, high byte first.
        std::vector<uint8_t> plain = {lx::kTypeScsData, 0, 2,
                                      static_cast<uint8_t>(r >> 8),
                                      static_cast<uint8_t>(r)};
        for (int i = 0; i < dataSize; ++i) {
            uint8_t c = static_cast<uint8_t>(0xC1 + i % 9);
            // NL is tested first, so where both patterns meet, as at i = 319, the byte is NL and
            // not 0xFF. A record of 4000 bytes thus holds 50 bytes of 0xFF, not 62.
            if (i % 80 == 79) c = 0x15;          // NL
            else if (i % 64 == 63) c = 0xFF;
            plain.push_back(c);
        }
        for (uint8_t c : plain) {
            wire.push_back(c);
            if (c == 0xFF) wire.push_back(0xFF);
        }
        // IAC EOR ends the record. It is added after the doubling loop, because a doubled IAC
        // would be read as data and the record would never end.
        wire.push_back(0xFF);
        wire.push_back(0xEF);
    }
    return wire;
}

void StartTn3270eSession() {
    lx::SetSessionDefaults("PRINT", "USEnglish");
    for (int i = 0; i < 256; ++i) table[i] = table[256 + i] = static_cast<uint8_t>(i);
    lx::decodedText = decoded;
    lx::xlatTable = table;
    lx::traceOn = lx::dumpOn = false;
    lx::ResetScsFormat();
    lx::TelnetBlock* b = lx::GetTelnetBlock(0);
    lx::ResetTelnetBlock(b);
    // Option 40 is bit 0 of byte 5 in the option bit array.
    b->myOptions[40 / 8] |= 1 << (40 % 8);   // TN3270E agreed
    for (int f = 0; f < 5; ++f) b->functionFlags[f] = 1;
    lx::PrinterSession* s = lx::GetPrinterSession(0);
    s->tn3270Mode = b->modeFlag = 1;
    lx::EnsureReceiveBuffer(b);
}

void BM_ReceiveScsRecords(benchmark::State& state) {
    // The read size is set before the session starts, so that it is already in place when
    // EnsureReceiveBuffer is called.
    lx::SetMaxReceive(static_cast<int32_t>(state.range(0)));
    StartTn3270eSession();
    const std::vector<uint8_t> stream = ScsStream(64, 4000);
    lx::PrinterSession* s = lx::GetPrinterSession(0);
    lx::TelnetBlock* b = lx::GetTelnetBlock(0);
    for (auto _ : state) {
        size_t at = 0;
        while (at < stream.size()) {
            size_t n = stream.size() - at;
            // Reads ignore record borders. One record is 5 + 4000 + 50 + 2 = 4057 bytes on the
            // wire, so 1460-byte reads split it over at least three calls, while one read of 20000
            // bytes holds several records.
            if (n > static_cast<size_t>(b->receiveMax))
                n = static_cast<size_t>(b->receiveMax);
            std::memcpy(b->receiveWrite, stream.data() + at, n);
            b->receiveCount = static_cast<int32_t>(n);
            lx::SetInReceive(s, 1);
            lx::TelnetReceive(0, b);
            lx::SetInReceive(s, 0);
            at += n;
        }
        benchmark::ClobberMemory();
    }
    // The rate counts wire bytes, including headers, doubled 0xFF bytes and record ends.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(stream.size()));
    // A job still open after the last record is ended here, so that it does not run on into the
    // next read size.
    if (lx::currentJob) lx::EndPrintJob();
}
BENCHMARK(BM_ReceiveScsRecords)->Arg(1460)->Arg(4096)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
