// The drawing device: everything the portable graphics core asks of the
// platform.  On Windows graphics/win/ implements it with GDI; the native
// tests use a recording implementation.
//
// The device keeps one drawing batch at a time (a device context that is
// either the session window's own or one handed in), the batch's current
// pen and pattern brush, and a glyph memory context created on the first
// mono blit of a batch.  Calls that draw or change the batch context do
// nothing while no batch is open.
#pragma once

#include <cstdint>

#include "gr_types.h"

namespace gr {

// Values with the platform's meaning (ROP2 codes, pen styles, ...).
enum : int {
  kRop2MaskPen = 9,
  kRop2CopyPen = 13,
  kRop2MergePen = 15,
  kRop2XorPen = 7,
  kPenSolid = 0,
  kPenDash = 1,
  kPenDot = 2,
  kPenDashDot = 3,
  kPenDashDotDot = 4,
  kPenNull = 5,
  kFillAlternate = 1,
  kFillWinding = 2,
};
// Raster operations of the mono blits.
enum : uint32_t {
  kRopSrcCopy = 0x00CC0020,
  kRopSrcPaint = 0x00EE0086,
  kRopSrcAnd = 0x008800C6,
  kRopSrcInvert = 0x00660046,
  kRopDstInvert = 0x00550009,
  kRopPatPaint = 0x00FA0089,
};

// The four shared cursor bitmaps.
enum GrCursorBitmap : int {
  kCursorShortVertical = 0,    // 8 x 32
  kCursorShortHorizontal = 1,  // 32 x 1
  kCursorLongVertical = 2,     // 8 x 480
  kCursorLongHorizontal = 3,   // 640 x 1
  kCursorBitmapCount = 4,
};

class GrDraw {
 public:
  virtual ~GrDraw() = default;

  // ---- memory ----
  // A zero-filled block that stays put until freed (movable global memory
  // on Windows, locked at once); nullptr when none can be had.
  virtual void* AllocBlock(uint32_t bytes) = 0;
  virtual void FreeBlock(void* block) = 0;

  // ---- library lifetime ----
  // A monochrome bitmap; rows are whole 16-bit words, most significant bit
  // the leftmost pixel.
  virtual void CreateCursorBitmap(GrCursorBitmap id, int width, int height,
                                  const uint8_t* bits) = 0;
  virtual void DeleteCursorBitmaps() = 0;
  // The session's memory context (compatible with its window); deleting a
  // session that has none does nothing.
  virtual void CreateMemoryDc(int session, GrHandle window) = 0;
  virtual void DeleteMemoryDc(int session) = 0;

  // ---- drawing batch ----
  // Opens the batch on dc, or on the window's own context when dc is 0.
  // False when no context could be had (no batch is then open).
  virtual bool BeginBatch(int session, GrHandle window, GrHandle dc) = 0;
  // Deletes the glyph context, and releases the window context unless it
  // was handed in; the batch is closed.
  virtual void EndBatch() = 0;
  virtual bool InBatch() const = 0;
  // A context handed in for one call (string and character drawing): it
  // becomes the batch context until PopDc, which deletes whatever was
  // created on it and gives back the batch that was open before, as it was.
  virtual void PushDc(GrHandle dc) = 0;
  virtual void PopDc() = 0;

  // ---- batch context state ----
  virtual void SetWindowOrigin(int x, int y) = 0;
  virtual void SetRop2(int rop2) = 0;
  virtual void SetBkColour(GrRgb colour) = 0;
  virtual void SetTextColour(GrRgb colour) = 0;
  virtual GrRgb BkColour() const = 0;
  virtual GrRgb TextColour() const = 0;
  virtual void SetBkTransparent(bool transparent) = 0;
  virtual void SetPolyFillMode(int mode) = 0;
  virtual void SetTextMapMode() = 0;

  // ---- pen and brush ----
  // A new pen becomes the current pen and is selected; the pen it
  // displaces is deleted.
  virtual void SetPen(int style, int width, GrRgb colour) = 0;
  virtual void SelectCurrentPen() = 0;
  virtual void SelectNullPen() = 0;
  // A pattern brush from a monochrome bitmap (rows of 16-bit words; 0 bits
  // take the text colour, 1 bits the background colour at the time of the
  // call); it is selected and the brush it displaces deleted.
  virtual void SetMonoBrush(int width, int height, const uint8_t* bits) = 0;
  // A pattern brush from colour pixels, row by row.
  virtual void SetColourBrush(int width, int height, const GrRgb* pixels) = 0;
  // The stock black pen and brush are selected; current pen and brush
  // deleted.
  virtual void ReleaseObjects() = 0;

  // ---- drawing on the batch context ----
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Polyline(const GrPoint* points, int count) = 0;
  virtual void Polygon(const GrPoint* points, int count) = 0;
  virtual void PolyPolygon(const GrPoint* points, const int* counts,
                           int polygons) = 0;
  virtual void SetPixel(int x, int y, GrRgb colour) = 0;
  // Text in the graphics font, cellWidth by cellHeight, created and
  // deleted around the call.
  virtual void FontText(int x, int y, const uint8_t* text, int count,
                        int cellWidth, int cellHeight) = 0;
  // A w x h monochrome bitmap (rows of 16-bit words) blitted at (x, y)
  // through the glyph context with rop; the batch's colours apply.
  virtual void BlitMono(int x, int y, int w, int h, const uint8_t* bits,
                        uint32_t rop) = 0;
  // A bw x bh monochrome bitmap stretched to tw x th at (x, y), stretch mode
  // white-on-black.
  virtual void StretchMono(int x, int y, int tw, int th, const uint8_t* bits,
                           int bw, int bh, uint32_t rop) = 0;

  // ---- GIN cursor, drawn on the window's own context ----
  // False when the session has no window.  The memory context is made
  // here when the session has none yet.
  virtual bool BeginCursorDraw(int session, GrHandle window, int originX,
                               int originY) = 0;
  // The cursor bitmap stretched onto (x, y, w, h) with SRCINVERT, the
  // background colour set to bk first.
  virtual void XorCursorBitmap(GrCursorBitmap id, int x, int y, int w, int h,
                               GrRgb bk) = 0;
  virtual void EndCursorDraw() = 0;

  // ---- the batch context's own objects ----
  // Its pen, brush and raster operation, taken when the batch opens and
  // put back (after ReleaseObjects has let the library's own go) before
  // the context is released or handed back.  A device without a context
  // of its own has nothing to do.
  virtual void TakeDcOriginals() {}
  virtual void PutBackDcOriginals() {}
};

// The device the library draws through (set by the platform before
// GrInitDll; tests set a recording one).
void SetGrDraw(GrDraw* draw);
GrDraw& Draw();

}  // namespace gr
