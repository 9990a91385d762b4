// LU3 decoding and formatting: Erase/Write records that paint a screen of
// fields with SBA, SF and text and ask for printing in the WCC.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "ds3270.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"

namespace sink {
extern uint64_t printedBytes;
}

namespace {

uint8_t textBuffer[lx::kDecodedTextSize];
uint8_t table[512];

lx::PrinterSession* PrepareSession() {
    lx::PrinterSession* s = lx::GetPrinterSession(0);
    lx::FreeSavedQuery(s);
    lx::SetSessionDefaults("PRINT", "USEnglish");
    lx::ResetTelnetBlock(lx::GetTelnetBlock(0));
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i);
        table[256 + i] = static_cast<uint8_t>(i < 0x40 ? 0 : 0x20 + (i & 0x5F));
    }
    lx::decodedText = textBuffer;
    lx::xlatTable = table;
    lx::currentJob = nullptr;
    lx::cancelJob = false;
    lx::traceOn = false;
    s->tn3270Mode = 1;
    return s;
}

uint8_t AddressCode(int value) { return lx::BufferAddressCodes[value & 0x3F]; }

// One Erase/Write of 24 rows: a protected label field and an unprotected
// text field per row.
std::vector<uint8_t> ScreenRecord(uint8_t wcc) {
    std::vector<uint8_t> r = {0xF5, wcc};
    for (int row = 0; row < 24; ++row) {
        int address = row * 80;
        r.push_back(0x11);
        r.push_back(AddressCode(address >> 6));
        r.push_back(AddressCode(address));
        r.push_back(0x1D);
        r.push_back(0x20);
        for (int i = 0; i < 19; ++i) r.push_back(static_cast<uint8_t>(0xC1 + (i % 9)));
        r.push_back(0x1D);
        r.push_back(0x00);
        for (int i = 0; i < 50 + row % 9; ++i)
            r.push_back(static_cast<uint8_t>(i % 7 ? 0x81 + (i % 9) : 0x40));
    }
    return r;
}

void Decode(benchmark::State& state, uint8_t wcc) {
    lx::PrinterSession* s = PrepareSession();
    const std::vector<uint8_t> record = ScreenRecord(wcc);
    for (auto _ : state) {
        lx::decodeError = lx::decodeErrorCode = 0;
        lx::Process3270Stream(s, record.data(), static_cast<int>(record.size()));
        benchmark::DoNotOptimize(sink::printedBytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(record.size()));
}

// Formatted, line length 80, start print.
void BM_Lu3FormattedScreen(benchmark::State& state) { Decode(state, 0x78); }
BENCHMARK(BM_Lu3FormattedScreen);

// Unformatted ("Columns Per Line" lines), start print.
void BM_Lu3UnformattedScreen(benchmark::State& state) { Decode(state, 0x48); }
BENCHMARK(BM_Lu3UnformattedScreen);

// Decoding alone: the same record without the start-print bit.
void BM_Lu3DecodeOnly(benchmark::State& state) { Decode(state, 0x70); }
BENCHMARK(BM_Lu3DecodeOnly);

}  // namespace

BENCHMARK_MAIN();
