// The drawing device on GDI.
#include "gdi_draw.h"

#include <cstring>

namespace gr {

namespace {

// Stretch mode of the cursor and glyph stretches.
constexpr int kWhiteOnBlack = WHITEONBLACK;

// One plane, one bit a pixel. CreateBitmap reads rows padded to 16 bits, so a 9-pixel row takes 2
// bytes and a 17-pixel row 4.
HBITMAP MonoBitmap(int w, int h, const uint8_t* bits) {
  return CreateBitmap(w, h, 1, 1, bits);
}

}  // namespace

// The block is zeroed and stays locked for its whole life, which keeps the pointer valid although
// the memory is moveable. FreeBlock finds the handle again from the pointer.
void* GdiDraw::AllocBlock(uint32_t bytes) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!handle) return nullptr;
  void* p = GlobalLock(handle);
  if (!p) GlobalFree(handle);
  return p;
}

void GdiDraw::FreeBlock(void* block) {
  if (!block) return;
  HGLOBAL handle = GlobalHandle(block);
  if (!handle) return;
  GlobalUnlock(handle);
  GlobalFree(handle);
}

// Replaces any earlier bitmap of the same id. The size is kept because XorCursorBitmap needs it as
// the source extent of its stretch.
void GdiDraw::CreateCursorBitmap(GrCursorBitmap id, int width, int height, const uint8_t* bits) {
  if (id < 0 || id >= kCursorBitmapCount) return;
  if (cursorBitmaps_[id]) DeleteObject(cursorBitmaps_[id]);
  cursorBitmaps_[id] = MonoBitmap(width, height, bits);
  cursorSizes_[id][0] = width;
  cursorSizes_[id][1] = height;
}

void GdiDraw::DeleteCursorBitmaps() {
  for (HBITMAP& b : cursorBitmaps_) {
    if (b) DeleteObject(b);
    // Cleared so that XorCursorBitmap skips the id and a second call deletes nothing twice.
    b = nullptr;
  }
}

// A session that already has a context keeps it. The window's context serves only as the model and
// is released at once; the memory context outlives it.
void GdiDraw::CreateMemoryDc(int session, GrHandle window) {
  if (session < 0 || session >= kGrWindowCount || memoryDcs_[session]) return;
  HWND hwnd = reinterpret_cast<HWND>(window);
  HDC windowDc = GetDC(hwnd);
  memoryDcs_[session] = CreateCompatibleDC(windowDc);
  if (windowDc) ReleaseDC(hwnd, windowDc);
}

void GdiDraw::DeleteMemoryDc(int session) {
  if (session < 0 || session >= kGrWindowCount || !memoryDcs_[session]) return;
  DeleteDC(memoryDcs_[session]);
  memoryDcs_[session] = nullptr;
}

bool GdiDraw::BeginBatch(int, GrHandle window, GrHandle dc) {
  if (batch_.dc) EndBatch();
  batch_ = Batch{};
  batch_.window = reinterpret_cast<HWND>(window);
  if (dc) {
    batch_.dc = reinterpret_cast<HDC>(dc);
  } else if (batch_.window) {
    batch_.dc = GetDC(batch_.window);
    batch_.ownDc = batch_.dc != nullptr;
  }
  return batch_.dc != nullptr;
}

// Also serves ReleaseObjects in the middle of a batch, so the context must stay usable: stock
// objects are selected in place of the pen and brush, which GDI would not delete while selected.
void GdiDraw::DeleteMadeObjects() {
  if (!batch_.dc) return;
  if (batch_.glyphDc) DeleteDC(batch_.glyphDc);
  batch_.glyphDc = nullptr;
  if (batch_.pen) {
    SelectObject(batch_.dc, GetStockObject(BLACK_PEN));
    DeleteObject(batch_.pen);
    batch_.pen = nullptr;
  }
  if (batch_.brush) {
    SelectObject(batch_.dc, GetStockObject(BLACK_BRUSH));
    DeleteObject(batch_.brush);
    batch_.brush = nullptr;
  }
}

void GdiDraw::EndBatch() {
  DeleteMadeObjects();
  // Only a context this device obtained is released.
  if (batch_.ownDc) ReleaseDC(batch_.window, batch_.dc);
  batch_ = Batch{};
}

// The originals are stored in batch_, so they must be taken after BeginBatch and put back before
// EndBatch, both of which reset it.
void GdiDraw::TakeDcOriginals() {
  if (batch_.dc) batch_.originals = gr::TakeDcOriginals(batch_.dc);
}
void GdiDraw::PutBackDcOriginals() {
  if (batch_.dc) gr::PutBackDcOriginals(batch_.dc, batch_.originals);
}

// Sets the current batch aside, with its objects and ownership, and starts an empty one on the
// given context. Both contexts' states are saved, so PopDc can undo what is selected or set in
// between. Calls may nest.
void GdiDraw::PushDc(GrHandle dc) {
  pushed_.push_back(batch_);
  HDC handed = reinterpret_cast<HDC>(dc);
  if (batch_.dc) SaveDC(batch_.dc);
  batch_ = Batch{};
  batch_.dc = handed;
  if (handed) batch_.savedState = SaveDC(handed);
}

void GdiDraw::PopDc() {
  if (pushed_.empty()) return;
  HDC handed = batch_.dc;
  int saved = batch_.savedState;
  // Restoring comes first because it deselects the pen and brush, which can then be deleted. A
  // saved state of 0 means SaveDC failed.
  if (handed && saved) RestoreDC(handed, saved);
  // Objects made for the handed-in context are no longer selected.
  if (batch_.glyphDc) DeleteDC(batch_.glyphDc);
  if (batch_.pen) DeleteObject(batch_.pen);
  if (batch_.brush) DeleteObject(batch_.brush);
  batch_ = pushed_.back();
  pushed_.pop_back();
  // -1 restores the most recent save, the one PushDc made on the outer context.
  if (batch_.dc) RestoreDC(batch_.dc, -1);
}

void GdiDraw::SetWindowOrigin(int x, int y) {
  if (batch_.dc) SetWindowOrgEx(batch_.dc, x, y, nullptr);
}
void GdiDraw::SetRop2(int rop2) {
  if (batch_.dc) SetROP2(batch_.dc, rop2);
}
void GdiDraw::SetBkColour(GrRgb colour) {
  if (batch_.dc) SetBkColor(batch_.dc, colour);
}
void GdiDraw::SetTextColour(GrRgb colour) {
  if (batch_.dc) SetTextColor(batch_.dc, colour);
}
GrRgb GdiDraw::BkColour() const { return batch_.dc ? GetBkColor(batch_.dc) : 0; }
GrRgb GdiDraw::TextColour() const { return batch_.dc ? GetTextColor(batch_.dc) : 0; }
void GdiDraw::SetBkTransparent(bool transparent) {
  if (batch_.dc) SetBkMode(batch_.dc, transparent ? TRANSPARENT : OPAQUE);
}
void GdiDraw::SetPolyFillMode(int mode) {
  if (batch_.dc) ::SetPolyFillMode(batch_.dc, mode);
}
void GdiDraw::SetTextMapMode() {
  if (!batch_.dc) return;
  SetMapMode(batch_.dc, MM_TEXT);
  SetBkMode(batch_.dc, TRANSPARENT);
}

// The new pen is selected before the old one is deleted, and if it cannot be created the old one
// stays in use.
void GdiDraw::SetPen(int style, int width, GrRgb colour) {
  if (!batch_.dc) return;
  HPEN pen = CreatePen(style, width, colour);
  if (!pen) return;
  SelectObject(batch_.dc, pen);
  if (batch_.pen) DeleteObject(batch_.pen);
  batch_.pen = pen;
}

void GdiDraw::SelectCurrentPen() {
  if (batch_.dc && batch_.pen) SelectObject(batch_.dc, batch_.pen);
}

// batch_.pen is left alone, so SelectCurrentPen can bring it back.
void GdiDraw::SelectNullPen() {
  if (batch_.dc) SelectObject(batch_.dc, GetStockObject(NULL_PEN));
}

// Takes ownership of the brush; a null one leaves the previous brush in place. Callers have
// already checked the context.
void GdiDraw::SelectBrush(HBRUSH brush) {
  if (!brush) return;
  SelectObject(batch_.dc, brush);
  if (batch_.brush) DeleteObject(batch_.brush);
  batch_.brush = brush;
}

void GdiDraw::SetMonoBrush(int width, int height, const uint8_t* bits) {
  if (!batch_.dc) return;
  HBITMAP bitmap = MonoBitmap(width, height, bits);
  if (!bitmap) return;
  HBRUSH brush = CreatePatternBrush(bitmap);
  // The pattern brush has its own copy of the pattern, so the bitmap can go at once.
  DeleteObject(bitmap);
  SelectBrush(brush);
}

// Builds a packed DIB, the header directly followed by the pixels, since 32-bit BI_RGB has no
// colour table.
void GdiDraw::SetColourBrush(int width, int height, const GrRgb* pixels) {
  if (!batch_.dc || width <= 0 || height <= 0) return;
  std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(width) * height * 4);
  BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;   // bottom-up
  header->biPlanes = 1;
  header->biBitCount = 32;
  header->biCompression = BI_RGB;
  uint8_t* out = dib.data() + sizeof(BITMAPINFOHEADER);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      GrRgb p = pixels[r * width + c];
      // The input is top-down and the DIB bottom-up, so with height 8 row 0 is written as row 7.
      // GrRgb has red in its low byte while the DIB wants blue first: 0x000000FF becomes 00 00 FF
      // 00.
      uint8_t* q = out + (static_cast<size_t>(height - 1 - r) * width + c) * 4;
      q[0] = static_cast<uint8_t>(p >> 16);
      q[1] = static_cast<uint8_t>(p >> 8);
      q[2] = static_cast<uint8_t>(p);
      q[3] = 0;
    }
  SelectBrush(CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS));
}

void GdiDraw::ReleaseObjects() { DeleteMadeObjects(); }

std::vector<POINT> GdiDraw::Points(const GrPoint* points, int count) const {
  std::vector<POINT> out(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) out[i] = POINT{points[i].x, points[i].y};
  return out;
}

void GdiDraw::MoveTo(int x, int y) {
  if (batch_.dc) MoveToEx(batch_.dc, x, y, nullptr);
}
void GdiDraw::LineTo(int x, int y) {
  if (batch_.dc) ::LineTo(batch_.dc, x, y);
}
void GdiDraw::Polyline(const GrPoint* points, int count) {
  if (!batch_.dc || count <= 0) return;
  std::vector<POINT> p = Points(points, count);
  ::Polyline(batch_.dc, p.data(), count);
}
void GdiDraw::Polygon(const GrPoint* points, int count) {
  if (!batch_.dc || count <= 0) return;
  std::vector<POINT> p = Points(points, count);
  ::Polygon(batch_.dc, p.data(), count);
}
// The points of all polygons lie one after another, so counts of 4 and 3 read 7 points.
void GdiDraw::PolyPolygon(const GrPoint* points, const int* counts, int polygons) {
  if (!batch_.dc || polygons <= 0) return;
  int total = 0;
  std::vector<INT> c(counts, counts + polygons);
  for (int n : c) total += n;
  std::vector<POINT> p = Points(points, total);
  ::PolyPolygon(batch_.dc, p.data(), c.data(), polygons);
}
void GdiDraw::SetPixel(int x, int y, GrRgb colour) {
  if (batch_.dc) ::SetPixel(batch_.dc, x, y, colour);
}

void GdiDraw::FontText(int x, int y, const uint8_t* text, int count, int cellWidth,
                       int cellHeight) {
  if (!batch_.dc || !text || count <= 0) return;
  // Only the low bytes of the cell size count: 0x109 by 0x10F asks for 9 by 15. The font lives for
  // this call alone and is deselected before it is deleted.
  HFONT font = CreateFontA(cellHeight & 0xFF, cellWidth & 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           GraphicsFontPitch(), GraphicsFontFace());
  if (!font) return;
  HGDIOBJ old = SelectObject(batch_.dc, font);
  TextOutA(batch_.dc, x, y, reinterpret_cast<const char*>(text), count);
  SelectObject(batch_.dc, old);
  DeleteObject(font);
}

void GdiDraw::BlitMono(int x, int y, int w, int h, const uint8_t* bits, uint32_t rop) {
  if (!batch_.dc || w <= 0 || h <= 0) return;
  // Made at the first blit and reused until the batch's objects are deleted, which spares a
  // context for each glyph.
  if (!batch_.glyphDc) batch_.glyphDc = CreateCompatibleDC(batch_.dc);
  HBITMAP bitmap = MonoBitmap(w, h, bits);
  if (!batch_.glyphDc || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    return;
  }
  HGDIOBJ old = SelectObject(batch_.glyphDc, bitmap);
  BitBlt(batch_.dc, x, y, w, h, batch_.glyphDc, 0, 0, rop);
  // The bitmap must leave the context before it can be deleted; this also leaves glyphDc ready for
  // the next glyph.
  SelectObject(batch_.glyphDc, old);
  DeleteObject(bitmap);
}

void GdiDraw::StretchMono(int x, int y, int tw, int th, const uint8_t* bits, int bw, int bh,
                          uint32_t rop) {
  if (!batch_.dc || bw <= 0 || bh <= 0) return;
  HDC memory = CreateCompatibleDC(batch_.dc);
  HBITMAP bitmap = MonoBitmap(bw, bh, bits);
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // When a stretch shrinks the bitmap, this mode combines the merged rows and columns with OR,
    // so white pixels survive at the expense of black ones.
    SetStretchBltMode(batch_.dc, kWhiteOnBlack);
    StretchBlt(batch_.dc, x, y, tw, th, memory, 0, 0, bw, bh, rop);
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
}

// The cursor is drawn through its own window context, apart from any batch. After true the caller
// must call EndCursorDraw to release it; on false nothing is held.
bool GdiDraw::BeginCursorDraw(int session, GrHandle window, int originX, int originY) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  if (!hwnd || session < 0 || session >= kGrWindowCount) return false;
  // A window handed in after start-up gets its memory context now.
  if (!memoryDcs_[session]) CreateMemoryDc(session, window);
  cursorDc_ = GetDC(hwnd);
  if (!cursorDc_ || !memoryDcs_[session]) {
    if (cursorDc_) ReleaseDC(hwnd, cursorDc_);
    cursorDc_ = nullptr;
    return false;
  }
  cursorWindow_ = hwnd;
  cursorSession_ = session;
  SetWindowOrgEx(cursorDc_, originX, originY, nullptr);
  SetStretchBltMode(cursorDc_, kWhiteOnBlack);
  return true;
}

// Set bits of the monochrome source take the colour bk, which is XORed onto the window. White over
// 0x0000FF gives 0xFFFF00, and the same call again gives 0x0000FF back, so a second draw removes
// the cursor.
void GdiDraw::XorCursorBitmap(GrCursorBitmap id, int x, int y, int w, int h, GrRgb bk) {
  if (!cursorDc_ || id < 0 || id >= kCursorBitmapCount || !cursorBitmaps_[id]) return;
  HDC memory = memoryDcs_[cursorSession_];
  HGDIOBJ old = SelectObject(memory, cursorBitmaps_[id]);
  SetBkColor(cursorDc_, bk);
  StretchBlt(cursorDc_, x, y, w, h, memory, 0, 0, cursorSizes_[id][0], cursorSizes_[id][1],
             SRCINVERT);
  SelectObject(memory, old);
}

void GdiDraw::EndCursorDraw() {
  if (!cursorDc_) return;
  // A window with a private context keeps its settings after release, so the origin is put back to
  // 0 first.
  SetWindowOrgEx(cursorDc_, 0, 0, nullptr);
  ReleaseDC(cursorWindow_, cursorDc_);
  cursorDc_ = nullptr;
}

}  // namespace gr
