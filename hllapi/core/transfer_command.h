// The command text of Send File and Receive File: "PCFILE X:HOST PART".
#pragma once

#include <cstdint>

namespace hl {

constexpr int kTransferCommandMax = 255;   // the work buffer
constexpr int kTransferPcFileMax = 87;     // szXferPCFile holds 88 bytes
constexpr int kTransferHostMax = 199;      // szXferHostSpec holds 200

struct TransferCommand {
    char pcFile[kTransferPcFileMax + 1] = {};
    // The text after the one separator (the session prefix and host part).
    char rest[kTransferCommandMax + 1] = {};
    bool tooLong = false;   // the command, the PC file or the host part
};

// ANSI (Windows code page 1252) upper case of one character.
uint8_t AnsiUpper(uint8_t c);

// Upper-cases and splits length bytes of the command (a NUL ends it
// early).  False when there is no PC file word.
bool SplitTransferCommand(const uint8_t* data, int length, TransferCommand* out);

// The rest begins with a letter and ':': the letter, else 0.
char TransferSessionPrefix(const TransferCommand& command);
// The host part (after "X:"); empty without a prefix.
const char* TransferHostPart(const TransferCommand& command);

}  // namespace hl
