// Benchmark of the SCS decoder on LU1 print text: EBCDIC lines ended by
// NL with a few tabs, a form feed every 60 lines, sent as records of up
// to 4 KB.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "lx_platform.h"
#include "lx_session.h"
#include "scs.h"
#include "telnet.h"

namespace {

constexpr uint8_t kNl = 0x15, kHt = 0x05, kFf = 0x0C;

uint8_t decoded[lx::kDecodedTextSize];
uint8_t table[512];

void SetUpPrinter() {
    lx::SetSessionDefaults("C:\\PRINT.TXT", "USEnglish");
    for (int i = 0; i < 512; ++i) table[i] = static_cast<uint8_t>(i);
    // EBCDIC letters, digits and blank to their ASCII codes.
    const char* upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const uint8_t upperCodes[26] = {
        0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xD1, 0xD2,
        0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xE2, 0xE3, 0xE4, 0xE5,
        0xE6, 0xE7, 0xE8, 0xE9};
    for (int i = 0; i < 26; ++i) {
        table[256 + upperCodes[i]] = static_cast<uint8_t>(upper[i]);
        table[256 + upperCodes[i] - 0x40] = static_cast<uint8_t>(upper[i] + 32);
    }
    for (int i = 0; i < 10; ++i) table[256 + 0xF0 + i] = static_cast<uint8_t>('0' + i);
    table[256 + 0x40] = ' ';
    lx::decodedText = decoded;
    lx::xlatTable = table;
    lx::currentJob = nullptr;
    lx::activeLuType = 0;
    lx::cancelJob = false;
}

// A job of `pages` pages of 60 lines: a report line of text, blanks and
// tabbed columns.  With `format` it starts with margins and tab stops.
std::vector<uint8_t> MakeJob(int pages, bool format) {
    std::vector<uint8_t> job;
    if (format) {
        const uint8_t shf[] = {0x2B, 0xC1, 0x07, 132, 6, 128, 20, 40, 60};
        const uint8_t svf[] = {0x2B, 0xC2, 0x04, 66, 3, 63};
        job.insert(job.end(), shf, shf + sizeof shf);
        job.insert(job.end(), svf, svf + sizeof svf);
    }
    uint32_t seed = 12345;
    for (int page = 0; page < pages; ++page) {
        for (int line = 0; line < 60; ++line) {
            seed = seed * 1103515245u + 12345u;
            const int words = 6 + static_cast<int>((seed >> 16) % 10);
            for (int w = 0; w < words; ++w) {
                seed = seed * 1103515245u + 12345u;
                const int letters = 2 + static_cast<int>((seed >> 16) % 8);
                for (int k = 0; k < letters; ++k)
                    job.push_back(static_cast<uint8_t>(0x81 + (seed >> (k + 8)) % 9));
                job.push_back(w % 4 == 3 ? kHt : 0x40);
            }
            for (int d = 0; d < 8; ++d)
                job.push_back(static_cast<uint8_t>(0xF0 + (line + d) % 10));
            job.push_back(kNl);
        }
        job.push_back(kFf);
    }
    return job;
}

void DecodeJob(benchmark::State& state, bool format) {
    SetUpPrinter();
    // The format sent at the start of the job holds for all its records.
    if (format) lx::profile.lu1HonorFormat = 310;
    const std::vector<uint8_t> job = MakeJob(10, format);
    lx::PrinterSession* session = lx::GetPrinterSession(0);
    const int recordSize = 4096;
    for (auto _ : state) {
        lx::ResetScsFormat();
        for (size_t at = 0; at < job.size(); at += recordSize) {
            size_t n = job.size() - at;
            if (n > static_cast<size_t>(recordSize)) n = recordSize;
            lx::ProcessScsStream(job.data() + at, static_cast<int>(n), session);
        }
        benchmark::DoNotOptimize(decoded[0]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(job.size()));
}

void BM_ScsText(benchmark::State& state) { DecodeJob(state, false); }
void BM_ScsFormattedText(benchmark::State& state) { DecodeJob(state, true); }

}  // namespace

BENCHMARK(BM_ScsText);
BENCHMARK(BM_ScsFormattedText);
BENCHMARK_MAIN();
