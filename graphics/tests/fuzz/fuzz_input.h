// The fuzz targets' reader of their input: bytes, big-endian words and
// runs of bytes, zeros once the input is used up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzInput {
  const uint8_t* p;
  size_t left;
  uint8_t Byte() {
    if (left == 0) return 0;
    --left;
    return *p++;
  }
  int16_t Word() {
    const uint8_t hi = Byte();
    return static_cast<int16_t>(hi << 8 | Byte());
  }
  // At most n bytes: fewer when the input ends first.
  std::vector<uint8_t> Bytes(size_t n) {
    if (n > left) n = left;
    std::vector<uint8_t> v(p, p + n);
    p += n;
    left -= n;
    return v;
  }
};
