// The library's state: the per-session entries and the library-wide
// values that serve whichever session is being handled.
//
// Areas that keep more per-session values (drawing context, areas,
// strings) hold them in their own tables of kGrWindowCount entries,
// indexed by the drawing session, and register a load-state reset with
// GrResetHook so that tests can start from a loaded library.
#pragma once

#include <cstdint>

#include "gr_types.h"

namespace gr {

constexpr int kOrderCarryBytes = 270;
constexpr uint32_t kPointBufferBytes = 16384;
constexpr int kPointBufferPoints = 4096;
constexpr int kSymbolSetCount = 12;   // sets 0 to 11; blocks for 2, 3, 8 to 11
constexpr uint32_t kSmallSymbolSetBytes = 8192;    // sets 2 and 3
constexpr uint32_t kLargeSymbolSetBytes = 16384;   // sets 8 to 11
// The block a symbol set gets at start-up: 0 for sets 0, 1 and 4 to 7.
constexpr uint32_t SymbolSetCapacity(int set) {
  return set == 2 || set == 3 ? kSmallSymbolSetBytes
         : set >= 8 && set < kSymbolSetCount ? kLargeSymbolSetBytes : 0;
}

// Values that survive from one drawing batch to the next.
struct SavedDrawState {
  int16_t currentX, currentY;   // current position, graphics units
  int16_t penX, penY;           // device pen position
  int16_t targetX, targetY;     // device target position
  int16_t pixelX, pixelY;       // pixel position
  int16_t cellWidth, cellHeight;
};

// PointBuffer states.
enum : uint8_t { kPointsNone = 0, kPointsAllocated = 1, kPointsRefused = 0xFF };

struct GraphicsSession {
  GrHandle window;
  int16_t width, height;           // graphics window, pixels
  int16_t prevWidth, prevHeight;   // before the last window-size command
  int16_t originX, originY;        // scroll origin
  uint16_t screenModel;            // 2 to 5

  uint8_t pointState;
  void* pointBlock;                // the allocated block
  GrPoint* points;                 // kPointBufferPoints points
  uint16_t pointCount;             // points held between batches

  uint8_t carry[kOrderCarryBytes]; // the order in hand
  uint16_t carried;                // bytes of it held
  uint8_t due;                     // bytes of it still to read

  uint8_t colour;                  // attribute orders
  uint8_t lineType;
  uint8_t lineWidth;
  uint8_t patternSymbol;
  uint8_t charPrecision;
  uint8_t charSet;                 // 0, 1, or a symbol set 2 to 11
  uint16_t segmentOpen;

  SavedDrawState saved;

  uint8_t ginShown;                // GIN cursor
  uint8_t ginShape;                // 1 long cross-hair, 0 short cross
  uint8_t ginColour;               // 1 or 3
  int16_t ginX, ginY;              // GinPosition, graphics units
};

struct SymbolSetBlock {
  uint8_t* data;     // nullptr: no block
  uint32_t size;     // bytes
  uint16_t used;     // bytes loaded
};

struct GraphicsLibrary {
  // session bytes
  int8_t commandSession;
  int8_t drawingSession;
  int8_t activeSession;
  int8_t lastSession;        // -1 until set-up or a batch
  int8_t symbolModel;        // 2
  uint8_t displayAttribute;  // 0 outside string and character drawing

  // serve whichever session is being handled
  int16_t currentWidth, currentHeight;
  int16_t columns;                    // 80 or 132
  int16_t cellWidth, cellHeight;      // character cell, pixels
  int16_t areaWidth, areaHeight;      // graphics area in pels, 720 x 384
  int16_t currentX, currentY;         // current position, graphics units
  float startX, startY;               // start position

  GrPoint* points;                    // PointBuffer of the batch in hand
  uint16_t pointCount;

  uint8_t hostCode[256];
  SymbolSetBlock symbolSets[kSymbolSetCount];
};

extern GraphicsLibrary grLib;
extern GraphicsSession grSessions[kGrWindowCount];

inline GraphicsSession& CommandSession() { return grSessions[grLib.commandSession & kGrSessionMask]; }
inline GraphicsSession& DrawingSession() { return grSessions[grLib.drawingSession & kGrSessionMask]; }

// Fixed screen-model table.
struct ScreenModel {
  uint16_t cells;    // presentation-space size
  int16_t rows;
  int16_t rowsPlusOne;
  int16_t columns;
};
constexpr int16_t kDefaultAreaWidth = 720;
constexpr int16_t kDefaultAreaHeight = 384;
// The entry of models 2 to 5; any other value gives model 2's.
const ScreenModel& ScreenModelFor(uint16_t model);
// The model of a presentation-space size in cells.
uint16_t ModelForCells(int16_t cells);

// Puts every value of the library back to its value at load (tests,
// fuzzing).  Frees nothing: call after GrExitDll or on a fresh device.
void GrResetLoadState();
// A load-state reset of another area, run by GrResetLoadState.
struct GrResetHook {
  explicit GrResetHook(void (*reset)());
};

// The drawing session set for the life of the value, and put back after:
// for work on a session other than the one drawing.
class DrawingSessionScope {
 public:
  explicit DrawingSessionScope(int session) : saved_(grLib.drawingSession) {
    grLib.drawingSession = static_cast<int8_t>(session);
  }
  ~DrawingSessionScope() { grLib.drawingSession = saved_; }
  DrawingSessionScope(const DrawingSessionScope&) = delete;
  DrawingSessionScope& operator=(const DrawingSessionScope&) = delete;

 private:
  int8_t saved_;
};

// The character cell of the session's model from the current window size;
// lowers the current height by one cell.
void SetCharacterCell(int session, uint16_t model);
// Copies the current cell size into the session's saved state.
void SaveCellSize(int session);

}  // namespace gr
