// A drawing device that records every call as one line of text, for the
// native tests: "LineTo 10 20", "SetPen 0 1 #ffffff", ...  Colours are
// written #rrggbb, handles in decimal.
#pragma once

#include <string>
#include <vector>

#include "gr_draw.h"

namespace gr {

class RecordingDraw : public GrDraw {
 public:
  std::vector<std::string> calls;
  // Allocations still to succeed before every later one fails (-1: never
  // fail).
  int allocationsLeft = -1;
  int blocksHeld = 0;

  void Clear() { calls.clear(); }
  // The calls joined with "; ".
  std::string Joined() const;
  // Calls whose text starts with prefix.
  int Count(const std::string& prefix) const;
  std::vector<std::string> Matching(const std::string& prefix) const;

  void* AllocBlock(uint32_t bytes) override;
  void FreeBlock(void* block) override;
  void CreateCursorBitmap(GrCursorBitmap id, int width, int height, const uint8_t* bits) override;
  void DeleteCursorBitmaps() override;
  void CreateMemoryDc(int session, GrHandle window) override;
  void DeleteMemoryDc(int session) override;
  bool BeginBatch(int session, GrHandle window, GrHandle dc) override;
  void EndBatch() override;
  bool InBatch() const override { return dc_ != 0; }
  void PushDc(GrHandle dc) override;
  void PopDc() override;
  void SetWindowOrigin(int x, int y) override;
  void SetRop2(int rop2) override;
  void SetBkColour(GrRgb colour) override;
  void SetTextColour(GrRgb colour) override;
  GrRgb BkColour() const override { return bk_; }
  GrRgb TextColour() const override { return text_; }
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

  // Cursor bitmaps and memory contexts held now.
  int bitmapsHeld = 0;
  std::vector<int> memoryDcs;   // sessions that have one

 private:
  void Record(const std::string& line);
  GrHandle dc_ = 0;
  bool callersDc_ = false;
  GrRgb bk_ = 0xFFFFFF, text_ = 0;
  struct Saved {
    GrHandle dc;
    GrRgb bk, text;
  };
  std::vector<Saved> pushed_;
};

// "#rrggbb"
std::string RgbText(GrRgb colour);

}  // namespace gr
