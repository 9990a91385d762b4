// Numbers and hex texts of the test tools' command lines and scripts.
#include "numbers.h"

#include <stdlib.h>

namespace standin {

bool ParseInt(const std::string& text, long long* value) {
  if (text.empty()) return false;
  const char* p = text.c_str();
  bool negative = *p == '-';
  if (negative) ++p;
  // The base stays 10 without a 0x prefix, so "010" is ten and not octal eight.
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  // Catches a bare "-" or "0x": strtoull would stop at once on the terminator and the check below
  // would accept the text as 0.
  if (*p == '\0') return false;
  char* end = nullptr;
  unsigned long long v = strtoull(p, &end, base);
  if (*end != '\0') return false;
  *value = negative ? -(long long)v : (long long)v;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(const std::string& text, std::vector<unsigned char>* bytes) {
  bytes->clear();
  // Holds the first digit of a pair until its partner arrives, -1 when none is waiting. Blanks
  // leave it alone, so "c 1" also gives the byte C1.
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    int d = HexDigit(c);
    if (d < 0) return false;
    if (high < 0) {
      high = d;
    } else {
      bytes->push_back((unsigned char)(high * 16 + d));
      high = -1;
    }
  }
  // A digit still waiting means an odd count. Empty text succeeds with no bytes.
  return high < 0;
}

std::string Hex(const unsigned char* bytes, int count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace standin
