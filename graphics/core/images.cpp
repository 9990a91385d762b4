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

void PlotColumn(int16_t x, int16_t y, int rows) {
  for (int k = 0; k < rows; ++k) {
    grDevice.pixelX = x;
    grDevice.pixelY = Wrap16(y + k);
    DrawPixel();
  }
}

// Device rows for the next image row.
int RowsForRow() {
  // Enlarging 3 rows to 8 gives 2, 3 and 3 device rows, because the remainder stays in the
  // accumulator for the next call.
  ImageGeometry& g = gImage;
  // With no height set the row is dropped, which also keeps the loop below from running forever.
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
    while (v >= g.height) {
      v -= g.height;
      ++rows;
    }
  }
  g.rowAccumulator = Wrap16(v);
  return rows;
}

void DrawImageRow() {
  ImageGeometry& g = gImage;
  int rows = RowsForRow();
  if (rows == 0) return;
  int16_t x = g.x0;
  int32_t c = 0;
  int bit = 0;
  bool prev = false, pending = false;
  uint8_t byte = ReadParamByte();
  for (int i = 0; i < g.width; ++i) {
    bool p = (byte & (0x80 >> bit)) != 0;
    if (g.deviceWidth >= g.width) {
      c += g.deviceWidth;
      do {
        c -= g.width;
        if (p) PlotColumn(x, g.rowY, rows);
        x = Wrap16(x + 1);
      } while (c >= g.width);
    } else {
      c += g.deviceWidth;
      if (c > g.width) {
        // A pel that got no column is not lost at once: the next drawn pel is set if it or its
        // predecessor was set.
        if (pending) {
          p = p || prev;
          pending = false;
        }
        if (p) PlotColumn(x, g.rowY, rows);
        c -= g.width;
        x = Wrap16(x + 1);
      } else {
        pending = true;
      }
      if (i == g.width - 1) {
        // The last pel is merged into the column just left, so a set pel at the right edge still
        // shows.
        x = Wrap16(x - 1);
        p = p || prev;
        if (p) PlotColumn(x, g.rowY, rows);
      }
      prev = p;
    }
    if (++bit == 8) {
      bit = 0;
      // Without a byte left the last one serves again.
      if (grReader.left > 0) byte = ReadParamByte();
    }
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
