// The escape mnemonics of Send Key and Get Key: character, emulator key
// code and group (0 plain @x, 1 @A@x, 2 @S@x).
#pragma once

#include <cstdint>

namespace hl {

struct HLLKeyMnemonic {
    char mnemonic;      // 0 in the end row
    int32_t code;       // emulator key code; 0 = accepted and ignored
    int32_t group;      // 0 @x, 1 @A@x, 2 @S@x
};

constexpr int kKeyMnemonicRows = 71;
extern const HLLKeyMnemonic HLLKeyMnemonicTable[kKeyMnemonicRows + 1];

// The row of (character, group), or none.
const HLLKeyMnemonic* FindKeyMnemonic(char mnemonic, int group);

// Emulator key codes the library itself sends or looks for.
constexpr int kKeyPF1 = 256;      // PF1 to PF24 follow each other
constexpr int kKeyPF24 = 279;
constexpr int kKeyReset = 280;
constexpr int kKeyEnter = 281;    // then PA1, PA2, PA3 and Clear
constexpr int kKeyClear = 285;
constexpr int kKeyDelete = 310;

}  // namespace hl
