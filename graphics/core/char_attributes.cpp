// The character attributes of each session and their setters.
#include <cstring>

#include "gr_char_calls.h"
#include "gr_drawing.h"
#include "gr_hooks.h"
#include "gr_session.h"
#include "gr_strings.h"
#include "gr_symbols.h"

namespace gr {

// Keeps one set of character attributes per session, and the setters change the set of the session
// being drawn. They raise its changed mark even when the new value equals the old one. Resets
// either restore the load state through the registered hook or run the same setters with default
// values.
CharAttributes grCharAttributes[kGrWindowCount];
StringMetrics grString;

namespace {

void ResetStringLoadState() {
  std::memset(grCharAttributes, 0, sizeof grCharAttributes);
  // These are the values that zero would get wrong: angle (1, 0) fits the zeroed angleClass, and
  // shear (0, 1) means none.
  for (CharAttributes& a : grCharAttributes) {
    a.angleX = 1;
    a.cellWidth = 8;
    a.cellHeight = 10;
    a.shearY = 1;
    a.changed = 1;
  }
  grString = StringMetrics{};
}
const GrResetHook kStringReset(ResetStringLoadState);

int32_t Abs32(int32_t v) { return v < 0 ? -v : v; }

}  // namespace

// The reference belongs to the session current at the call, so fetch it again after drawingSession
// changes.
CharAttributes& DrawingCharAttributes() {
  return grCharAttributes[grLib.drawingSession & kGrSessionMask];
}

void SetCharAngle(int16_t ax, int16_t ay) {
  CharAttributes& a = DrawingCharAttributes();
  a.changed = 1;
  a.angleX = ax;
  a.angleY = ay;
  const int32_t x = ax, y = ay;
  // Class 0 is nearly along x, 1 nearly along y, and 2 everything else, negative or zero angles
  // included. (100, 3) gives 96 < 100 and class 0; (100, 4) gives 128 and class 2.
  if (x < 0 || y < 0 || (x == 0 && y == 0))
    a.angleClass = 2;
  else if (y * 32 < x)
    a.angleClass = 0;
  else if (x * 32 < y)
    a.angleClass = 1;
  else
    a.angleClass = 2;
}

void SetCharCell(int16_t width, int16_t height, int16_t fw, int16_t fh, uint8_t mode) {
  CharAttributes& a = DrawingCharAttributes();
  a.changed = 1;
  a.cellWidth = width;
  a.cellHeight = height;
  a.fractionWidth = fw;
  a.fractionHeight = fh;
  a.fractionFormat = mode;
}

void SetCharDirection(uint8_t direction) {
  CharAttributes& a = DrawingCharAttributes();
  a.changed = 1;
  if (a.direction != direction) a.direction = direction;
}

void SetCharShear(int16_t sx, int16_t sy) {
  CharAttributes& a = DrawingCharAttributes();
  a.changed = 1;
  if (sy == 0) {
    // No height to shear along: no shear.
    a.shearX = 0;
    a.shearY = 1;
    a.shearFlag = 0;
    return;
  }
  a.shearX = sx;
  a.shearY = sy;
  // sx is tested first because it is the divisor. The quotient is whole: 255 / 2 is 127 and sets
  // the flag, 256 / 2 does not.
  a.shearFlag = (sx != 0 && Abs32(static_cast<int32_t>(sy) / sx) < 128) ? 1 : 0;
}

void SetCharSet(uint8_t id) {
  DrawingSession().charSet = id <= 1 ? id : FindSymbolSet(id);
}

void ResetCharAttributes() {
  SetCharAngle(grDefaults.charAngleX, grDefaults.charAngleY);
  SetCharCell(grLib.cellWidth, grLib.cellHeight, 0, 0, 0);
  SetCharDirection(grDefaults.charDirection);
  SetCharSet(grDefaults.charSet);
  SetCharShear(0, 1);
}

// The stroke grid's 8 by 12 steps are fixed (kStrokeColumns, kStrokeRows).
void ResetCharacterDefaults() {
  SetCharCell(8, 10, 0, 0, 0);
  for (CharAttributes& a : grCharAttributes) a.changed = 1;
  SetCharAngle(0, 0);
  SetCharSet(0);
}

void CheckStringLabel(const uint8_t* text) {
  if (text == nullptr) return;
  // The length check keeps memcmp from reading past the end of a short text.
  const size_t n = std::strlen(reinterpret_cast<const char*>(text));
  if ((n >= 12 && std::memcmp(text, "==Graphics==", 12) == 0) ||
      (n >= 10 && std::memcmp(text, "==Output==", 10) == 0))
    grString.labelFlag = 1;
}

}  // namespace gr
