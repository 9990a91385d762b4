// Numbers and hex texts of the test tools' command lines and scripts
// (the stand-in and the call driver).
#ifndef STANDIN_NUMBERS_H
#define STANDIN_NUMBERS_H

#include <string>
#include <vector>

namespace standin {

// Decimal or 0x hex, optionally negative; the whole text must be a number.
bool ParseInt(const std::string& text, long long* value);
// 0-15 of a hex digit, else -1.
int HexDigit(char c);
// "c1c2 c3" -> bytes (blanks skipped); false on odd digits or other characters.
bool ParseHex(const std::string& text, std::vector<unsigned char>* bytes);
// Upper-case hex of the bytes, no separators.
std::string Hex(const unsigned char* bytes, int count);

}  // namespace standin

#endif
