// A drawing device that only counts its calls, with a batch open between
// BeginBatch and EndBatch: for benchmarks and fuzzing, where recording
// every call as text would cost more than the drawing code it drives.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

#include "gr_draw.h"
#include "gr_entry.h"
#include "gr_session.h"

namespace gr {

class CountingDraw final : public GrDraw {
 public:
  long calls = 0;
  void* AllocBlock(uint32_t bytes) override {
    void* block = ::operator new(bytes);
    std::memset(block, 0, bytes);
    return block;
  }
  void FreeBlock(void* block) override { ::operator delete(block); }
  void CreateCursorBitmap(GrCursorBitmap, int, int, const uint8_t*) override {}
  void DeleteCursorBitmaps() override {}
  void CreateMemoryDc(int, GrHandle) override {}
  void DeleteMemoryDc(int) override {}
  bool BeginBatch(int, GrHandle, GrHandle) override { return open_ = true; }
  void EndBatch() override { open_ = false; }
  bool InBatch() const override { return open_; }
  void PushDc(GrHandle) override {}
  void PopDc() override {}
  void SetWindowOrigin(int, int) override { ++calls; }
  void SetRop2(int) override { ++calls; }
  void SetBkColour(GrRgb) override { ++calls; }
  void SetTextColour(GrRgb) override { ++calls; }
  GrRgb BkColour() const override { return 0; }
  GrRgb TextColour() const override { return 0; }
  void SetBkTransparent(bool) override { ++calls; }
  void SetPolyFillMode(int) override { ++calls; }
  void SetTextMapMode() override { ++calls; }
  void SetPen(int, int, GrRgb) override { ++calls; }
  void SelectCurrentPen() override { ++calls; }
  void SelectNullPen() override { ++calls; }
  void SetMonoBrush(int, int, const uint8_t*) override { ++calls; }
  void SetColourBrush(int, int, const GrRgb*) override { ++calls; }
  void ReleaseObjects() override { ++calls; }
  void MoveTo(int, int) override { ++calls; }
  void LineTo(int, int) override { ++calls; }
  // Point lists are read, so that a fuzzer finds a count past its points.
  void Polyline(const GrPoint* p, int n) override { Touch(p, n); }
  void Polygon(const GrPoint* p, int n) override { Touch(p, n); }
  void PolyPolygon(const GrPoint* p, const int* counts, int n) override {
    int total = 0;
    for (int i = 0; i < n; ++i) total += counts[i];
    Touch(p, total);
  }
  void SetPixel(int, int, GrRgb) override { ++calls; }
  void FontText(int, int, const uint8_t* text, int n, int, int) override {
    for (int i = 0; i < n; ++i) calls += text[i] & 1;
  }
  void BlitMono(int, int, int, int, const uint8_t*, uint32_t) override { ++calls; }
  void StretchMono(int, int, int, int, const uint8_t*, int, int, uint32_t) override { ++calls; }
  bool BeginCursorDraw(int, GrHandle, int, int) override { return false; }
  void XorCursorBitmap(GrCursorBitmap, int, int, int, int, GrRgb) override {}
  void EndCursorDraw() override {}

 private:
  void Touch(const GrPoint* p, int n) {
    for (int i = 0; i < n; ++i) calls += p[i].x & 1;
  }
  bool open_ = false;
};

// A loaded library drawing on `draw`: 26 session windows, session 0 of
// width x height set up as model 2 and active.
inline void LoadOnCountingDraw(CountingDraw& draw, int16_t width, int16_t height) {
  GrResetLoadState();
  SetGrDraw(&draw);
  GrHandle windows[kGrWindowCount];
  for (int i = 0; i < kGrWindowCount; ++i) windows[i] = 0x100 + i;
  uint8_t code[256] = {};
  GrInitDll(windows, code, 1);
  uint8_t active = 0;
  GrDft3179G(GRC_WINDOW_SIZE, 0, width, height, &active);
  GrDft3179G(GRC_SESSION_SETUP, 0, 0, 1920, &active);
}

}  // namespace gr
