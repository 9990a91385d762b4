// Copy PS with EAB and XLATE, Copy PS to String and Search PS of a 27x132
// 3270 screen with fields and colours, through the library's entry.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "dispatch.h"
#include "fake_platform.h"
#include "session_block.h"

namespace {

constexpr int kRows = 27, kCols = 132, kCells = kRows * kCols;

uint16_t Call(uint16_t function, uint8_t* data, uint16_t length, uint16_t position) {
    hl::WinHLLAPICall(&function, data, &length, &position);
    return position;
}

// A formatted screen: a field every 12 cells, protected and unprotected in
// turn, colours cycling, text in between.
void SetUpScreen() {
    hlfake::Reset();
    hlfake::InstallEmulator();
    std::vector<uint8_t> block = hlfake::MakeBlock(kRows, kCols, 1);
    hl::SessionBlockView v(block.data(), block.size());
    v.Set(hl::ScbField::iFormatted, 1);
    uint8_t* chars = block.data() + v.Get(hl::ScbField::offCharPlane);
    uint8_t* eabs = block.data() + v.Get(hl::ScbField::offEABPlane);
    uint8_t* fields = block.data() + v.Get(hl::ScbField::offFieldPlane);
    for (int i = 0; i < kCells; ++i) {
        chars[i] = static_cast<uint8_t>(0xC1 + i % 9);
        eabs[i] = static_cast<uint8_t>(((i / 7) % 8) << 1 | ((i % 5) ? 0 : 0x80));
        if (i % 12 == 0) fields[i] = static_cast<uint8_t>(0x80 | ((i / 12) % 2 ? 0x20 : 0x08));
    }
    hlfake::AddSession('A', 0, std::move(block));
    uint8_t startup[160];
    hl::StartupCall(0x0101, startup);
    uint8_t letter[2] = {'A', 0};
    Call(1, letter, 1, 0);
}

void SetParms(const char* text) {
    std::vector<uint8_t> t(text, text + std::strlen(text));
    Call(9, t.data(), static_cast<uint16_t>(t.size()), 0);
}

void BM_CopyPSEabXlate(benchmark::State& state) {
    SetUpScreen();
    SetParms("EAB,XLATE,ATTRB");
    std::vector<uint8_t> out(2 * kCells);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Call(5, out.data(), 0, 0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 2 * kCells);
    hl::CleanupCall();
}
BENCHMARK(BM_CopyPSEabXlate);

void BM_CopyPSToString(benchmark::State& state) {
    SetUpScreen();
    std::vector<uint8_t> out(kCells);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Call(8, out.data(), kCells, 1));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kCells);
    hl::CleanupCall();
}
BENCHMARK(BM_CopyPSToString);

// A string that is not on the screen: every cell is tried.
void BM_SearchPSMiss(benchmark::State& state) {
    SetUpScreen();
    std::string text = "ABCDEFGHZ";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Call(6, reinterpret_cast<uint8_t*>(&text[0]), static_cast<uint16_t>(text.size()), 0));
    state.SetBytesProcessed(state.iterations() * kCells);
    hl::CleanupCall();
}
BENCHMARK(BM_SearchPSMiss);

}  // namespace

BENCHMARK_MAIN();
