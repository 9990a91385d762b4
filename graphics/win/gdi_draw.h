// The drawing device on GDI.
#pragma once

#include <windows.h>

#include <vector>

#include "gdi_context.h"
#include "gr_draw.h"

namespace gr {

class GdiDraw final : public GrDraw {
 public:
  void* AllocBlock(uint32_t bytes) override;
  void FreeBlock(void* block) override;
  void CreateCursorBitmap(GrCursorBitmap id, int width, int height, const uint8_t* bits) override;
  void DeleteCursorBitmaps() override;
  void CreateMemoryDc(int session, GrHandle window) override;
  void DeleteMemoryDc(int session) override;
  bool BeginBatch(int session, GrHandle window, GrHandle dc) override;
  void EndBatch() override;
  bool InBatch() const override { return batch_.dc != nullptr; }
  void PushDc(GrHandle dc) override;
  void PopDc() override;
  void SetWindowOrigin(int x, int y) override;
  void SetRop2(int rop2) override;
  void SetBkColour(GrRgb colour) override;
  void SetTextColour(GrRgb colour) override;
  GrRgb BkColour() const override;
  GrRgb TextColour() const override;
  void SetBkTransparent(bool transparent) override;
  void SetPolyFillMode(int mode) override;
  void SetTextMapMode() override;
  void SetPen(int style, int width, GrRgb colour) override;
  void SelectCurrentPen() override;
  void SelectNullPen() override;
  void SetMonoBrush(int width, int height, const uint8_t* bits) override;
  void SetColourBrush(int width, int height, const GrRgb* pixels) override;
  void ReleaseObjects() override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Polyline(const GrPoint* points, int count) override;
  void Polygon(const GrPoint* points, int count) override;
  void PolyPolygon(const GrPoint* points, const int* counts, int polygons) override;
  void SetPixel(int x, int y, GrRgb colour) override;
  void FontText(int x, int y, const uint8_t* text, int count, int cellWidth,
                int cellHeight) override;
  void BlitMono(int x, int y, int w, int h, const uint8_t* bits, uint32_t rop) override;
  void StretchMono(int x, int y, int tw, int th, const uint8_t* bits, int bw, int bh,
                   uint32_t rop) override;
  bool BeginCursorDraw(int session, GrHandle window, int originX, int originY) override;
  void XorCursorBitmap(GrCursorBitmap id, int x, int y, int w, int h, GrRgb bk) override;
  void EndCursorDraw() override;
  void TakeDcOriginals() override;
  void PutBackDcOriginals() override;

 private:
  // The batch: its context, where it came from, what was made on it.
  struct Batch {
    // Doubles as the batch flag: InBatch() is true exactly while this is non-null, so it must go
    // back to null when a batch ends.
    HDC dc = nullptr;
    HWND window = nullptr;
    // A context from GetDC has to go back through ReleaseDC with the same window, which is why the
    // window is kept beside it.
    bool ownDc = false;     // from GetDC of the window
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HDC glyphDc = nullptr;
    // SaveDC returns 0 on failure, so 0 can stand for "nothing to restore".
    int savedState = 0;     // SaveDC of a handed-in context
    DcOriginals originals;  // the context's own pen, brush and ROP
  };
  void SelectBrush(HBRUSH brush);
  void DeleteMadeObjects();
  std::vector<POINT> Points(const GrPoint* points, int count) const;

  Batch batch_;
  // Copying a Batch copies handle values, not the GDI objects behind them, so two copies must not
  // both delete the same pen or brush.
  std::vector<Batch> pushed_;
  HBITMAP cursorBitmaps_[kCursorBitmapCount] = {};
  int cursorSizes_[kCursorBitmapCount][2] = {};
  HDC memoryDcs_[kGrWindowCount] = {};
  // Kept apart from batch_.dc, so InBatch() does not report a cursor drawing.
  HDC cursorDc_ = nullptr;
  HWND cursorWindow_ = nullptr;
  int cursorSession_ = 0;
};

}  // namespace gr
