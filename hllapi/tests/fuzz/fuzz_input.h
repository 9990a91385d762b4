// The fuzz input read front to back as bytes, words and integers; zeros
// once it runs out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hlfuzz {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Low part first (read in turn: the operands of | have no order).
    uint16_t Word() {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    int32_t Int() {
        const uint32_t low = Word();
        return static_cast<int32_t>(low | static_cast<uint32_t>(Word()) << 16);
    }
};

}  // namespace hlfuzz
