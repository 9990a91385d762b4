// Programmed-symbol loads, symbol-set definitions, string orders and the
// two character exports, in random order on a device that is always in a
// batch and reads every bit it is handed.
//
// Input: operations, each an operation byte and its operands.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "gr_char_calls.h"
#include "gr_draw.h"
#include "gr_entry.h"
#include "gr_session.h"

namespace {

// Runs one fuzz input through a whole life of the drawing library: start-up, one session, an
// opened batch, at most 64 operations, then shut-down. The device draws nothing, but it reads the
// monochrome bitmaps and text it is handed to their full stated size, so a bad pointer or length
// turns into a bad read that a memory checker can report. The operations share the library's
// state, so a symbol load can change what a later string or order meets.
volatile uint8_t gSink;

// Rows are padded to 16-bit words: w 9 and h 15 give 24 / 16 * 2 * 15 = 30 bytes. The XOR ends in
// a volatile store, which keeps the compiler from dropping the reads.
void Touch(const uint8_t* bits, int w, int h) {
  if (bits == nullptr || w <= 0 || h <= 0) return;
  const int bytes = (w + 15) / 16 * 2 * h;
  uint8_t x = 0;
  for (int i = 0; i < bytes; ++i) x ^= bits[i];
  gSink = x;
}

class TouchDraw final : public gr::GrDraw {
 public:
  // The block is exactly as long as asked for, so an overrun is not hidden by slack. FreeBlock has
  // to cast back to uint8_t for its delete[] to match this new[].
  void* AllocBlock(uint32_t bytes) override { return new uint8_t[bytes](); }
  void FreeBlock(void* block) override { delete[] static_cast<uint8_t*>(block); }
  void CreateCursorBitmap(gr::GrCursorBitmap, int w, int h, const uint8_t* bits) override {
    Touch(bits, w, h);
  }
  void DeleteCursorBitmaps() override {}
  void CreateMemoryDc(int, gr::GrHandle) override {}
  void DeleteMemoryDc(int) override {}
  bool BeginBatch(int, gr::GrHandle, gr::GrHandle) override { return true; }
  void EndBatch() override {}
  // Stays true even after EndBatch, as no batch state is kept here.
  bool InBatch() const override { return true; }
  void PushDc(gr::GrHandle) override {}
  void PopDc() override {}
  void SetWindowOrigin(int, int) override {}
  void SetRop2(int) override {}
  void SetBkColour(gr::GrRgb) override {}
  void SetTextColour(gr::GrRgb) override {}
  gr::GrRgb BkColour() const override { return 0; }
  gr::GrRgb TextColour() const override { return 0; }
  void SetBkTransparent(bool) override {}
  void SetPolyFillMode(int) override {}
  void SetTextMapMode() override {}
  void SetPen(int, int, gr::GrRgb) override {}
  void SelectCurrentPen() override {}
  void SelectNullPen() override {}
  void SetMonoBrush(int w, int h, const uint8_t* bits) override { Touch(bits, w, h); }
  void SetColourBrush(int, int, const gr::GrRgb*) override {}
  void ReleaseObjects() override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Polyline(const gr::GrPoint*, int) override {}
  void Polygon(const gr::GrPoint*, int) override {}
  void PolyPolygon(const gr::GrPoint*, const int*, int) override {}
  void SetPixel(int, int, gr::GrRgb) override {}
  void FontText(int, int, const uint8_t* text, int count, int, int) override {
    for (int i = 0; i < count; ++i) gSink = text[i];
  }
  void BlitMono(int, int, int w, int h, const uint8_t* bits, uint32_t) override { Touch(bits, w, h); }
  // Only bw and bh describe the bits.
  void StretchMono(int, int, int, int, const uint8_t* bits, int bw, int bh, uint32_t) override {
    Touch(bits, bw, bh);
  }
  bool BeginCursorDraw(int, gr::GrHandle, int, int) override { return false; }
  void XorCursorBitmap(gr::GrCursorBitmap, int, int, int, int, gr::GrRgb) override {}
  void EndCursorDraw() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TouchDraw device;
  // The device is static because the library still holds its address after this function returns.
  // It is set before GrInitDll, which allocates through it.
  gr::SetGrDraw(&device);
  gr::GrResetLoadState();
  gr::GrHandle windows[gr::kGrWindowCount];
  for (int i = 0; i < gr::kGrWindowCount; ++i) windows[i] = 0x100 + i;
  uint8_t code[256];
  for (int i = 0; i < 256; ++i) code[i] = static_cast<uint8_t>(i);
  gr::GrInitDll(windows, code, 1);
  uint8_t setup[4] = {0, 0, 0, 0};
  gr::GrDft3179G(gr::GRC_WINDOW_SIZE, 0, 640, 480, setup);
  // The parity of the input's length picks the screen size: 101 bytes give 2560 cells, 100 give
  // 1920.
  gr::GrDft3179G(gr::GRC_SESSION_SETUP, 0, 0, (size & 1) ? 2560 : 1920, setup);
  gr::GrDft3179G(gr::GRC_DRAWING, 0, 0, 0x5000, setup);
  FuzzInput in{data, size};
  // An operation whose operands run out still runs, with zeros for the missing ones.
  for (int ops = 0; in.left > 0 && ops < 64; ++ops) {
    const uint8_t op = in.Byte();
    switch (op % 6) {
      case 0: {   // header call: p1, then the 11 bytes
        int16_t p1 = in.Word();
        // The operation byte's top bit adds a twelfth byte: 6 asks for 11, 132 for 12. The input's
        // end can leave fewer, so the call passes the size really read.
        std::vector<uint8_t> h = in.Bytes(11 + (op >> 7));
        if (h.empty()) break;
        gr::GrDft3179G(gr::GRC_LOAD_SYMBOLS, 0, p1, static_cast<intptr_t>(h.size()), h.data());
        break;
      }
      case 1: {   // body call
        // The high four bits scale the count: 0xF1 with a count of 255 asks for 16 * 255 = 4080
        // bytes.
        size_t n = static_cast<size_t>(in.Byte()) * ((op >> 4) + 1);
        std::vector<uint8_t> b = in.Bytes(n);
        if (b.empty()) break;
        gr::GrDft3179G(gr::GRC_LOAD_SYMBOLS, 0, 0xFF, static_cast<intptr_t>(b.size()), b.data());
        break;
      }
      case 2: {   // an order batch
        std::vector<uint8_t> b = in.Bytes(in.Byte());
        if (b.empty()) break;
        // The parameter is the index of the last byte, so a one-byte batch passes 0. The check for
        // empty above keeps size() - 1 from wrapping.
        gr::GrDft3179G(gr::GRC_ORDERS, 0, static_cast<intptr_t>(b.size() - 1), 0, b.data());
        break;
      }
      case 3: {   // GR_DISP_STRING
        uint8_t set = in.Byte(), attribute = in.Byte();
        int16_t x = in.Word(), y = in.Word();
        // Up to 15 characters. An empty text is passed on too, with a count of 0 and a data
        // pointer that may be null.
        std::vector<uint8_t> text = in.Bytes(in.Byte() % 16);
        gr::GrDispString(0x900, x, y, text.data(), static_cast<int16_t>(text.size()), set, attribute);
        break;
      }
      case 4: {   // GR_PRINT_CHAR
        uint8_t ch = in.Byte(), set = in.Byte();
        // Any 16-bit value can come out, so zero and negative cell sizes are tried.
        int16_t w = in.Word(), h = in.Word();
        gr::GrPrintChar(0x900, 5, 5, ch, set, w, h);
        break;
      }
      case 5: {   // a pattern glyph
        gr::PatternGlyph g{};
        // The glyph is read only when the call reports one; 16 by 16 is 32 bytes.
        if (gr::GetPatternGlyph(in.Byte(), &g)) Touch(g.plane1, 16, 16);
        break;
      }
    }
  }
  // Ends the batch opened before the loop, then shuts down, so that one input's blocks do not pile
  // up over the next.
  gr::GrDft3179G(gr::GRC_DRAWING, 0, 1, 0x5000, setup);
  gr::GrExitDll();
  return 0;
}
