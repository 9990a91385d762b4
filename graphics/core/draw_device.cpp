// The drawing device in use; until the platform sets one, a device that
// draws nothing and hands out plain zeroed memory.
#include <cstdlib>

#include "gr_draw.h"

namespace gr {

namespace {

// Keeps one pointer to the device in use, which Draw() hands out as a reference and SetGrDraw
// replaces. Until a device is set, it points at a NullDraw, whose BeginBatch and InBatch both
// answer false, so BeginGraphicsDrawing gives up before it loads any pen or position. Only the two
// memory calls do real work there, so symbol storage can be allocated before a device exists.
class NullDraw final : public GrDraw {
 public:
  // The result is null when calloc fails. Blocks go back through the FreeBlock of the device that
  // made them, so free them before switching devices.
  void* AllocBlock(uint32_t bytes) override { return std::calloc(1, bytes); }
  void FreeBlock(void* block) override { std::free(block); }
  void CreateCursorBitmap(GrCursorBitmap, int, int, const uint8_t*) override {}
  void DeleteCursorBitmaps() override {}
  void CreateMemoryDc(int, GrHandle) override {}
  void DeleteMemoryDc(int) override {}
  bool BeginBatch(int, GrHandle, GrHandle) override { return false; }
  void EndBatch() override {}
  bool InBatch() const override { return false; }
  void PushDc(GrHandle) override {}
  void PopDc() override {}
  void SetWindowOrigin(int, int) override {}
  void SetRop2(int) override {}
  void SetBkColour(GrRgb) override {}
  void SetTextColour(GrRgb) override {}
  GrRgb BkColour() const override { return 0; }
  GrRgb TextColour() const override { return 0; }
  void SetBkTransparent(bool) override {}
  void SetPolyFillMode(int) override {}
  void SetTextMapMode() override {}
  void SetPen(int, int, GrRgb) override {}
  void SelectCurrentPen() override {}
  void SelectNullPen() override {}
  void SetMonoBrush(int, int, const uint8_t*) override {}
  void SetColourBrush(int, int, const GrRgb*) override {}
  void ReleaseObjects() override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Polyline(const GrPoint*, int) override {}
  void Polygon(const GrPoint*, int) override {}
  void PolyPolygon(const GrPoint*, const int*, int) override {}
  void SetPixel(int, int, GrRgb) override {}
  void FontText(int, int, const uint8_t*, int, int, int) override {}
  void BlitMono(int, int, int, int, const uint8_t*, uint32_t) override {}
  void StretchMono(int, int, int, int, const uint8_t*, int, int, uint32_t) override {}
  bool BeginCursorDraw(int, GrHandle, int, int) override { return false; }
  void XorCursorBitmap(GrCursorBitmap, int, int, int, int, GrRgb) override {}
  void EndCursorDraw() override {}
};

NullDraw gNullDraw;
GrDraw* gDraw = &gNullDraw;

}  // namespace

// Null selects the do-nothing device again, which keeps gDraw non-null for Draw(). The device is
// not owned and must outlive its use here.
void SetGrDraw(GrDraw* draw) { gDraw = draw ? draw : &gNullDraw; }

GrDraw& Draw() { return *gDraw; }

}  // namespace gr
