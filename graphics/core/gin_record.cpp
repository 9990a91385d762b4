// The inbound graphics-input record.
#include <cstring>

#include "gr_gin.h"
#include "gr_session.h"

namespace gr {

// One buffer for both kinds of record. The builders return its address, so each build replaces the
// record before it.
uint8_t grGinRecord[kGinRecordBytes];

namespace {

const uint8_t kRecordAtLoad[kGinRecordBytes] = {
    0x00, 0x35, 0x88, 0x00, 0x34, 0x0F, 0x0F,                     // 0-6
    0x00, 0xC0, 0x00, 0x40, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00,   // 7-16
    0x00, 0x00, 0x23, 0x00, 0x23, 0x00, 0x00, 0x00, 0x1F, 0x01,   // 17-26
    0x00, 0x00, 0x00, 0x00,                                       // 27-30 x, y
    0x00, 0x00, 0x00, 0x07, 0x00, 0x07, 0xFF, 0x7D,               // 31-38
};
// The record is patched in place, so a reset copies the load-time bytes back.
const GrResetHook kRecordReset([] { std::memcpy(grGinRecord, kRecordAtLoad, sizeof grGinRecord); });

// High byte first: 300 is stored as 0x01, 0x2C.
void PutWord(int at, int16_t v) {
  grGinRecord[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  grGinRecord[at + 1] = static_cast<uint8_t>(v & 0xFF);
}

// Rewrites each field that varies, so nothing is left from the record before. Codes 1 and 2 put 4
// in bytes 34 and 36 and 0x00 in byte 37; other codes put 7, 7 and 0xFF.
uint8_t* FinishRecord(int16_t x, int16_t y, int16_t code) {
  PutWord(27, x);
  PutWord(29, y);
  const bool oneOrTwo = code == 1 || code == 2;
  grGinRecord[34] = oneOrTwo ? 4 : 7;
  grGinRecord[36] = oneOrTwo ? 4 : 7;
  grGinRecord[37] = oneOrTwo ? 0x00 : 0xFF;
  grGinRecord[38] = static_cast<uint8_t>(code & 0xFF);
  return grGinRecord;
}

}  // namespace

uint8_t* BuildGinRecord(int s, int16_t code) {
  const GraphicsSession& session = grSessions[s & kGrSessionMask];
  return FinishRecord(session.ginX, session.ginY, code);
}

// Uses the same layout with the position set to 0, 0.
uint8_t* BuildAidRecord(int16_t code) { return FinishRecord(0, 0, code); }

}  // namespace gr
