// Programmed symbols: the symbol-set store, its loads and the drawing of
// one symbol cell.
#pragma once

#include <cstdint>

namespace gr {

constexpr int kGlyphCodes = 191;           // codes 0x41 to 0xFF
constexpr int kGlyphPlanes = 3;
// Scratch bit buffers hold any cell of up to 255 x 255 pixels in rows of
// whole 16-bit words.
constexpr int kGlyphBufferBytes = 32 * 256;
constexpr int kPatternPlaneBytes = 32;

// What the last definition of a set said, per set number 0 to 11.
struct SymbolSetInfo {
  uint8_t localId;        // LCID
  uint8_t glyphType;      // FLAGS & 3
  uint8_t cellWidth, cellHeight;
  uint8_t colourPlanes;   // 0, or the COLOR byte
  uint16_t offsets[kGlyphPlanes][kGlyphCodes];   // 0: no glyph
  uint8_t present[kGlyphCodes];
};

struct SymbolStoreState {
  SymbolSetInfo sets[12];
  uint8_t lastSet;            // last set loaded (0: none)
  uint8_t indexPending;
  uint8_t patternSet;         // 0 before any
  uint8_t patternWidth, patternHeight, patternPlanes;
  uint8_t header[7];          // last structured-field header
  uint8_t extended[16];       // last extended parameter block
};
extern SymbolStoreState grSymbols;

// Sets 4 to 7 are the sets 8 to 11.
inline int StorageSet(int set) { return (set >= 4 && set <= 7) ? set + 4 : set; }

int ClearSymbolSet(int set);
int IsGlyphDefined(int set, uint8_t code);
// The first set 2 to 11 holding data whose local id is id, else 0.
uint8_t FindSymbolSet(uint8_t id);
// The cell size recorded for a set number (no aliasing); 0 for others.
uint8_t SymbolCellWidth(int set);
uint8_t SymbolCellHeight(int set);

// Glyph expansions into 16 rows of two bytes; false when the glyph's
// bytes lie outside the set's storage.
bool ExpandGlyph(int set, uint16_t offset, uint8_t* out32);
// w x h bits from the storage into rows of whole 16-bit words (ORed).
void UnpackGlyphRows(int set, uint16_t offset, int w, int h, uint8_t* out,
                     int outBytes);
// Planes of rows of two bytes scaled in place to w x h (rows of
// ceil(w / 8) bytes); p2 and p3 only when p2 is given.
void ScaleGlyphPlanes3(uint8_t* p2, uint8_t* p3, uint8_t* p1, int16_t w,
                       int16_t h, uint8_t set);

}  // namespace gr
