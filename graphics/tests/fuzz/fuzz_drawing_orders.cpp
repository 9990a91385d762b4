// Random order streams drawn inside a drawing batch: lines, areas, images,
// arcs and attribute orders reach the drawing code with its batch open.
// Input: window width and height (2 bytes each), a defaults record (16
// bytes), then order batches, each a length byte and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../bench/counting_draw.h"
#include "gr_entry.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gr;
  static CountingDraw draw;
  if (size < 20) return 0;
  LoadOnCountingDraw(draw, static_cast<int16_t>(data[0] << 8 | data[1]),
                     static_cast<int16_t>(data[2] << 8 | data[3]));
  uint8_t active = 0;
  uint8_t record[32] = {};
  std::memcpy(record, data + 4, 16);
  GrDft3179G(GRC_DEFAULT_ATTRS, 0, 0, 0, record);
  GrDft3179G(GRC_DRAWING, 0, 0, 0, &active);
  size_t at = 20;
  while (at < size) {
    size_t n = data[at++];
    if (n == 0 || at + n > size) n = size - at;
    if (n == 0) break;
    uint8_t batch[256];
    std::memcpy(batch, data + at, n);
    GrDft3179G(GRC_ORDERS, 0, static_cast<intptr_t>(n) - 1, 0, batch);
    at += n;
  }
  GrDft3179G(GRC_DRAWING, 0, 1, 0, &active);
  GrExitDll();
  grReader.stopFlag = 0;
  SetGrDraw(nullptr);
  return 0;
}
