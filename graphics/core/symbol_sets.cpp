// The programmed-symbol store: loads from the emulator (a header call,
// then body calls), definitions in the order stream, the glyph index of
// each set and its clearing.
#include <cstring>

#include "gr_char_calls.h"
#include "gr_hooks.h"
#include "gr_orders.h"
#include "gr_session.h"
#include "gr_symbols.h"

namespace gr {

SymbolStoreState grSymbols;

namespace {

void ResetSymbolsLoadState() { std::memset(&grSymbols, 0, sizeof grSymbols); }
const GrResetHook kSymbolsReset(ResetSymbolsLoadState);

constexpr int kLoadHeaderBytes = 11;   // prefix and structured-field header
constexpr int kLoadExtendedBytes = 8;
constexpr int kDefineExtendedBytes = 15;

bool HasStorage(int set) {
  return set >= 2 && set < kSymbolSetCount && grLib.symbolSets[set].data != nullptr;
}

// Appends bytes when they fit below the capacity; false otherwise.
bool Append(int set, const uint8_t* bytes, uint32_t count) {
  if (!HasStorage(set)) return false;
  SymbolSetBlock& b = grLib.symbolSets[set];
  if (static_cast<uint32_t>(b.used) + count >= b.size) return false;
  if (count) std::memcpy(b.data + b.used, bytes, count);
  b.used = static_cast<uint16_t>(b.used + count);
  return true;
}

// What a definition says of its set: type, local id, cell size and
// planes.  The glyph size in bytes.
int ApplyDefinition(int set, uint8_t flags, uint8_t lcid, uint8_t lw, uint8_t lh,
                    uint8_t colour) {
  SymbolSetInfo& info = grSymbols.sets[set];
  info.glyphType = flags & 3;
  info.localId = lcid;
  if (lw == 0) lw = 9;
  if (lh == 0) lh = grLib.symbolModel >= 3 ? 12 : 16;
  info.cellWidth = lw;
  info.cellHeight = lh;
  info.colourPlanes = colour;
  if (set >= 8) {
    grSymbols.patternWidth = lw;
    grSymbols.patternHeight = lh;
    grSymbols.patternPlanes = colour;
    grSymbols.patternSet = static_cast<uint8_t>(set);
  }
  int size = (lw * lh + 7) / 8;
  if (info.glyphType == 1 && size <= 18) size = 18;
  return size;
}

// The plane a definition of the set fills (-1: none).
int PlaneOf(int set, uint8_t colour) {
  if (set <= 3) return 0;
  if (colour == 0 || colour == 1) return 0;
  if (colour == 2) return 1;
  if (colour == 4) return 2;
  return -1;
}

// Glyph offsets from o for the codes from first on, while the glyphs
// lie within span bytes of o.  Codes outside 0x41 to 0xFF and glyphs
// past the set's storage are not indexed.
void IndexGlyphs(int set, int plane, uint8_t first, int32_t o, int32_t span, int size,
                 bool present) {
  if (plane < 0) return;
  SymbolSetInfo& info = grSymbols.sets[set];
  const int32_t start = o;
  const int32_t capacity = static_cast<int32_t>(grLib.symbolSets[set].size);
  int index = first - 0x41;
  do {
    if (o >= capacity) break;
    if (index >= 0) {
      info.offsets[plane][index] = static_cast<uint16_t>(o);
      if (present) info.present[index] = 1;
    }
    o += size;
    ++index;
  } while (o - start < span && index < kGlyphCodes);
}

void BuildGlyphIndex(int set, const uint8_t* body, int bodyLength, int32_t base) {
  const uint8_t* h = grSymbols.header;
  const int32_t length = h[0] << 8 | h[1];
  const uint8_t flags = h[3];
  std::memset(grSymbols.extended, 0, sizeof grSymbols.extended);
  int k = 0;
  if ((flags & 0x80) && bodyLength > 0) {
    k = static_cast<int8_t>(body[0]);
    if (k < 0) k = 0;
    int kept = k < kLoadExtendedBytes ? k : kLoadExtendedBytes;
    if (kept > bodyLength) kept = bodyLength;
    std::memcpy(grSymbols.extended, body, kept);
  }
  const uint8_t* e = grSymbols.extended;
  int size = ApplyDefinition(set, flags, h[4], e[2], e[3], e[5]);
  IndexGlyphs(set, PlaneOf(set, e[5]), h[5], base + k, length - 7 - k, size, true);
}

void HeaderCall(uint16_t p1, uint16_t length, const uint8_t* data) {
  int n = p1 & 0x0F;
  if (n < 2 || n > 11 || length < kLoadHeaderBytes) return;
  int set = StorageSet(n);
  if (p1 & 0x4000) grLib.symbolSets[set].used = 0;
  std::memcpy(grSymbols.header, data + 4, sizeof grSymbols.header);
  if (data[3] == 1 && n < 8 && IsGlyphDefined(n, data[9])) ClearSymbolSet(n);
  if (data[8] == 0xFF) {
    ClearSymbolSet(n);
    return;
  }
  if (!Append(set, data, length)) return;
  grSymbols.lastSet = static_cast<uint8_t>(set);
  grSymbols.indexPending = 1;
  if (set >= 8) grSymbols.patternSet = static_cast<uint8_t>(set);
}

void BodyCall(uint16_t length, const uint8_t* data) {
  const int set = grSymbols.lastSet;
  if (!HasStorage(set)) return;
  const SymbolSetBlock& b = grLib.symbolSets[set];
  const bool fits = static_cast<uint32_t>(b.used) + length < b.size;
  // The index of a structured field whose body is not stored would point
  // at glyphs that are not there: it is not built.
  if (grSymbols.indexPending) {
    grSymbols.indexPending = 0;
    if (fits) BuildGlyphIndex(set, data, length, b.used);
  }
  if (fits) Append(set, data, length);
}

// Operand bytes of a definition: counted against the definition and
// read from the order (0 past its end).
struct Definition {
  int32_t left;
  uint8_t Next() {
    --left;
    return ReadParamByte();
  }
  void Skip() {
    while (left > 0 && grReader.left > 0) Next();
    left = 0;
  }
};

}  // namespace

void LoadSymbolSet(int16_t p1, int16_t length, const uint8_t* data) {
  if (data == nullptr || length <= 0) return;
  const uint16_t u1 = static_cast<uint16_t>(p1);
  if ((u1 & 0xFF) == 0xFF)
    BodyCall(static_cast<uint16_t>(length), data);
  else
    HeaderCall(u1, static_cast<uint16_t>(length), data);
}

void DefineSymbolSet() {
  uint8_t header[kLoadHeaderBytes] = {0x02, 0x02, 0x03, 0x01};
  for (int i = 4; i < 8; ++i) header[i] = ReadParamByte();
  Definition d{static_cast<int32_t>(static_cast<uint16_t>((header[4] << 8 | header[5]) - 4))};
  if (header[6] != 0x06 || d.left <= 4) {
    d.Skip();
    return;
  }
  for (int i = 8; i < 11; ++i) header[i] = d.Next();
  const uint8_t flags = header[7];
  const int set = StorageSet(header[10]);
  if (!HasStorage(set)) {
    d.Skip();
    return;
  }
  uint8_t extended[sizeof grSymbols.extended] = {};
  int k = 0;
  if (flags & 0x80) {
    k = d.Next();
    // The length byte counts itself.
    if (k < 1) k = 1;
    extended[0] = static_cast<uint8_t>(k);
    for (int i = 1; i < k; ++i) {
      uint8_t b = d.Next();
      if (i < kDefineExtendedBytes) extended[i] = b;
    }
  }
  std::memcpy(grSymbols.extended, extended, sizeof grSymbols.extended);
  const int size = ApplyDefinition(set, flags, header[8], extended[2], extended[3], extended[5]);
  if (d.left <= 0) return;
  SymbolSetBlock& block = grLib.symbolSets[set];
  if (flags & 0x40) block.used = 0;
  // The glyph bytes the order carries; a definition that would not fit
  // the set's storage is dropped whole.
  const int32_t glyphBytes = d.left < grReader.left ? d.left : grReader.left;
  if (static_cast<uint32_t>(block.used) + kLoadHeaderBytes + k + glyphBytes >= block.size) {
    d.Skip();
    return;
  }
  const int32_t start = block.used + kLoadHeaderBytes + k;
  const uint8_t colour = extended[5] == 0 ? 1 : extended[5];
  IndexGlyphs(set, PlaneOf(set, colour), header[9], start, glyphBytes, size, false);
  Append(set, header, kLoadHeaderBytes);
  for (int i = 0; i < k; ++i) {
    uint8_t b = i < kDefineExtendedBytes ? extended[i] : 0;
    Append(set, &b, 1);
  }
  for (int32_t i = 0; i < glyphBytes; ++i) {
    uint8_t b = d.Next();
    Append(set, &b, 1);
  }
  d.Skip();
}

int ClearSymbolSet(int n) {
  if (n < 2 || n > 11) return 0;
  const int set = StorageSet(n);
  grLib.symbolSets[set].used = 0;
  SymbolSetInfo& info = grSymbols.sets[set];
  std::memset(info.offsets, 0, sizeof info.offsets);
  std::memset(info.present, 0, sizeof info.present);
  return 1;
}

int IsGlyphDefined(int n, uint8_t code) {
  if (n < 2 || n > 11 || code < 0x41) return 0;
  return grSymbols.sets[StorageSet(n)].present[code - 0x41];
}

uint8_t FindSymbolSet(uint8_t id) {
  for (int set = 2; set < kSymbolSetCount; ++set)
    if (HasStorage(set) && grLib.symbolSets[set].used > 0 && grSymbols.sets[set].localId == id)
      return static_cast<uint8_t>(set);
  return 0;
}

uint8_t SymbolCellWidth(int set) {
  return set >= 0 && set < kSymbolSetCount ? grSymbols.sets[set].cellWidth : 0;
}
uint8_t SymbolCellHeight(int set) {
  return set >= 0 && set < kSymbolSetCount ? grSymbols.sets[set].cellHeight : 0;
}

bool PatternSymbolSetDefined() { return grSymbols.patternSet != 0; }

}  // namespace gr
