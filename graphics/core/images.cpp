// Images: rows of one-bit pels scaled to the device by accumulators.
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Draws an image one row per data order, stretching or shrinking it to its device size. The begin
// order stores the start point and both sizes here, and each data order turns its bytes into pixel
// columns and moves the row position on. Row and column accumulators spread the size difference
// evenly without fractions. The state outlives the single order, so a begin order must come before
// the data orders it governs.
struct ImageGeometry {
  int16_t x0, rowY;
  int16_t width, height;              // pels, rows
  int16_t deviceWidth, deviceHeight;
  int16_t rowAccumulator;
};
ImageGeometry gImage;

void ResetImageLoadState() { gImage = ImageGeometry{}; }
const GrResetHook kImageReset(ResetImageLoadState);

// The runs of k, 0 <= k < count, whose 16-bit position start + k lies
// in lo..hi: before and after the position wraps.
struct Runs {
  int32_t first[2], last[2];
};
Runs VisibleRuns(int32_t start, int32_t count, int32_t lo, int32_t hi) {
  Runs r{};
  const int32_t end = start + count - 1;
  r.first[0] = (lo > start ? lo : start) - start;
  r.last[0] = (hi < end ? hi : end) - start;
  if (r.last[0] > 32767 - start) r.last[0] = 32767 - start;
  int32_t from = lo + 65536 > 32768 ? lo + 65536 : 32768;
  if (from < start) from = start;
  r.first[1] = from - start;
  r.last[1] = (hi + 65536 < end ? hi + 65536 : end) - start;
  return r;
}

// The device rows of one image row that can show, worked out once for
// the row, and the columns that can.
struct RowSpan {
  int16_t y;
  Runs rows;
  int32_t left, right;
  bool Empty() const { return rows.first[0] > rows.last[0] && rows.first[1] > rows.last[1]; }
};

void PlotColumn(int16_t x, const RowSpan& span) {
  if (x < span.left || x > span.right) return;
  for (int run = 0; run < 2; ++run)
    for (int32_t k = span.rows.first[run]; k <= span.rows.last[run]; ++k) {
      grDevice.pixelX = x;
      grDevice.pixelY = Wrap16(span.y + k);
      DrawPixel();
    }
}

// Device rows for the next image row.
int RowsForRow() {
  ImageGeometry& g = gImage;
  if (g.height <= 0) return 0;
  int32_t v = g.rowAccumulator;
  int rows = 0;
  if (g.deviceHeight < g.height) {
    v += g.deviceHeight;
    if (v > g.height) {
      rows = 1;
      v -= g.height;
    }
  } else {
    v += g.deviceHeight;
    rows = static_cast<int>(v / g.height);
    v %= g.height;
  }
  g.rowAccumulator = Wrap16(v);
  return rows;
}

// The pels of one row; without a byte left the last one serves again.
struct RowPels {
  uint8_t bytes[256];
  int count;
  bool At(int64_t i) const {
    if (count == 0 || i < 0) return false;
    const int64_t at = i / 8 < count ? i / 8 : count - 1;
    return (bytes[at] & (0x80 >> (i % 8))) != 0;
  }
};

// Enlarged or equal (DW >= W): pel i fills the columns from i * DW / W
// up to (i + 1) * DW / W, so column j shows pel ((j + 1) * W - 1) / DW.
void DrawEnlargedRow(const RowPels& pels, const RowSpan& span) {
  const ImageGeometry& g = gImage;
  const Runs runs = VisibleRuns(g.x0, g.deviceWidth, span.left, span.right);
  for (int run = 0; run < 2; ++run)
    for (int64_t j = runs.first[run]; j <= runs.last[run]; ++j)
      if (pels.At(((j + 1) * g.width - 1) / g.deviceWidth))
        PlotColumn(Wrap16(g.x0 + j), span);
}

// Shrunk (DW < W): after pel i the accumulator has passed W
// ((i + 1) * DW - 1) / W times; a pel that passes it once more puts a
// column down, ORed with the pel before when that one put none down.
// The last pel is ORed again into the column before the end.
void DrawShrunkRow(const RowPels& pels, const RowSpan& span) {
  const ImageGeometry& g = gImage;
  const int64_t w = g.width, dw = g.deviceWidth;
  auto columnsAfter = [&](int64_t i) -> int64_t {
    return i < 0 || dw <= 0 ? 0 : ((i + 1) * dw - 1) / w;
  };
  auto putsDown = [&](int64_t i) { return i >= 0 && columnsAfter(i) > columnsAfter(i - 1); };
  // The pel's value as the walk leaves it.
  auto value = [&](int64_t i) {
    if (i < 0) return false;
    bool p = pels.At(i);
    if (putsDown(i) && i >= 1 && !putsDown(i - 1)) p = p || pels.At(i - 1);
    return p;
  };
  const int64_t columns = columnsAfter(w - 1);
  const Runs runs = VisibleRuns(g.x0, static_cast<int32_t>(columns), span.left, span.right);
  for (int run = 0; run < 2; ++run)
    for (int64_t j = runs.first[run]; j <= runs.last[run]; ++j) {
      // The pel that takes the accumulator past W for the (j + 1)th time.
      const int64_t i = ((j + 1) * w + 1 + dw - 1) / dw - 1;
      if (value(i)) PlotColumn(Wrap16(g.x0 + j), span);
    }
  if (value(w - 1) || value(w - 2))
    PlotColumn(Wrap16(g.x0 + columns - 1), span);
}

void DrawImageRow() {
  ImageGeometry& g = gImage;
  int rows = RowsForRow();
  if (rows == 0) return;
  RowPels pels;
  pels.count = grReader.left;
  for (int i = 0; i < pels.count; ++i) pels.bytes[i] = ReadParamByte();
  const DeviceBox box = VisibleBox();
  const RowSpan span{g.rowY, VisibleRuns(g.rowY, rows, box.top, box.bottom), box.left,
                     box.right};
  if (g.width > 0 && !span.Empty()) {
    if (g.deviceWidth >= g.width)
      DrawEnlargedRow(pels, span);
    else
      DrawShrunkRow(pels, span);
  }
  g.rowY = Wrap16(g.rowY + rows);
}

}  // namespace

void OrderBeginImage() {
  BeginOrderParams();
  // Code 0xD1 brings its own start point, while 0x91 starts at the current position.
  if (grReader.code & 0x40) ReadCoordPair(&grLib.currentX, &grLib.currentY);
  ImageGeometry& g = gImage;
  WorldToDevice(grLib.currentX, grLib.currentY, &g.x0, &g.rowY);
  ReadParamWord();   // format, not used
  ReadCoordPair(&g.width, &g.height);
  ScaleSize(g.width, g.height, &g.deviceWidth, &g.deviceHeight);
  g.rowAccumulator = 0;
  SkipOrderParams();
}

void OrderImageData() {
  BeginOrderParams();
  DrawImageRow();
  SkipOrderParams();
}

void OrderEndImage() {
  BeginOrderParams();
  SkipOrderParams();
}

}  // namespace gr
