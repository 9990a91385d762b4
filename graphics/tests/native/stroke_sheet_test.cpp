// Renders every glyph of the stroke font, at a large box, onto one sheet
// (stroke_font.png in $LX_TEST_OUTPUT, else ./test-output) to look at,
// and checks that every drawn glyph stays inside its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "drawing_fixture.h"
#include "gr_strings.h"

namespace gr {
namespace {

// A recording device that also paints lines and pixels into a grey map.
class RasterDraw : public RecordingDraw {
 public:
  int width, height;
  // Row-major, one byte a pixel: 255 is blank paper, 0 is ink. The test also writes its frame
  // lines straight into it.
  std::vector<uint8_t> pixels;
  RasterDraw(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 255) {}
  // Points off the sheet are dropped, so a stray stroke cannot write outside pixels.
  void Plot(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = 0;
  }
  void MoveTo(int x, int y) override { px_ = x, py_ = y; }
  // Bresenham's line with both ends plotted; a line of no length plots one point. From (0,0) to
  // (4,2), e starts at 2 and the points are (0,0), (1,1), (2,1), (3,2), (4,2).
  void LineTo(int x, int y) override {
    int dx = std::abs(x - px_), dy = -std::abs(y - py_);
    int sx = px_ < x ? 1 : -1, sy = py_ < y ? 1 : -1, e = dx + dy;
    for (int cx = px_, cy = py_;;) {
      Plot(cx, cy);
      if (cx == x && cy == y) break;
      // Taken once, before e changes, so both tests see the same error and one pass can step
      // diagonally.
      int e2 = 2 * e;
      if (e2 >= dy) e += dy, cx += sx;
      if (e2 <= dx) e += dx, cy += sy;
    }
    px_ = x, py_ = y;
  }
  void SetPixel(int x, int y, GrRgb) override { Plot(x, y); }

 private:
  int px_ = 0, py_ = 0;
};

// CRC-32, low bit first. The result is not inverted; Chunk does that.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFF) {
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set, else 0, so the polynomial applies only
    // then.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return c;
}

// High byte first, as PNG wants its integers and zlib its checksum.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  // The length counts the data alone, while the CRC below covers the type as well.
  Put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFF);
}

// A grey PNG, deflate with stored blocks.
std::vector<uint8_t> Png(const RasterDraw& r) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < r.height; ++y) {
    // Each PNG row starts with its filter type; 0 means unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), r.pixels.begin() + y * r.width, r.pixels.begin() + (y + 1) * r.width);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size();) {
    // A stored block's length has 16 bits. The sheet's 1024 rows of 769 bytes make 787456 bytes:
    // 12 full blocks and one of 1036.
    size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    // 1 marks the last block. The length follows low byte first, then its complement.
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  }
  // Adler-32 of the unpacked bytes, which ends the zlib stream. Bytes 1, 2 give a = 4, b = 6, so
  // 0x00060004.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  Put32(z, b << 16 | a);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(r.width));
  Put32(ihdr, static_cast<uint32_t>(r.height));
  // Eight bits a pixel, colour type grey, then standard compression and filtering, no interlace.
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

TEST(StrokeSheet, EveryGlyphDrawnInsideItsBox) {
  constexpr int kBoxW = 32, kBoxH = 48, kPad = 8, kCols = 16;
  constexpr int kCellW = kBoxW + 2 * kPad, kCellH = kBoxH + 2 * kPad;
  RasterDraw draw(kCols * kCellW, 16 * kCellH);
  GrResetLoadState();
  SetGrDraw(&draw);
  GrHandle windows[kGrWindowCount] = {};
  GrInitDll(windows, nullptr, 0);
  draw.BeginBatch(0, 0, 0x900);
  SetCharAngle(1, 0);
  ComputeCharMetrics();
  // Every glyph uses the same box, so the grid is set once, after the angle and metrics.
  SetStrokeBox(kBoxW, kBoxH);
  for (int code = 0; code < 256; ++code) {
    // Code 0x41 falls in column 1, row 4: cx = 48, cy = 256.
    int cx = (code % kCols) * kCellW, cy = (code / kCols) * kCellH;
    // The box's frame in light grey, the glyph on its baseline corner.
    for (int x = 0; x < kCellW; ++x) draw.pixels[static_cast<size_t>(cy) * draw.width + cx + x] = 200;
    for (int y = 0; y < kCellH; ++y) draw.pixels[static_cast<size_t>(cy + y) * draw.width + cx] = 200;
    const int x0 = cx + kPad, y0 = cy + kPad + kBoxH + 4;
    draw.Clear();
    DrawStrokeGlyph(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<uint8_t>(code));
    for (const std::string& c : draw.calls) {
      int x, y;
      if (std::sscanf(c.c_str(), "LineTo %d %d", &x, &y) == 2 ||
          std::sscanf(c.c_str(), "MoveTo %d %d", &x, &y) == 2) {
        EXPECT_GE(x, x0) << code;
        EXPECT_LE(x, x0 + kBoxW) << code;
        EXPECT_GE(y, y0 - kBoxH - 4) << code;
        EXPECT_LE(y, y0) << code;
      }
    }
  }
  draw.EndBatch();
  GrExitDll();
  // draw is a local, so it is detached before the ASSERT below can return early.
  SetGrDraw(nullptr);

  const char* env = std::getenv("LX_TEST_OUTPUT");
  std::string dir = env && *env ? env : "test-output";
  // The result is ignored because the directory may already exist; a real failure shows up at
  // fopen.
  mkdir(dir.c_str(), 0755);
  std::string path = dir + "/stroke_font.png";
  std::vector<uint8_t> png = Png(draw);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  std::printf("stroke font sheet: %s\n", path.c_str());
}

}  // namespace
}  // namespace gr
