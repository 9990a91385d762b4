// The order reader: the batch, the carry of a straddling order, the loop.
#include <cstring>

#include "gr_orders.h"
#include "gr_session.h"

namespace gr {

// Splits a stream of drawing orders, delivered in batches, into single orders and runs the routine
// of each. An order's bytes are first gathered in the session's carry buffer, so one cut off by
// the end of a batch is completed from the next. The batch must be started before the orders are
// interpreted.
OrderReader grReader;

namespace {

void ResetReader() { std::memset(&grReader, 0, sizeof grReader); }
const GrResetHook kReaderReset(ResetReader);

GraphicsSession& ReaderSession() { return DrawingSession(); }

// Stores one byte of the order in hand and counts it.
void StoreOrderByte(GraphicsSession& s, uint8_t byte) {
  // Bytes beyond the buffer are counted but not kept, so an overlong order is still consumed to
  // its end.
  if (s.carried < kOrderCarryBytes) s.carry[s.carried] = byte;
  ++s.carried;
  grReader.param = s.carry + s.carried;
}

}  // namespace

void StartOrderBatch(const uint8_t* data, uint16_t lastIndex) {
  grReader.data = data;
  grReader.lastIndex = lastIndex;
  grReader.nextIndex = 0;
  grReader.endFlag = 0;
  grReader.exhausted = data == nullptr;
}

uint8_t NextOrderByte() {
  grReader.endFlag = 0;
  // At the end the returned 0 looks like a real byte, so callers must test the end flag.
  if (grReader.exhausted || grReader.nextIndex > grReader.lastIndex) {
    grReader.endFlag = 1;
    return 0;
  }
  uint8_t byte = *grReader.data++;
  // The last index may be 0xFFFF: the index would wrap to 0 and read on.
  if (grReader.nextIndex == grReader.lastIndex) grReader.exhausted = 1;
  ++grReader.nextIndex;
  return byte;
}

void ResumeOrderStream(int session) {
  GraphicsSession& s = grSessions[session & kGrSessionMask];
  grReader.param = s.carry + s.carried;
  grReader.paramEnd = s.carry + s.carried;
}

bool FetchOrder(bool twoByte) {
  GraphicsSession& s = ReaderSession();
  if (twoByte) {
    s.due = 1;
    if (s.carried == 0) StoreOrderByte(s, grReader.code);
  }
  // Nothing due means the length is still unread. An order with length 4 cut after two parameter
  // bytes keeps due at 2, and the next call goes straight to the loop below.
  if (s.due == 0) {
    if (s.carried == 0) StoreOrderByte(s, grReader.code);
    uint8_t length = NextOrderByte();
    if (grReader.endFlag) {
      s.due = 0;
      return false;
    }
    s.due = length;
    StoreOrderByte(s, length);
  }
  while (s.due != 0) {
    uint8_t byte = NextOrderByte();
    if (grReader.endFlag) return false;
    StoreOrderByte(s, byte);
    --s.due;
  }
  grReader.code = s.carry[0];
  // Points at the length byte of a long order, or at the value of a two-byte one.
  grReader.param = s.carry + 1;
  grReader.paramEnd = s.carry + (s.carried < kOrderCarryBytes ? s.carried : kOrderCarryBytes);
  return true;
}

int InterpretOrders() {
  const int session = grLib.drawingSession & kGrSessionMask;
  GraphicsSession& s = grSessions[session];
  grReader.endFlag = 0;
  for (;;) {
    uint8_t code;
    if (s.carried != 0) {
      code = s.carry[0];
    } else {
      code = NextOrderByte();
      grReader.param = s.carry;
    }
    if (grReader.endFlag) return 0;
    grReader.code = code;
    const OrderRow& row = OrderRowFor(code);
    if (row.form != kOneByteOrder) {
      if (!FetchOrder(row.form == kTwoByteOrder)) return 0;
      grReader.left = 0;
      row.routine();
    }
    // Cleared only after the routine has run, since its parameters lie in the carry.
    s.due = 0;
    s.carried = 0;
    if (grReader.stopFlag) return session;
  }
}

}  // namespace gr
