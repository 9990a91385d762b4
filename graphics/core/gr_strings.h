// Character strings: the per-session character attributes, the three ways
// a string is drawn (graphics font, programmed-symbol cells, stroke font),
// the stroke grid and the stroke font itself.
#pragma once

#include <cstdint>

#include "gr_char_calls.h"
#include "gr_types.h"

namespace gr {

// The character attributes of one session.
struct CharAttributes {
  int16_t angleX, angleY;
  uint8_t angleClass;          // 0 horizontal, 1 vertical, 2 any other
  int16_t cellWidth, cellHeight;
  int16_t fractionWidth, fractionHeight;
  uint16_t fractionFormat;     // 1: 1/256, 2: 1/32768, else whole units
  uint8_t direction;           // 0 right, 1 left, 2 up, 3 down
  int16_t shearX, shearY;
  uint8_t shearFlag;
  uint8_t changed;             // the stroke grid must be rebuilt
};
extern CharAttributes grCharAttributes[kGrWindowCount];
CharAttributes& DrawingCharAttributes();

constexpr int kStrokeColumns = 9;   // grid lines 0 to 8
constexpr int kStrokeRows = 13;     // grid lines 0 to 12

// Device offsets of the stroke font's grid points for the string in hand.
struct StrokeGrid {
  int16_t x[kStrokeColumns][kStrokeRows];
  int16_t y[kStrokeColumns][kStrokeRows];
  int16_t advanceX, advanceY;
  int16_t offsetX, offsetY;
};

// Library-wide values of the string being drawn.
struct StringMetrics {
  double cosine, sine;
  double advanceX, advanceY;   // per character, graphics units
  double boxWidth, boxHeight;  // stroke box, pixels
  StrokeGrid grid;
  int8_t gridSession;          // whose attributes and box the grid has
  int16_t gridWidth, gridHeight;
  uint8_t labelFlag;           // set once, kept while loaded
};
extern StringMetrics grString;

// ---- attributes ----
// Whether the text begins with one of the two labels; sets the flag.
void CheckStringLabel(const uint8_t* text);

// ---- drawing ----
void ComputeCharMetrics();
void UpdateStrokeGrid();
// The grid of a bw x bh stroke box (advance, offset and points), sheared
// and turned by the session's attributes.
void SetStrokeBox(int16_t bw, int16_t bh);
void AdvanceCharPosition(int16_t* x, int16_t* y, int i);
void DrawCharString(int16_t x, int16_t y, const uint8_t* text, int16_t count);
void DrawStrokeText(int16_t x, int16_t y, const uint8_t* text);
void DrawStrokeGlyph(int16_t x, int16_t y, uint8_t code);

// ---- the stroke font ----
// Glyph bytes: width, height, then commands (0xFE column row: move;
// column row: line) up to 0xFF.  Never nullptr.
const uint8_t* StrokeGlyph(uint8_t code);
constexpr uint8_t kStrokeMove = 0xFE;
constexpr uint8_t kStrokeEnd = 0xFF;

}  // namespace gr
