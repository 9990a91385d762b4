// Programmed-symbol cells: glyphs expanded from the store, scaled to the
// character cell and drawn in one plane, three colour planes or, for
// cells larger than 9 by 16, stretched plane by plane; and the glyphs of
// the pattern set.
#include <cstring>

#include "gr_char_calls.h"
#include "gr_draw.h"
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_session.h"
#include "gr_symbols.h"

namespace gr {

namespace {

constexpr int kSourceRows = 16;

// Scratch buffers, library-wide.
uint8_t gOnePlane[kGlyphBufferBytes];
uint8_t gPlanes[kGlyphPlanes][kGlyphBufferBytes];
uint8_t gScratch[kGlyphBufferBytes];
// GetPatternGlyph hands out pointers into this buffer, so a glyph stays valid until the next call
// clears it.
uint8_t gPatternPlanes[kGlyphPlanes][kPatternPlaneBytes];

// The byte of the set's storage at i, 0 outside it.
uint8_t StoreByte(int set, int32_t i) {
  if (set < 2 || set >= kSymbolSetCount) return 0;
  const SymbolSetBlock& b = grLib.symbolSets[set];
  if (b.data == nullptr || i < 0 || static_cast<uint32_t>(i) >= b.size) return 0;
  return b.data[i];
}

bool StoreHolds(int set, int32_t offset, int32_t count) {
  if (set < 2 || set >= kSymbolSetCount) return false;
  const SymbolSetBlock& b = grLib.symbolSets[set];
  return b.data != nullptr && offset > 0 && offset + count <= static_cast<int32_t>(b.size);
}

// The first two bytes hold the leftmost pixel of the 16 rows, high bit first; one byte a row
// follows for the other eight pixels. A row with its left bit set and byte 0x01 becomes 0x80,
// 0x80: the first and ninth pixels.
void ExpandType1(const uint8_t* g, uint8_t* out) {
  for (int r = 0; r < kSourceRows; ++r) {
    uint8_t c = g[2 + r];
    bool left = (g[r / 8] >> (7 - r % 8)) & 1;
    out[2 * r] = static_cast<uint8_t>((c >> 1) | (left ? 0x80 : 0));
    out[2 * r + 1] = static_cast<uint8_t>((c & 1) << 7);
  }
}

// Rows are nine bits each with no padding, so row 1 begins at bit 9, the second bit of byte 1.
// Sixteen rows fill 18 bytes exactly.
void ExpandType3(const uint8_t* g, uint8_t* out) {
  auto bit = [g](int i) { return (g[i / 8] >> (7 - i % 8)) & 1; };
  for (int r = 0; r < kSourceRows; ++r) {
    uint8_t b = 0;
    for (int i = 0; i < 8; ++i) b = static_cast<uint8_t>(b << 1 | bit(9 * r + i));
    out[2 * r] = b;
    out[2 * r + 1] = static_cast<uint8_t>(bit(9 * r + 8) << 7);
  }
}

// Which source line each target line takes.
void LineMap(int from, int to, int* map) {
  int s = 0, e;
  map[0] = 0;
  // Shrinking spreads the skipped lines by the error term: 16 to 12 starts at e = 4 and yields 0,
  // 1, 2, 4, 5, 6, 8, leaving out every fourth line.
  if (from > to) {
    e = from - to;
    for (int d = 1; d < to; ++d) {
      s += 1;
      e += from - to;
      if (e >= from) {
        e -= to;
        s += 1;
      }
      map[d] = s < from ? s : from - 1;
    }
  } else {
    e = 0;
    // Enlarging repeats lines: 2 to 4 gives 0, 0, 1, 1. Equal sizes keep e at 0, so s rises each
    // time and the map is the identity.
    for (int d = 1; d < to; ++d) {
      e += to - from;
      if (e < from)
        s += 1;
      else
        e -= to;
      if (s >= from) s = from - 1;
      map[d] = s;
    }
  }
}

int SourceHeight(int set) {
  int h = SymbolCellHeight(StorageSet(set));
  if (DrawingSession().screenModel >= 3) h = 12;
  return h > kSourceRows ? kSourceRows : h;
}

// One plane of rows of two bytes scaled in place to w x h, rows of
// ceil(w / 8) bytes.
void ScalePlane(uint8_t* plane, int sw, int sh, int w, int h) {
  // Scalable keeps w and h at 255 or less, so 256 entries suffice. Being static, these tables and
  // gScratch serve one call at a time.
  static int columns[256], rows[256];
  LineMap(sw, w, columns);
  LineMap(sh, h, rows);
  const int rowBytes = (w + 7) / 8;
  // The result is built aside because row sizes differ: at w = 18 a target row takes 3 bytes and
  // would overwrite two-byte source rows still to be read.
  std::memset(gScratch, 0, static_cast<size_t>(rowBytes) * h);
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = plane + 2 * rows[r];
    for (int c = 0; c < w; ++c) {
      int s = columns[c];
      if ((src[s / 8] >> (7 - s % 8)) & 1)
        gScratch[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
    }
  }
  std::memcpy(plane, gScratch, static_cast<size_t>(rowBytes) * h);
}

// Cells the scratch buffers hold; the source cell at most 16 by 16.
bool Scalable(int sw, int sh, int w, int h) {
  return sw > 0 && sh > 0 && w > 0 && h > 0 && w <= 255 && h <= 255;
}

uint16_t OffsetOf(int set, int plane, int index) {
  if (set < 0 || set >= kSymbolSetCount || index < 0 || index >= kGlyphCodes) return 0;
  return grSymbols.sets[set].offsets[plane][index];
}

void DrawLargeSymbolCell(int set, int index, int16_t x, int16_t y) {
  const SymbolSetInfo& info = grSymbols.sets[set];
  const int sw = info.cellWidth, sh = info.cellHeight;
  if (grLib.areaWidth == 0 || grLib.areaHeight == 0) return;
  const int16_t tw = Wrap16(sw * grLib.currentWidth / grLib.areaWidth + 1);
  const int16_t th = Wrap16(sh * grLib.currentHeight / grLib.areaHeight + 1);
  // y comes in as the lower edge of the cell and is moved up by the scaled height.
  y = Wrap16(y - th);
  const bool planes = set > 3 && info.colourPlanes != 0;
  // The first plane replaces the background and the other two are ORed onto it, so the planes must
  // be drawn in this order.
  const uint32_t rops[kGlyphPlanes] = {kRopSrcCopy, kRopSrcPaint, kRopSrcPaint};
  const uint16_t colours[kGlyphPlanes] = {4, 2, 3};
  for (int p = 0; p < (planes ? kGlyphPlanes : 1); ++p) {
    uint16_t offset = OffsetOf(set, p, index);
    if (offset == 0) continue;
    std::memset(gScratch, 0, sizeof gScratch);
    UnpackGlyphRows(set, offset, sw, sh, gScratch, sizeof gScratch);
    StretchGlyphPlane(x, y, gScratch, tw, th, static_cast<int16_t>(sw), static_cast<int16_t>(sh),
                      rops[p], planes ? colours[p] : DrawingState().colourIndex);
  }
}

void DrawColourSymbolCell(int set, int index, int16_t x, int16_t y, int16_t w, int16_t h) {
  set = StorageSet(set);
  // Cleared first, because a plane with offset 0 is not expanded and would still hold the pixels
  // of an earlier cell.
  for (auto& plane : gPlanes) std::memset(plane, 0, sizeof plane);
  const SymbolSetInfo& info = grSymbols.sets[set];
  uint16_t o1 = OffsetOf(set, 0, index);
  if (o1 != 0) ExpandGlyph(set, o1, gPlanes[0]);
  if (info.colourPlanes == 0) {
    BlitGlyph(x, y, gPlanes[0], w, h, static_cast<uint8_t>(set));
    return;
  }
  for (int p = 1; p < kGlyphPlanes; ++p) {
    uint16_t o = OffsetOf(set, p, index);
    if (o != 0) ExpandGlyph(set, o, gPlanes[p]);
  }
  ScaleGlyphPlanes3(gPlanes[1], gPlanes[2], gPlanes[0], w, h, static_cast<uint8_t>(set));
  DrawColourCell(gPlanes[1], gPlanes[2], gPlanes[0], x, y, w & 0xFF, h & 0xFF);
}

}  // namespace

// The 32 output bytes are cleared before any test, so a caller that ignores a false result still
// gets a blank glyph. Both types occupy 18 bytes in the store.
bool ExpandGlyph(int set, uint16_t offset, uint8_t* out32) {
  std::memset(out32, 0, 32);
  set = StorageSet(set);
  const uint8_t type = grSymbols.sets[StorageSet(set)].glyphType;
  if ((type != 1 && type != 3) || !StoreHolds(set, offset, 18)) return false;
  const uint8_t* g = grLib.symbolSets[set].data + offset;
  if (type == 1)
    ExpandType1(g, out32);
  else
    ExpandType3(g, out32);
  return true;
}

// Source bits run on from row to row while output rows are padded to 16 bits: at w = 18, row 1
// starts at source bit 18 but at output byte 4. Bits are ORed in, so the caller must clear the
// output first.
void UnpackGlyphRows(int set, uint16_t offset, int w, int h, uint8_t* out, int outBytes) {
  if (w <= 0 || h <= 0) return;
  const int rowBytes = (w + 15) / 16 * 2;
  int32_t bit = static_cast<int32_t>(offset) * 8;
  for (int r = 0; r < h && (r + 1) * rowBytes <= outBytes; ++r)
    for (int c = 0; c < w; ++c, ++bit)
      if ((StoreByte(set, bit / 8) >> (7 - bit % 8)) & 1)
        out[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
}

void ScaleGlyphPlanes3(uint8_t* p2, uint8_t* p3, uint8_t* p1, int16_t w, int16_t h, uint8_t set) {
  int sw = SymbolCellWidth(StorageSet(set));
  if (sw > kSourceRows) sw = kSourceRows;
  const int sh = SourceHeight(set);
  // Only the low byte counts: 256 becomes 0, fails Scalable and leaves the planes unscaled.
  w &= 0xFF;
  h &= 0xFF;
  if (!Scalable(sw, sh, w, h)) return;
  // Equal sizes still need a pass when a target row is not two bytes: an 8 by 16 cell must be
  // packed from two bytes a row into one.
  if (sw == w && sh == h && (w + 7) / 8 == 2) return;
  uint8_t* planes[kGlyphPlanes] = {p1, p2, p3};
  for (int i = 0; i < (p2 ? kGlyphPlanes : 1); ++i)
    if (planes[i]) ScalePlane(planes[i], sw, sh, w, h);
}

void ScaleGlyphPlanes(uint8_t* bits, int16_t w, int16_t h, uint8_t set) {
  if (bits) ScaleGlyphPlanes3(nullptr, nullptr, bits, w, h, set);
}

void DrawSymbolCell(uint8_t code, int16_t x, int16_t y) {
  const int set = DrawingSession().charSet;
  std::memset(gOnePlane, 0, sizeof gOnePlane);
  const int16_t w = grLib.cellWidth, h = grLib.cellHeight;
  if (code != 0 && code != 0x40 && set >= 2 && set <= 11) {
    // Codes above 0x40 count from 0x41, so 0x41 gives 0 and 0xC1 gives 0x80; lower codes are the
    // index itself.
    const int index = code > 0x40 ? code - 0x41 : code;
    if (SymbolCellWidth(set) > 9 && SymbolCellHeight(set) > 16) {
      DrawLargeSymbolCell(set, index, x, y);
      return;
    }
    if (set > 3) {
      DrawColourSymbolCell(set, index, x, y, w, h);
      return;
    }
    uint16_t offset = OffsetOf(set, 0, index);
    if (offset != 0) ExpandGlyph(set, offset, gOnePlane);
  }
  // A blank cell, a set 2 or 3 glyph, or a set the store does not hold.
  BlitGlyph(x, y, gOnePlane, w, h, static_cast<uint8_t>(set >= 2 && set <= 11 ? set : 2));
}

bool GetPatternGlyph(uint8_t code, PatternGlyph* glyph) {
  const int set = grSymbols.patternSet;
  if (glyph == nullptr || set < 8 || set > 11 || code < 0x41) return false;
  const int index = code - 0x41;
  // A glyph the set lacks leaves its planes clear.
  for (auto& plane : gPatternPlanes) std::memset(plane, 0, sizeof plane);
  for (int p = 0; p < kGlyphPlanes; ++p) {
    uint16_t offset = OffsetOf(set, p, index);
    if (offset == 0) continue;
    if (grSymbols.patternWidth == 9) {
      ExpandGlyph(set, offset, gPatternPlanes[p]);
    } else {
      // At other widths a row is one stored byte. It goes into the first byte of each two-byte
      // row, the layout ExpandGlyph also writes, and the second byte stays clear.
      for (int r = 0; r < grSymbols.patternHeight && r < kSourceRows; ++r)
        gPatternPlanes[p][2 * r] = StoreByte(set, offset + r);
    }
  }
  const bool onePlane = grSymbols.patternPlanes == 0;
  glyph->plane1 = gPatternPlanes[0];
  glyph->plane2 = onePlane ? nullptr : gPatternPlanes[1];
  glyph->plane3 = onePlane ? nullptr : gPatternPlanes[2];
  glyph->height = grSymbols.patternHeight == 16 ? 16 : 12;
  glyph->cellWidth = grSymbols.patternWidth;
  return true;
}

}  // namespace gr
