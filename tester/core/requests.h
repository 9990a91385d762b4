// The call block that each request builder fills and hands to a wrapper.
#pragma once

#include <cstdint>
#include <cstring>

#include "tester.h"
#include "tester_ids.h"

namespace tester {

struct CallBlock {
    uint16_t function;
    uint8_t* data;
    uint16_t length;
    uint16_t position;   // the return code after the call

    // Through TracedWinHLLAPIAsync when async, else TracedWinHLLAPI;
    // returns the return code.
    uint16_t Issue(int async = 0) {
        if (async)
            TracedWinHLLAPIAsync(&function, data, &length, &position);
        else
            TracedWinHLLAPI(&function, data, &length, &position);
        return position;
    }
};

// rc 0, 4 and 5 count as connected.
inline bool ConnectAccepted(uint16_t rc) { return rc == 0 || rc == 4 || rc == 5; }

// Little-endian numbers of returned data strings.
inline unsigned Word(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline unsigned long DoubleWord(const uint8_t* p) {
    return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) |
           (static_cast<unsigned long>(p[3]) << 24);
}
inline void PutWord(uint8_t* p, unsigned v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// A one-letter request (data the letter, the rest of the buffer zero).
uint16_t IssueLetter(uint16_t function, uint8_t letter, uint16_t length,
                     int async = 0);

// The longest text a request sends, and a text's length cut to it.
constexpr size_t kLongestText = 511;
inline uint16_t TextLength(const char* text) {
    size_t n = std::strlen(text);
    return static_cast<uint16_t>(n < kLongestText ? n : kLongestText);
}

// A text request: the text is copied into a buffer of the builder's own,
// at most kLongestText characters, and sent with length and position as given;
// returns the return code, and the returned length in *lengthOut.
uint16_t IssueText(uint16_t function, const char* text, uint16_t length,
                   uint16_t position, int async = 0,
                   uint16_t* lengthOut = nullptr);

}  // namespace tester
