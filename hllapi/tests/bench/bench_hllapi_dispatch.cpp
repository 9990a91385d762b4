// The cost of one WinHLLAPI call through the dispatch (Query Cursor on a
// connected 3270 session), of checking a block, and of a traced call.
#include <benchmark/benchmark.h>

#include "dispatch.h"
#include "emulator_link.h"
#include "fake_platform.h"
#include "hl_context.h"
#include "settings.h"

namespace {

void Connected() {
    hlfake::Reset();
    hlfake::InstallEmulator();
    hlfake::AddSession('A', 0, hlfake::MakeBlock(27, 132, 1));
    uint8_t record[130];
    hl::StartupCall(0x0101, record);
    hl::HLLContext* c = hl::FindContext();
    c->bConnected = 1;
    c->iSession = 0;
}

void BM_QueryCursor(benchmark::State& state) {
    Connected();
    hl::settings.trace = state.range(0) != 0;
    for (auto _ : state) {
        uint16_t function = 7, length = 0, position = 0;
        hl::WinHLLAPICall(&function, nullptr, &length, &position);
        benchmark::DoNotOptimize(length);
        if (hlfake::trace.size() > (1 << 20)) hlfake::trace.clear();
    }
}
BENCHMARK(BM_QueryCursor)->Arg(0)->Arg(1);

void BM_CheckSessionBlock(benchmark::State& state) {
    std::vector<uint8_t> block = hlfake::MakeBlock(27, 132, 1);
    hl::SessionBlockView view(block.data(), block.size());
    hl::BlockGeometry g;
    for (auto _ : state) benchmark::DoNotOptimize(hl::CheckSessionBlock(view, &g));
}
BENCHMARK(BM_CheckSessionBlock);

}  // namespace

BENCHMARK_MAIN();
