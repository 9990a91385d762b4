// Escape syntax of the page init and deinit strings.
#pragma once

#include <cstdint>

namespace lx {

// Decode text into output (room for strlen(text) + 1 bytes); returns the
// number of bytes produced, 0 for an empty or malformed string.  The
// output is NUL-terminated.
int ParseEscapeString(const char* text, uint8_t* output);
int HexDigitValue(char character);

}  // namespace lx
