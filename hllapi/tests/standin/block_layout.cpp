/*
 * Holds the named fields of the session control block as a constant table and finds a row by name.
 * The control commands that get, set or dump a field look its row up here, then use the row's
 * offset, width and kind to reach the raw bytes of a session's block. The lookup touches no
 * session and needs no set-up. A row only describes bytes, so a wrong offset or width makes those
 * commands work on a neighbouring field.
 */
#include "block_layout.h"

#include <string.h>

namespace standin {

// Rows go by rising offset and do not overlap. Offsets that also have a kOff constant in the
// header are written twice, so change both. a5250Fields takes 768 entries of 16 bytes, 6812 to
// 19099, just short of b5250Flags at 19101.
const BlockField kBlockFields[] = {
    {"lMagic", 0, 4, kInt32},
    {"iSessionIndex", 8, 4, kInt32},
    {"hwndSession", 16, 4, kInt32},
    {"iExtStatus2", 40, 4, kInt32},
    {"iExtStatus1", 44, 4, kInt32},
    {"iExtStatus3", 72, 4, kInt32},
    {"iExtStatus4", 76, 4, kInt32},
    {"iXferBusy", 580, 4, kInt32},
    {"iXferQuiet", 588, 4, kInt32},
    {"iXferResult", 592, 4, kInt32},
    {"szXferPCFile", 648, 88, kText},
    {"szXferHostSpec", 736, 200, kText},
    {"iXferFlag1", 952, 4, kInt32},
    {"iXferFlag2", 956, 4, kInt32},
    {"bTwoColourMode", 2380, 4, kInt32},
    {"offCharPlane", 2416, 4, kInt32},
    {"offEABPlane", 2420, 4, kInt32},
    {"offFieldPlane", 2424, 4, kInt32},
    {"iPSSize", 2440, 4, kInt32},
    {"iCursorPos", 2448, 4, kInt32},
    {"iKeybLocked", 2464, 4, kInt32},
    {"iMsgWaiting", 2468, 4, kInt32},
    {"iReady1", 2472, 4, kInt32},
    {"iReady2", 2484, 4, kInt32},
    {"iFormatted", 2512, 4, kInt32},
    {"iEABSupport", 2544, 4, kInt32},
    {"iRows", 2552, 4, kInt32},
    {"iCols", 2556, 4, kInt32},
    {"iCfgPSSize", 2568, 4, kInt32},
    {"iTitleRows", 2572, 4, kInt32},
    {"iTitleCols", 2576, 4, kInt32},
    {"aKeyQueue", 2948, 512, kRaw},
    {"iKeyQueueHead", 3460, 4, kInt32},
    {"iKeyQueueTail", 3464, 4, kInt32},
    {"bTitleSystem", 4092, 4, kInt32},
    {"bTitleShortName", 4096, 4, kInt32},
    {"bTitleLongName", 4100, 4, kInt32},
    {"bTitleText", 4104, 4, kInt32},
    {"bTitleSize", 4108, 4, kInt32},
    {"bTitleDash", 4112, 4, kInt32},
    {"iBlockMode", 4216, 4, kInt32},
    {"bRepaintAfterWrite", 4452, 4, kInt32},
    {"iSessionType", 4628, 4, kInt32},
    {"iNotifyState", 6004, 4, kInt32},
    {"iSendingKeys", 6024, 4, kInt32},
    {"iNotifyMask", 6032, 4, kInt32},
    {"wPSWritten", 6036, 2, kWord},
    {"wHostUpdate", 6038, 2, kWord},
    {"iReserved", 6044, 4, kInt32},
    {"iCloseIntercept", 6048, 4, kInt32},
    {"iCloseRequested", 6052, 4, kInt32},
    {"iKeyIntercept", 6056, 4, kInt32},
    {"iConnected", 6060, 4, kInt32},
    {"cPSID", 6069, 8, kText},
    {"szLongName", 6077, 9, kText},
    {"szTitleText", 6445, 128, kText},
    {"iSessionAlive", 6776, 4, kInt32},
    {"n5250Fields", 6808, 4, kInt32},
    {"a5250Fields", 6812, 16 * kMax5250Fields, kRaw},
    {"b5250Flags", 19101, 1, kByte},
    {"b5250Modified", 19108, 4, kInt32},
};

// Counted here because other files see the array only as an extern of unknown size, where sizeof
// cannot be used.
const int kBlockFieldCount = sizeof kBlockFields / sizeof kBlockFields[0];

// Linear search; the result points into the constant table, so the caller must not free it.
const BlockField* FindBlockField(const char* name) {
  for (int i = 0; i < kBlockFieldCount; ++i)
    if (strcmp(kBlockFields[i].name, name) == 0) return &kBlockFields[i];
  return NULL;
}

}  // namespace standin
