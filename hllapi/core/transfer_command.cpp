// Splitting the command text of a file transfer.
#include "transfer_command.h"

#include <cstring>

namespace hl {

namespace {

// Turns a transfer command into a PC file name and the text after it. The split works on an
// upper-cased, bounded copy and marks overlong input instead of rejecting it. The session letter
// and host part are not stored but derived from the remaining text on each request.
bool IsSeparator(uint8_t c) { return c == ' ' || c == '\t'; }

}  // namespace

uint8_t AnsiUpper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    // 0xE9 becomes 0xC9. 0xF7 is the division sign and has no upper case, so it is left out.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

bool SplitTransferCommand(const uint8_t* data, int length, TransferCommand* out) {
    *out = TransferCommand();
    if (!data || length <= 0) return false;
    // The split goes on with the first 255 bytes and can still return true, so callers must test
    // tooLong as well.
    if (length > kTransferCommandMax) out->tooLong = true;
    uint8_t text[kTransferCommandMax + 1];
    int n = 0;
    while (n < length && n < kTransferCommandMax && data[n]) {
        text[n] = AnsiUpper(data[n]);
        ++n;
    }
    text[n] = 0;
    int i = 0;
    while (i < n && IsSeparator(text[i])) ++i;
    const int word = i;
    while (i < n && !IsSeparator(text[i])) ++i;
    const int wordLength = i - word;
    if (wordLength == 0) return false;
    if (wordLength > kTransferPcFileMax) out->tooLong = true;
    const int copied = wordLength > kTransferPcFileMax ? kTransferPcFileMax : wordLength;
    std::memcpy(out->pcFile, text + word, copied);
    out->pcFile[copied] = 0;
    // Further separators stay in rest: after "F  A:X" it is " A:X", which has no session prefix.
    if (i < n) ++i;   // exactly one separator
    std::memcpy(out->rest, text + i, n - i);
    out->rest[n - i] = 0;
    if (std::strlen(TransferHostPart(*out)) > kTransferHostMax) out->tooLong = true;
    return true;
}

char TransferSessionPrefix(const TransferCommand& command) {
    const char c = command.rest[0];
    if (c < 'A' || c > 'Z' || command.rest[1] != ':') return 0;
    return c;
}

const char* TransferHostPart(const TransferCommand& command) {
    return TransferSessionPrefix(command) ? command.rest + 2 : "";
}

}  // namespace hl
