// The order interpreter over a batch of lines and attribute orders, on a
// device that draws nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "gr_entry.h"
#include "gr_session.h"

namespace {

// Measures order throughput in bytes per second, with whole batches and with small pieces. Both
// benchmarks build their bytes here before timing starts, then feed them to GrDft3179G between
// GrInitDll and GrExitDll. Each line adds 12 bytes, a 2-byte order and a 10-byte one, and x
// repeats after 256 lines.
std::vector<uint8_t> LineBatch(int lines) {
  std::vector<uint8_t> b;
  for (int i = 0; i < lines; ++i) {
    const uint8_t x = static_cast<uint8_t>(i);
    const uint8_t order[] = {0x0A, static_cast<uint8_t>(i & 7), 0xC1, 0x08, 0x00, x, 0x00,
                             0x10, 0x01, x, 0xFF, 0x80};
    b.insert(b.end(), order, order + sizeof order);
  }
  return b;
}

void BM_InterpretLines(benchmark::State& state) {
  // Clears state left by an earlier benchmark before loading again.
  gr::GrResetLoadState();
  gr::GrHandle windows[gr::kGrWindowCount] = {0x100};
  gr::GrInitDll(windows, nullptr, 0);
  uint8_t active[1] = {0};
  gr::GrDft3179G(gr::GRC_WINDOW_SIZE, 0, 640, 480, active);
  gr::GrDft3179G(gr::GRC_SESSION_SETUP, 0, 0, 1920, active);
  std::vector<uint8_t> batch = LineBatch(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The length is passed as the last byte's index, so the batch must not be empty: 1024 lines
    // pass 12287.
    gr::GrDft3179G(gr::GRC_ORDERS, 0, static_cast<intptr_t>(batch.size() - 1), 0, batch.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(batch.size()));
  gr::GrExitDll();
}
BENCHMARK(BM_InterpretLines)->Arg(16)->Arg(1024);

// The same bytes in pieces of 7: every order straddles a batch.
void BM_InterpretSplitBatches(benchmark::State& state) {
  gr::GrResetLoadState();
  gr::GrInitDll(nullptr, nullptr, 0);
  std::vector<uint8_t> batch = LineBatch(256);
  for (auto _ : state) {
    // 3072 bytes make 438 full pieces and one of 6, so each iteration ends on a complete order.
    for (size_t at = 0; at < batch.size(); at += 7) {
      size_t n = batch.size() - at < 7 ? batch.size() - at : 7;
      gr::GrDft3179G(gr::GRC_ORDERS, 1, static_cast<intptr_t>(n - 1), 0, batch.data() + at);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(batch.size()));
  gr::GrExitDll();
}
BENCHMARK(BM_InterpretSplitBatches);

}  // namespace

BENCHMARK_MAIN();
