// The order reader: one batch of drawing-order bytes at a time, orders
// that straddle batches carried in the session's buffer, and the
// parameter readers through which every order routine takes its operands.
//
// An order routine is called with the whole order in the drawing
// session's carry buffer and the parameter pointer on byte 1 (the length
// byte of a long order, the value byte of a two-byte order).  Long-order
// routines begin with BeginOrderParams and end with SkipOrderParams.
#pragma once

#include <cstdint>

namespace gr {

enum OrderForm : uint8_t { kOneByteOrder = 0, kTwoByteOrder = 1, kLongOrder = 2 };

using OrderRoutine = void (*)();

struct OrderRow {
  uint8_t code;
  OrderForm form;
  OrderRoutine routine;   // nullptr for one-byte orders
};

// The row of an order code (codes not listed: one-byte, no routine).
const OrderRow& OrderRowFor(uint8_t code);
// Puts another routine in an order's row and returns the one it held
// (tests watch what a routine is handed).  One-byte rows keep none.
OrderRoutine ReplaceOrderRoutine(uint8_t code, OrderRoutine routine);

struct OrderReader {
  const uint8_t* data;     // next byte of the batch
  uint16_t lastIndex;      // index of the batch's last byte
  uint16_t nextIndex;      // index of the next byte
  uint8_t exhausted;       // the byte at the last index has been read
  uint8_t endFlag;         // a read found no byte left
  uint8_t stopFlag;        // every batch ends after its first order
  uint8_t code;            // current order code
  uint8_t* param;          // next operand byte, in the carry buffer
  uint8_t* paramEnd;       // end of the order in hand
  uint8_t left;            // operand bytes not read yet
};
extern OrderReader grReader;

// Points the reader at a batch holding the bytes 0 .. lastIndex.
void StartOrderBatch(const uint8_t* data, uint16_t lastIndex);

// ---- stream level ----
int InterpretOrders();
void ResumeOrderStream(int session);
uint8_t NextOrderByte();
// Completes the order in hand; false at the end of the data.
bool FetchOrder(bool twoByte);

// ---- parameter readers ----
uint8_t NextParamByte();
void BeginOrderParams();
void SkipOrderParams();
uint8_t ReadParamByte();
int16_t ReadParamWord();
void ReadCoordPair(int16_t* x, int16_t* y);
void ReadParamLong();
// A signed byte (relative-line offsets): one operand, 0 when none is left.
int8_t ReadParamSignedByte();

// Whole-order skips used by the table.
void SkipWholeOrder();       // long form: length byte, then every operand
void SkipValueOrder();       // two-byte form: the value byte read, unused

}  // namespace gr
