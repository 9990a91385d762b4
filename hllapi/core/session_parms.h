// Set Session Parameters: the keyword table, the tokenizer and the
// per-caller values the keywords set.
#pragma once

#include <cstdint>

#include "hl_codes.h"

namespace hl {

// Parameter flag bits of a caller (dwParmFlags).
enum : uint32_t {
    kParmSTREOT = 0x0001,
    kParmSRCHFROM = 0x0002,
    kParmSRCHBKWD = 0x0004,
    kParmATTRB = 0x0008,
    kParmIPAUSE = 0x0010,
    kParmEAB = 0x0020,
    kParmQUIET = 0x0040,
    kParmNORESET = 0x0080,
    kParmTRON = 0x0100,
    kParmXLATE = 0x0200,
    kParmCONPHYS = 0x0400,
    kParmNEWOIA = 0x0800,
    kParmCFGSIZE = 0x1000,
    kParmNODISPLAY = 0x2000,
    kParmKEY = 0x4000,
    kParmALA = 0x8000,
};

struct HLLSetParm {
    const char* keyword;
    uint32_t set;
    uint32_t kept;
};
constexpr int kSetParmRows = 32;
extern const HLLSetParm HLLSetParmsTable[kSetParmRows];

// The values of a caller that Set Session changes.
struct SessionParms {
    uint32_t flags;
    int waitMode;
    int writeAccess;
    int timeout;    // seconds
    char eot;
    char esc;
};

// Walks one option string; all state lives in the object, so two calls
// never share a half-parsed string.
struct ParmTokenizer {
    const uint8_t* next;
    int remaining;
};
constexpr int kParmTokenSize = 32;   // 31 characters and the NUL
// The next keyword into token (NUL-terminated); its length, 0 at the end.
int NextParmToken(ParmTokenizer& tokens, char (&token)[kParmTokenSize]);

// Applies one keyword; false when it is refused.
bool ApplySessionParm(SessionParms& parms, const char* token);

// Applies every keyword of the string; returns the count of accepted
// keywords and sets *refused when any keyword was refused.
int ApplySessionParms(SessionParms& parms, const uint8_t* string, int length,
                      bool* refused);

// Effective length of a data string: the length under STRLEN; under STREOT
// the bytes before the first EOT character within the length, or
// kNoEndOfText when there is none.
constexpr int kNoEndOfText = -9;
int DataLengthOf(uint32_t flags, char eot, const uint8_t* string, int length);

}  // namespace hl
