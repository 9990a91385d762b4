// Operand readers over the order in hand.  Every read stays inside the
// order's bytes in the carry buffer: past them a byte reads as 0.
#include "gr_orders.h"

namespace gr {

namespace {

int BytesInOrder() { return static_cast<int>(grReader.paramEnd - grReader.param); }

}  // namespace

uint8_t NextParamByte() {
  if (grReader.param == nullptr || grReader.param >= grReader.paramEnd) return 0;
  return *grReader.param++;
}

void BeginOrderParams() {
  uint8_t length = NextParamByte();
  // A nested length may announce more than the order holds.
  int held = grReader.param ? BytesInOrder() : 0;
  grReader.left = length <= held ? length : static_cast<uint8_t>(held);
}

void SkipOrderParams() {
  while (grReader.left != 0) {
    NextParamByte();
    --grReader.left;
  }
}

uint8_t ReadParamByte() {
  if (grReader.left < 1) return 0;
  grReader.left -= 1;
  return NextParamByte();
}

int8_t ReadParamSignedByte() { return static_cast<int8_t>(ReadParamByte()); }

int16_t ReadParamWord() {
  if (grReader.left < 2) return 0;
  grReader.left -= 2;
  uint8_t hi = NextParamByte();
  uint8_t lo = NextParamByte();
  return static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
}

void ReadCoordPair(int16_t* x, int16_t* y) {
  if (grReader.left < 4) {
    *x = 0;
    *y = 0;
    return;
  }
  *x = ReadParamWord();
  *y = ReadParamWord();
}

void ReadParamLong() {
  if (grReader.left < 4) return;
  grReader.left -= 4;
  for (int i = 0; i < 4; ++i) NextParamByte();
}

void SkipWholeOrder() {
  BeginOrderParams();
  SkipOrderParams();
}

void SkipValueOrder() { NextParamByte(); }

}  // namespace gr
