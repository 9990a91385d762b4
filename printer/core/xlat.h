// Translation table helpers that only move bytes: the difference lists
// that a profile stores.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lx {

constexpr int kXlatSize = 512;      // ASCII->EBCDIC, then EBCDIC->ASCII
constexpr int kXlatListSize = 2048; // one key's text at most

// Apply a list of " index value" pairs to one 256-byte half.
void ApplyXlatDifferences(const char* list, uint8_t* half);
// Build the list for one half against its base half; returns false when
// the text would not fit (the text is then cut at a whole pair).
bool FormatXlatDifferences(const uint8_t* half, const uint8_t* base,
                           char* out, size_t outSize);
// Value of a text of hexadecimal digits (either case).
unsigned ParseHexText(const char* text);

}  // namespace lx
