// Routines of the character-string and programmed-symbol areas that the
// attribute orders, the session reset and the pattern brushes call.
#pragma once

#include <cstdint>

namespace gr {

// character attributes
void SetCharSet(uint8_t set);
void SetCharDirection(uint8_t direction);
void SetCharCell(int16_t width, int16_t height, int16_t a, int16_t b, uint8_t mode);
void SetCharAngle(int16_t x, int16_t y);
void SetCharShear(int16_t x, int16_t y);
// The character attributes of a new segment.
void ResetCharAttributes();
// Default cell and box, string-state flags of every session, angle and set.
void ResetCharacterDefaults();

// programmed symbols
// Control sub-order of class 3, code 1 or 3 (both forms read alike); reads
// its operands through the parameter readers.
void DefineSymbolSet();
// Whether a pattern symbol set has been defined.
bool PatternSymbolSetDefined();

// A glyph of the pattern symbol set: three planes of up to 32 bytes, two
// bytes a row (byte 2r pixels 0 to 7 of row r, bit 7 of byte 2r + 1 pixel 8).
struct PatternGlyph {
  const uint8_t* plane1;   // blue, or the one plane
  const uint8_t* plane2;   // red; nullptr for a one-plane set
  const uint8_t* plane3;   // green; nullptr for a one-plane set
  uint8_t height;          // 16 or 12
  uint8_t cellWidth;       // of the set; 9 gives a ninth column
};
// False without a pattern set; a glyph the set lacks has clear planes.
bool GetPatternGlyph(uint8_t code, PatternGlyph* glyph);

// Scales a glyph in place from the set's cell to w x h pixels (rows of
// ceil(w / 8) bytes); bits has room for the larger of the two.
void ScaleGlyphPlanes(uint8_t* bits, int16_t w, int16_t h, uint8_t set);

}  // namespace gr
