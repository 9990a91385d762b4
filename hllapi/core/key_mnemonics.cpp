// HLLKeyMnemonicTable: 71 rows and an end row of zeros.
#include "key_mnemonics.h"

namespace hl {

// Maps an escape mnemonic to an emulator key code by a linear scan over a table that ends in a
// zeroed row. Character and group together form the key, so 'H' gives 438 in group 0 and 436 in
// group 1. A row with code 0 lets SendKeystrokes accept the key without sending anything, while a
// pair that has no row makes it refuse the string.
const HLLKeyMnemonic HLLKeyMnemonicTable[kKeyMnemonicRows + 1] = {
    // group 0: @x
    {'B', 302, 0}, {'C', 285, 0}, {'D', 310, 0}, {'E', 281, 0},
    {'F', 307, 0}, {'G', 0, 0},   {'H', 438, 0}, {'I', 306, 0},
    {'J', 304, 0}, {'K', 0, 0},   {'L', 288, 0}, {'M', 0, 0},
    {'N', 297, 0}, {'O', 0, 0},   {'P', 441, 0}, {'Q', 0, 0},
    {'R', 280, 0}, {'S', 0, 0},   {'T', 301, 0}, {'U', 290, 0},
    {'V', 291, 0}, {'W', 0, 0},   {'X', 0, 0},   {'Y', 0, 0},
    {'Z', 289, 0}, {'0', 298, 0},
    {'1', 256, 0}, {'2', 257, 0}, {'3', 258, 0}, {'4', 259, 0},
    {'5', 260, 0}, {'6', 261, 0}, {'7', 262, 0}, {'8', 263, 0},
    {'9', 264, 0},
    {'a', 265, 0}, {'b', 266, 0}, {'c', 267, 0}, {'d', 268, 0},
    {'e', 269, 0}, {'f', 270, 0}, {'g', 271, 0}, {'h', 272, 0},
    {'i', 273, 0}, {'j', 274, 0}, {'k', 275, 0}, {'l', 276, 0},
    {'m', 277, 0}, {'n', 278, 0}, {'o', 279, 0},
    {'u', 440, 0}, {'v', 439, 0},
    {'x', 282, 0}, {'y', 283, 0}, {'z', 284, 0},
    // group 1: @A@x
    {'F', 308, 1}, {'H', 436, 1}, {'J', 287, 1}, {'1', 0, 1},
    {'L', 292, 1}, {'Z', 293, 1}, {'y', 299, 1}, {'z', 300, 1},
    {'Q', 322, 1}, {'-', 442, 1}, {'+', 443, 1}, {'E', 444, 1},
    {'t', 333, 1}, {'<', 447, 1},
    // group 2: @S@x
    {'x', 314, 2}, {'y', 315, 2},
    {0, 0, 0},
};

const HLLKeyMnemonic* FindKeyMnemonic(char mnemonic, int group) {
    // The scan stops at the zeroed row, so that row must stay last, and a mnemonic of 0 finds
    // nothing.
    for (const HLLKeyMnemonic* row = HLLKeyMnemonicTable; row->mnemonic; ++row)
        if (row->mnemonic == mnemonic && row->group == group) return row;
    return nullptr;
}

}  // namespace hl
