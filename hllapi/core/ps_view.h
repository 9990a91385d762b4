// The presentation space of one session as the copy, write, search and
// field routines see it: the checked block, its planes read within their
// bounds, and the position and field routines those handlers share.
#pragma once

#include <cstdint>

#include "hl_call.h"

namespace hl {

enum class PsKind : uint8_t { k3270, k5250, kCharacter };

// 3270 field attribute bits (field plane).
constexpr uint8_t kFaMarker = 0x80;      // the cell is a field attribute
constexpr uint8_t kFaProtected = 0x20;
constexpr uint8_t kFaDisplayBits = 0x0C; // both set: non-display
constexpr uint8_t kFaIntensified = 0x08;
constexpr uint8_t kFaModified = 0x01;

// 5250 field format word bits.
constexpr uint16_t kFfwBypass = 0x2000;
constexpr uint16_t kFfwDupEnable = 0x1000;
constexpr uint16_t kFfwModified = 0x0800;
constexpr uint16_t kFfwShiftMask = 0x0700;
constexpr uint16_t kFfwMonocase = 0x0020;

// Update bit the library sets in wPSWritten and wHostUpdate.
constexpr int32_t kPsWrittenBit = 0x01;

struct PsView {
    SessionBlockView block;
    BlockGeometry g;
    TranslateTables xlat;
    PsKind kind = PsKind::kCharacter;
    bool formatted = false;
    bool twoColour = false;   // bTwoColourMode, read once per call

    int Size() const { return g.psSize; }
    // Plane bytes of cell n (0 outside the plane).
    uint8_t Char(int cell) const { return Byte(g.charPlane, cell); }
    uint8_t Eab(int cell) const { return Byte(g.eabPlane, cell); }
    uint8_t Field(int cell) const { return Byte(g.fieldPlane, cell); }
    void SetChar(int cell, uint8_t v) const { Put(g.charPlane, cell, v); }
    void SetField(int cell, uint8_t v) const { Put(g.fieldPlane, cell, v); }
    // A character session's cell, rows stored 132 cells apart.
    uint8_t StrideChar(int cell) const;
    // A field attribute cell of a 3270 or 5250 session.
    bool IsAttribute(int cell) const;

private:
    uint8_t Byte(const uint8_t* plane, long index) const {
        return plane && index >= 0 && static_cast<size_t>(index) < g.planeBytes
                   ? plane[index] : 0;
    }
    void Put(uint8_t* plane, long index, uint8_t v) const {
        if (plane && index >= 0 && static_cast<size_t>(index) < g.planeBytes)
            plane[index] = v;
    }
};

// The connected session's presentation space of a group C call.
PsView PsOf(const HllCall& call);
// The same over any checked block (tests, the fuzz target).
PsView MakePsView(const SessionBlockView& block, const BlockGeometry& g,
                  const TranslateTables& xlat);

inline bool Is5250AttributeChar(uint8_t c) { return c >= 0x20 && c <= 0x3F; }
inline bool Is5250NonDisplay(uint8_t c) { return Is5250AttributeChar(c) && (c & 7) == 7; }

// ---- positions and fields ----
// 0 when 1 <= position <= size, else 1 (code 7 at the callers).
int CheckPosition(const PsView& ps, int position);
int WrapPosition(const PsView& ps, int cell, int step);
// The first attribute cell from cell (itself included) stepping by +1 or
// -1 with wrap; 0 when none, unformatted or not a block-mode session.
int FieldStart(const PsView& ps, int cell, int step);
// Cells after the attribute before the next one.
int FieldLength(const PsView& ps, int attribute);
// 0 unprotected, 1 protected or the attribute itself; *attribute gets the
// field's attribute cell.
int IsProtectedPosition(const PsView& ps, int cell, int* attribute);
// 5 while input is inhibited, else 0.
int InhibitStatus(const PsView& ps);
// 0 when the string equals the PS from the cell on.
int MatchAtPosition(const PsView& ps, int cell, const uint8_t* string, int length);

// ---- 5250 input fields ----
// The entry holding a position (not a bypass field); -1 when none.
int Find5250Field(const PsView& ps, int position, Field5250* entry);
uint8_t Prev5250Attribute(const PsView& ps, int position);
enum { kAttrProtected = 1, kAttrNonDisplay = 2 };
// Flags kAttrProtected / kAttrNonDisplay; *byte gets the attribute byte.
int Read5250Attribute(const PsView& ps, int position, uint8_t* byte);
// 0 written, 1 refused.
int Write5250Char(const PsView& ps, uint8_t host, int position, int entryIndex);

// ---- extended attributes ----
uint8_t TranslateEAB(const PsView& ps, int cell, int attribute);
uint8_t Translate5250Attribute(const PsView& ps, uint8_t byte);

// ---- data strings ----
// DataLength of the caller: the length under STRLEN, the bytes before the
// first EOT character under STREOT, or kNoEndOfText.
int DataLength(const HLLContext* context, const uint8_t* string, int length);

// ---- shared by the handlers ----
// HLLCopyStringToPS: `length` counts the string's bytes when halve is on,
// its characters when off.
int CopyStringToPS(HllCall& call, const PsView& ps, int position, int length,
                   bool halve);
// Sends count characters of the key string; 0, or 5.
int SendKeystrokes(HllCall& call, const PsView& ps, const uint8_t* string, int count);

}  // namespace hl
