// Random order streams drawn inside a drawing batch: lines, areas, images,
// arcs and attribute orders reach the drawing code with its batch open.
// Input: window width and height (2 bytes each, taken modulo 1024 with
// their sign: a window's worth of pixels stays quick to draw), a defaults
// record (16 bytes), then order batches, each a length byte and that many
// bytes.
//
// The work of an input grows with its orders, not with its coordinates:
// the calls and pixels the device receives stay within a bound of the
// window's area for each order byte (every order has one at least).
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../bench/counting_draw.h"
#include "fuzz_input.h"
#include "gr_entry.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gr;
  static CountingDraw draw;
  if (size < 20) return 0;
  FuzzInput in{data, size};
  const int16_t width = static_cast<int16_t>(in.Word() % 1024);
  const int16_t height = static_cast<int16_t>(in.Word() % 1024);
  LoadOnCountingDraw(draw, width, height);
  const long before = draw.calls;
  long orderBytes = 0;
  uint8_t active = 0;
  uint8_t record[32] = {};
  std::memcpy(record, in.Bytes(16).data(), 16);
  GrDft3179G(GRC_DEFAULT_ATTRS, 0, 0, 0, record);
  GrDft3179G(GRC_DRAWING, 0, 0, 0, &active);
  while (in.left > 0) {
    // A length of 0 takes the rest of the input, at most one batch of 256.
    size_t n = in.Byte();
    std::vector<uint8_t> batch = in.Bytes(n == 0 ? 256 : n);
    if (batch.empty()) break;
    orderBytes += static_cast<long>(batch.size());
    GrDft3179G(GRC_ORDERS, 0, static_cast<intptr_t>(batch.size()) - 1, 0, batch.data());
  }
  GrDft3179G(GRC_DRAWING, 0, 1, 0, &active);
  // Around the window: the wide pixel's reach; per byte, room for an arc's
  // chords or a marker's strokes besides a window's worth of pixels.
  const long area = (std::labs(width) + 4L) * (std::labs(height) + 4L);
  if (draw.calls - before > 8 * (area + 1000) * (orderBytes + 1)) std::abort();
  GrExitDll();
  grReader.stopFlag = 0;
  SetGrDraw(nullptr);
  return 0;
}
