// Start-up, shut-down and the exports other than the command entry.
#include <cstring>

#include "gr_draw.h"
#include "gr_entry.h"
#include "gr_gin.h"
#include "gr_hooks.h"
#include "gr_session.h"
#include "gr_transform.h"

namespace gr {

namespace {

// Brings the graphics state up and down and serves calls from outside. GrInitDll stores the
// windows and code table, sets up cursor and transform, then allocates symbol storage if asked;
// GrExitDll closes an open batch before it frees anything. The GIN calls pass on to the record
// builders and the cursor. String and character drawing run inside a SymbolCall, which borrows
// session 0 and the shared cell size for the length of one call.
void AllocSymbolStorage() {
  for (int set = 2; set < kSymbolSetCount; ++set) {
    const uint32_t bytes = SymbolSetCapacity(set);
    if (bytes == 0) continue;
    SymbolSetBlock& block = grLib.symbolSets[set];
    if (block.data) Draw().FreeBlock(block.data);   // a second start-up
    block.data = static_cast<uint8_t*>(Draw().AllocBlock(bytes));
    // A failed allocation leaves size 0 beside the null pointer, so the two agree.
    block.size = block.data ? bytes : 0;
    block.used = 0;
  }
}

void FreeGraphicsMemory() {
  for (int set = 2; set < kSymbolSetCount; ++set) {
    SymbolSetBlock& block = grLib.symbolSets[set];
    if (block.data) Draw().FreeBlock(block.data);
    block = SymbolSetBlock{};
  }
  for (GraphicsSession& s : grSessions) {
    if (s.pointBlock) Draw().FreeBlock(s.pointBlock);
    s.pointBlock = nullptr;
    s.points = nullptr;
    s.pointCount = 0;
    if (s.pointState == kPointsAllocated) s.pointState = kPointsNone;
  }
  // With the shared pointer null, AppendPoint refuses points instead of writing into a block freed
  // above.
  grLib.points = nullptr;
  grLib.pointCount = 0;
}

// The code of a programmed-symbol cell for a text byte.
uint8_t CellCode(uint8_t b) {
  // The sum wraps at 8 bits: 0xC1 gives 0x01. Both 0x00 and 0xC0 end as code 0, the first through
  // the test below.
  uint8_t code = static_cast<uint8_t>(b + 0x40);
  return code == 0x40 ? 0 : code;
}

}  // namespace

int16_t GrInitDll(const GrHandle* windows26, const uint8_t* codeTable256, uint16_t flag) {
  for (int i = 0; i < kGrWindowCount; ++i) grSessions[i].window = windows26 ? windows26[i] : 0;
  InitGinCursor();
  InitTransform();
  if (codeTable256)
    std::memcpy(grLib.hostCode, codeTable256, sizeof grLib.hostCode);
  else
    std::memset(grLib.hostCode, 0, sizeof grLib.hostCode);
  // Only the low byte counts: a flag of 0x0100 allocates nothing.
  if ((flag & 0xFF) != 0) AllocSymbolStorage();
  CreateSessionBitmaps();
  return 0;
}

int16_t GrExitDll() {
  // The batch ends first, while the device objects and session state it gives back still exist.
  CloseOpenBatch();
  DeleteSessionBitmaps();
  FreeGraphicsMemory();
  return 0;
}

uint8_t* GrGetGinSf(int16_t session, int16_t code) {
  return BuildGinRecord(session & kGrSessionMask, code);
}

uint8_t* GrGetAidSf(int16_t, int16_t code) { return BuildAidRecord(code); }

// The session is ignored, since one device position serves them all; either pointer may be null.
int16_t GrGetGinCursorXY(int16_t, int16_t* x, int16_t* y) {
  int16_t dx, dy;
  GetGinCursorXY(&dx, &dy);
  if (x) *x = dx;
  if (y) *y = dy;
  return 0;
}

namespace {

// What string and character drawing change for their call: session 0
// draws on the handed-in context with the given set, attribute and cell
// size; everything is put back when the call ends.
class SymbolCall {
 public:
  SymbolCall(GrHandle dc, uint8_t symbolSet, uint8_t attribute)
      : set_(grSessions[0].charSet),
        cellWidth_(grLib.cellWidth),
        cellHeight_(grLib.cellHeight),
        session_(0) {
    Draw().PushDc(dc);
    grSessions[0].charSet = symbolSet;
    grLib.displayAttribute = attribute;
  }
  ~SymbolCall() {
    grLib.displayAttribute = 0;
    grLib.cellWidth = cellWidth_;
    grLib.cellHeight = cellHeight_;
    grSessions[0].charSet = set_;
    Draw().PopDc();
  }
  // A copy would pop the context a second time.
  SymbolCall(const SymbolCall&) = delete;
  SymbolCall& operator=(const SymbolCall&) = delete;

 private:
  uint8_t set_;
  int16_t cellWidth_, cellHeight_;
  // Declared last, so it is set up after the old values are saved and released only after the
  // destructor body has run.
  DrawingSessionScope session_;
};

}  // namespace

int16_t GrDispString(GrHandle dc, int16_t x, int16_t y, const uint8_t* text, int16_t count,
                     uint8_t symbolSet, uint8_t attribute) {
  SymbolCall call(dc, symbolSet, attribute & 0x77);
  // Null text or a count of 0 or less draws nothing.
  for (int i = 0; text && i < count; ++i) {
    DrawSymbolCell(CellCode(text[i]), x, y);
    x = Wrap16(x + grLib.cellWidth);
  }
  return 0;
}

int16_t GrPrintChar(GrHandle dc, int16_t x, int16_t y, uint8_t ch, uint8_t symbolSet,
                    int16_t cellWidth, int16_t cellHeight) {
  SymbolCall call(dc, symbolSet, 0x70);
  // Set only after SymbolCall has saved the old cell size, which its destructor puts back.
  grLib.cellWidth = cellWidth;
  grLib.cellHeight = cellHeight;
  DrawSymbolCell(CellCode(ch), x, y);
  return 0;
}

}  // namespace gr
