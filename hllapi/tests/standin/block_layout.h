// The session control block as the stand-in lays it out: the offsets and
// widths of every field the library knows, and where the stand-in puts the
// three presentation-space planes.  Kept here, apart from the library's own
// table, so that a misreading on either side shows in the tests.
#ifndef STANDIN_BLOCK_LAYOUT_H
#define STANDIN_BLOCK_LAYOUT_H

#include <stddef.h>

namespace standin {

enum FieldKind {
  kInt32,   // signed 32-bit integer
  kWord,    // unsigned 16-bit word
  kByte,    // one byte
  kText,    // NUL-terminated characters, `width` bytes reserved
  kRaw      // bytes shown in hex only
};

struct BlockField {
  const char* name;
  int offset;
  int width;
  FieldKind kind;
};

extern const BlockField kBlockFields[];
extern const int kBlockFieldCount;

// The field of that name (case-sensitive), or null.
const BlockField* FindBlockField(const char* name);

// Offsets used by the stand-in's own code.
const int kOffMagic = 0;
const int kOffSessionIndex = 8;
const int kOffHwndSession = 16;
const int kOffXferBusy = 580;
const int kOffXferResult = 592;
const int kOffTwoColourMode = 2380;
const int kOffCharPlane = 2416;
const int kOffEABPlane = 2420;
const int kOffFieldPlane = 2424;
const int kOffPSSize = 2440;
const int kOffCursorPos = 2448;
const int kOffKeybLocked = 2464;
const int kOffReady1 = 2472;
const int kOffReady2 = 2484;
const int kOffFormatted = 2512;
const int kOffEABSupport = 2544;
const int kOffRows = 2552;
const int kOffCols = 2556;
const int kOffCfgPSSize = 2568;
const int kOffTitleRows = 2572;
const int kOffTitleCols = 2576;
const int kOffKeyQueue = 2948;
const int kOffKeyQueueHead = 3460;
const int kOffKeyQueueTail = 3464;
const int kOffTitleSystem = 4092;
const int kOffTitleShortName = 4096;
const int kOffTitleLongName = 4100;
const int kOffTitleSize = 4108;
const int kOffBlockMode = 4216;
const int kOffSessionType = 4628;
const int kOffSendingKeys = 6024;
const int kOffCloseIntercept = 6048;
const int kOffCloseRequested = 6052;
const int kOffPSID = 6069;
const int kOffLongName = 6077;
const int kOffSessionAlive = 6776;
const int kOffN5250Fields = 6808;
const int kOff5250Fields = 6812;
const int k5250FieldSize = 16;

const int kKeyQueueLength = 128;

// The stand-in's planes follow the last field; each has room for the
// largest screen, 27 x 132 cells (also a character session's stride).
const int kMaxCells = 3564;
const int kCharacterStride = 132;
const int kCharPlaneAt = 19200;
const int kEABPlaneAt = kCharPlaneAt + kMaxCells;
const int kFieldPlaneAt = kEABPlaneAt + kMaxCells;
const int kBlockSize = 32768;

// 5250 entries that fit between the table's start and b5250Flags.
const int kMax5250Fields = (19101 - kOff5250Fields) / k5250FieldSize;

}  // namespace standin

#endif
