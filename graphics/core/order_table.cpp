// The order table: the form of every order code and its routine.
#include "gr_order_routines.h"
#include "gr_orders.h"

namespace gr {

namespace {

// Maps each of the 256 order codes to its form and its routine. The list below names the codes
// that have parameters, and an index built from it on first use answers lookups directly. The
// reader uses the form to decide how many bytes belong to an order and then calls the routine, so
// a wrong form would make parameter bytes be taken for order codes.
constexpr OrderForm L = kLongOrder;
// A two-byte order is its code and one value byte, with no length byte between them.
constexpr OrderForm T = kTwoByteOrder;

// Pairs such as 0x81 and 0xC1 share a routine, which can tell them apart by bit 0x40 of the code.
// Orders that are merely skipped still need a row here, or their parameters would be read as
// orders.
const OrderRow kOrderRows[] = {
    {0x01, L, SkipWholeOrder},  // comment
    {0x02, L, OrderControl},
    {0x03, L, OrderSetCharCell},
    {0x33, L, OrderSetCharCell},
    {0x04, L, OrderSegmentCharacteristics},
    {0x07, L, SkipWholeOrder},
    {0x27, L, SkipWholeOrder},
    {0x61, L, SkipWholeOrder},
    {0x67, L, SkipWholeOrder},
    {0x08, T, OrderSetPatternSet},
    {0x09, T, OrderSetPatternSymbol},
    {0x28, T, OrderSetPatternSymbol},
    {0x0A, T, OrderSetColour},
    {0x4A, T, OrderSetColour},
    {0x0C, T, OrderSetMix},
    {0x4C, T, OrderSetMix},
    {0x0D, T, OrderSetBackgroundMix},
    {0x4D, T, OrderSetBackgroundMix},
    {0x10, L, OrderCharSkip10},
    {0x50, L, OrderCharSkip10},
    {0x11, L, OrderSetFractionalLineWidth},
    {0x51, L, OrderSetFractionalLineWidth},
    {0x18, T, OrderSetLineType},
    {0x58, T, OrderSetLineType},
    {0x19, T, OrderSetLineWidth},
    {0x59, T, OrderSetLineWidth},
    {0x21, L, OrderSetCurrentPosition},
    {0x22, L, OrderSetArcParameters},
    {0x62, L, OrderSetArcParameters},
    {0x23, L, OrderSkip23},
    {0x43, L, OrderSkip23},
    {0x24, L, OrderModelTransform},
    {0x64, L, OrderModelTransform},
    {0x26, L, OrderSetExtendedColour},
    {0x66, L, OrderSetExtendedColour},
    {0x29, T, OrderSetMarkerSymbol},
    {0x69, T, OrderSetMarkerSymbol},
    {0x31, L, OrderFlaggedOperandList},
    {0x34, L, OrderSetCharAngle},
    {0x74, L, OrderSetCharAngle},
    {0x35, L, OrderSetCharShear},
    {0x75, L, OrderSetCharShear},
    {0x36, L, OrderCharSkip36},
    {0x76, L, OrderCharSkip36},
    {0x37, L, OrderSetMarkerCell},
    {0x77, L, OrderSetMarkerCell},
    {0x38, T, OrderSetCharSet},
    {0x78, T, OrderSetCharSet},
    {0x39, T, OrderSetCharPrecision},
    {0x79, T, OrderSetCharPrecision},
    {0x3A, T, OrderSetCharDirection},
    {0x7A, T, OrderSetCharDirection},
    {0x3B, T, OrderSetMarkerPrecision},
    {0x3C, T, OrderSetMarkerSet},
    {0x3E, T, OrderEndProlog},
    {0x3F, T, OrderUnused3F},
    {0x41, L, OrderSkip41},
    {0x53, L, OrderSkip53},
    {0x60, L, OrderEndArea},
    {0x68, T, OrderBeginArea},
    {0x70, L, OrderBeginSegment},
    {0x71, L, OrderEndSegment},
    {0x72, L, OrderSkip72},
    {0x73, L, OrderSkip73},
    {0x81, L, OrderLine},
    {0xC1, L, OrderLine},
    {0x82, L, OrderMarker},
    {0xC2, L, OrderMarker},
    {0x83, L, OrderCharString},
    {0xC3, L, OrderCharString},
    {0x85, L, OrderFillet},
    {0xC5, L, OrderFillet},
    {0x86, L, OrderArcThreePoints},
    {0xC6, L, OrderArcThreePoints},
    {0x87, L, OrderFullArc},
    {0xC7, L, OrderFullArc},
    {0x91, L, OrderBeginImage},
    {0xD1, L, OrderBeginImage},
    {0x92, L, OrderImageData},
    {0x93, L, OrderEndImage},
    {0xA1, L, OrderRelativeLine},
    {0xE1, L, OrderRelativeLine},
};

// Codes missing from the list, such as 0x00, keep the one-byte form and a null routine; the reader
// steps over them without a call.
struct OrderIndex {
  OrderRow rows[256];
  OrderIndex() {
    for (int code = 0; code < 256; ++code)
      rows[code] = {static_cast<uint8_t>(code), kOneByteOrder, nullptr};
    // Runs after the defaults are filled in and overwrites them; if a code were listed twice, the
    // later row would win.
    for (const OrderRow& row : kOrderRows) rows[row.code] = row;
  }
};

// Built at the first call, so a lookup made while other static objects are being constructed
// already finds it filled.
OrderIndex& Index() {
  static OrderIndex index;
  return index;
}

}  // namespace

const OrderRow& OrderRowFor(uint8_t code) { return Index().rows[code]; }

// Affects this one code only: replacing 0x81 leaves 0xC1 as it was. A one-byte order is left alone
// and gives back nullptr.
OrderRoutine ReplaceOrderRoutine(uint8_t code, OrderRoutine routine) {
  OrderRow& row = Index().rows[code];
  OrderRoutine previous = row.routine;
  if (row.form != kOneByteOrder) row.routine = routine;
  return previous;
}

}  // namespace gr
