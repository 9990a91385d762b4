// One routine per drawing order (the order table points at these).
// Each is called with the whole order in hand (see gr_orders.h).
#pragma once

namespace gr {

// attribute, control and segment orders
void OrderControl();                  // 0x02
void OrderSetCharCell();              // 0x03, 0x33
void OrderSegmentCharacteristics();   // 0x04
void OrderSetPatternSet();            // 0x08
void OrderSetPatternSymbol();         // 0x09, 0x28
void OrderSetColour();                // 0x0A, 0x4A
void OrderSetMix();                   // 0x0C, 0x4C
void OrderSetBackgroundMix();         // 0x0D, 0x4D
void OrderSetFractionalLineWidth();   // 0x11, 0x51
void OrderSetLineType();              // 0x18, 0x58
void OrderSetLineWidth();             // 0x19, 0x59
void OrderSkip23();                   // 0x23, 0x43
void OrderModelTransform();           // 0x24, 0x64
void OrderSetExtendedColour();        // 0x26, 0x66
void OrderSetMarkerSymbol();          // 0x29, 0x69
void OrderFlaggedOperandList();       // 0x31
void OrderSetCharAngle();             // 0x34, 0x74
void OrderSetCharShear();             // 0x35, 0x75
void OrderSetMarkerCell();            // 0x37, 0x77
void OrderSetCharSet();               // 0x38, 0x78
void OrderSetCharPrecision();         // 0x39, 0x79
void OrderSetCharDirection();         // 0x3A, 0x7A
void OrderSetMarkerPrecision();       // 0x3B
void OrderSetMarkerSet();             // 0x3C
void OrderEndProlog();                // 0x3E
void OrderUnused3F();                 // 0x3F
void OrderSkip41();                   // 0x41
void OrderSkip53();                   // 0x53
void OrderBeginSegment();             // 0x70
void OrderEndSegment();               // 0x71
void OrderSkip72();                   // 0x72
void OrderSkip73();                   // 0x73

// lines, markers, areas and images
void OrderSetCurrentPosition();       // 0x21
void OrderEndArea();                  // 0x60
void OrderBeginArea();                // 0x68
void OrderLine();                     // 0x81, 0xC1
void OrderMarker();                   // 0x82, 0xC2
void OrderBeginImage();               // 0x91, 0xD1
void OrderImageData();                // 0x92
void OrderEndImage();                 // 0x93
void OrderRelativeLine();             // 0xA1, 0xE1

// arcs and fillets
void OrderSetArcParameters();         // 0x22, 0x62
void OrderFillet();                   // 0x85, 0xC5
void OrderArcThreePoints();           // 0x86, 0xC6
void OrderFullArc();                  // 0x87, 0xC7

// character strings
void OrderCharSkip10();               // 0x10, 0x50
void OrderCharSkip36();               // 0x36, 0x76
void OrderCharString();               // 0x83, 0xC3

}  // namespace gr
