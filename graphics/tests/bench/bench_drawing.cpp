// The order interpreter drawing a large stream of line and area orders
// inside a drawing batch, through a device that only counts its calls;
// orders per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "counting_draw.h"

namespace gr {
namespace {

void Put16(std::vector<uint8_t>& v, int w) {
  v.push_back(static_cast<uint8_t>(w >> 8));
  v.push_back(static_cast<uint8_t>(w));
}

// `count` orders: lines of four points, a colour now and then, and in
// every tenth place a triangle area with its boundary.
std::vector<uint8_t> OrderStream(int count, int* orders) {
  std::vector<uint8_t> v;
  *orders = 0;
  for (int i = 0; *orders < count; ++i) {
    if (i % 10 == 9) {
      v.insert(v.end(), {0x68, 0xC0, 0xC1, 16});
      Put16(v, -100 + i % 50);
      Put16(v, -50);
      Put16(v, 100);
      Put16(v, -50);
      Put16(v, 0);
      Put16(v, 100 - i % 30);
      Put16(v, -100 + i % 50);
      Put16(v, -50);
      v.insert(v.end(), {0x60, 0});
      *orders += 3;
      continue;
    }
    if (i % 4 == 0) {
      v.insert(v.end(), {0x0A, static_cast<uint8_t>(1 + i % 15)});
      ++*orders;
    }
    v.insert(v.end(), {0xC1, 16});
    for (int k = 0; k < 4; ++k) {
      Put16(v, (i * 7 + k * 53) % 700 - 350);
      Put16(v, (i * 13 + k * 31) % 380 - 190);
    }
    ++*orders;
  }
  return v;
}

void BM_DrawLineAndAreaOrders(benchmark::State& state) {
  CountingDraw draw;
  LoadOnCountingDraw(draw, 720, 400);
  uint8_t active = 0;
  int orders = 0;
  std::vector<uint8_t> stream = OrderStream(static_cast<int>(state.range(0)), &orders);
  for (auto _ : state) {
    GrDft3179G(GRC_DRAWING, 0, 0, 0, &active);
    // in batches of up to 4 KB, as the emulator hands them over
    for (size_t at = 0; at < stream.size(); at += 4096) {
      size_t n = stream.size() - at < 4096 ? stream.size() - at : 4096;
      GrDft3179G(GRC_ORDERS, 0, static_cast<intptr_t>(n) - 1, 0, stream.data() + at);
    }
    GrDft3179G(GRC_DRAWING, 0, 1, 0, &active);
  }
  benchmark::DoNotOptimize(draw.calls);
  state.counters["orders/s"] = benchmark::Counter(static_cast<double>(orders),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  GrExitDll();
  SetGrDraw(nullptr);
}
BENCHMARK(BM_DrawLineAndAreaOrders)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace gr

BENCHMARK_MAIN();
