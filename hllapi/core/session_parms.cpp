// HLLSetParmsTable, the option-string tokenizer and DataLength.
#include "session_parms.h"

#include <cctype>
#include <cstring>

namespace hl {

namespace {

// Turns an option string into a caller's parameter values and measures data strings by them.
// NextParmToken cuts out one word at a time, and ApplySessionParm tries it against the flag table,
// the wait modes, the access modes and finally the NAME=c form. Words take effect from left to
// right, so the later of two opposites wins. DataLengthOf depends on two of the results, the
// STREOT flag and the EOT character.
constexpr uint32_t kAll = 0xFFFFFFFFu;

// Case-blind comparison of two NUL-terminated keywords.
bool SameWord(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // The cast is needed because toupper is undefined for negative values other than EOF,
        // which a signed char could produce.
        int ca = std::toupper(static_cast<unsigned char>(*a));
        int cb = std::toupper(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        // Both words end here together; a word that is merely a prefix of the other has already
        // failed the comparison above.
        if (ca == 0) return true;
    }
}

bool IsSeparator(uint8_t c) { return c == ' ' || c == '\t' || c == ','; }

struct NamedValue {
    const char* keyword;
    int value;
};
const NamedValue kWaitModes[] = {
    {"NWAIT", kWaitNone}, {"TWAIT", kWaitTimed}, {"LWAIT", kWaitLong}};
const NamedValue kAccessModes[] = {
    {"WRITE_SUPER", 0}, {"WRITE_WRITE", 1}, {"WRITE_READ", 2},
    {"WRITE_NONE", 3},  {"SUPER_WRITE", 4}, {"READ_WRITE", 5}};

template <int N>
const NamedValue* FindNamed(const NamedValue (&table)[N], const char* token) {
    for (const NamedValue& row : table)
        if (SameWord(row.keyword, token)) return &row;
    return nullptr;
}

// TIMEOUT=c: '0'-'9' are steps of 30 seconds, 'J'-'N' 300 to 420.
bool TimeoutValue(char c, int* seconds) {
    if (c >= '0' && c <= '9') {
        *seconds = (c - '0') * 30;
        return true;
    }
    int u = std::toupper(static_cast<unsigned char>(c));
    // 'K' gives 300 + 30 = 330. Any other character leaves *seconds unchanged.
    if (u >= 'J' && u <= 'N') {
        *seconds = 300 + (u - 'J') * 30;
        return true;
    }
    return false;
}

// The forms NAME=c, at least five characters with '=' last but one.
bool ApplyAssignment(SessionParms& parms, const char* token) {
    size_t n = std::strlen(token);
    // The length test must come first, or n - 2 would wrap for a token of one character. Five is
    // the length of "EOT=" plus its value.
    if (n < 5 || token[n - 2] != '=') return false;
    char name[kParmTokenSize];
    // A token holds at most 31 characters, so at most 29 are copied and the NUL fits.
    std::memcpy(name, token, n - 2);
    name[n - 2] = 0;
    // The value keeps its case. It cannot be a separator, since the tokenizer would already have
    // ended the word at "EOT=", which is too short.
    char value = token[n - 1];
    if (SameWord(name, "EOT")) {
        parms.eot = value;
        return true;
    }
    if (SameWord(name, "ESC")) {
        parms.esc = value;
        return true;
    }
    if (SameWord(name, "TIMEOUT")) return TimeoutValue(value, &parms.timeout);
    return false;
}

}  // namespace

// Rows come in opposite pairs on one bit: the first sets it and keeps all the others, the second
// sets nothing and keeps all but that bit.
const HLLSetParm HLLSetParmsTable[kSetParmRows] = {
    {"STREOT", kParmSTREOT, kAll},       {"STRLEN", 0, ~kParmSTREOT},
    {"SRCHFROM", kParmSRCHFROM, kAll},   {"SRCHALL", 0, ~kParmSRCHFROM},
    {"SRCHBKWD", kParmSRCHBKWD, kAll},   {"SRCHFRWD", 0, ~kParmSRCHBKWD},
    {"ATTRB", kParmATTRB, kAll},         {"NOATTRB", 0, ~kParmATTRB},
    {"IPAUSE", kParmIPAUSE, kAll},       {"FPAUSE", 0, ~kParmIPAUSE},
    {"EAB", kParmEAB, kAll},             {"NOEAB", 0, ~kParmEAB},
    {"QUIET", kParmQUIET, kAll},         {"NOQUIET", 0, ~kParmQUIET},
    {"NORESET", kParmNORESET, kAll},     {"AUTORESET", 0, ~kParmNORESET},
    {"TRON", kParmTRON, kAll},           {"TROFF", 0, ~kParmTRON},
    {"XLATE", kParmXLATE, kAll},         {"NOXLATE", 0, ~kParmXLATE},
    {"CONPHYS", kParmCONPHYS, kAll},     {"CONLOG", 0, ~kParmCONPHYS},
    {"NEWOIA", kParmNEWOIA, kAll},       {"OLDOIA", 0, ~kParmNEWOIA},
    {"CFGSIZE", kParmCFGSIZE, kAll},     {"NOCFGSIZE", 0, ~kParmCFGSIZE},
    {"NODISPLAY", kParmNODISPLAY, kAll}, {"DISPLAY", 0, ~kParmNODISPLAY},
    {"KEY", kParmKEY, kAll},             {"NOKEY", 0, ~kParmKEY},
    {"ALA", kParmALA, kAll},             {"NOALA", 0, ~kParmALA},
};

int NextParmToken(ParmTokenizer& tokens, char (&token)[kParmTokenSize]) {
    while (tokens.remaining > 0 && IsSeparator(*tokens.next)) {
        ++tokens.next;
        --tokens.remaining;
    }
    int n = 0;
    // The length limit leaves room for the NUL; characters beyond it stay in the string for the
    // next call.
    while (tokens.remaining > 0 && !IsSeparator(*tokens.next) &&
           n < kParmTokenSize - 1) {
        token[n++] = static_cast<char>(*tokens.next++);
        --tokens.remaining;
    }
    token[n] = 0;
    return n;
}

bool ApplySessionParm(SessionParms& parms, const char* token) {
    for (const HLLSetParm& row : HLLSetParmsTable) {
        if (SameWord(row.keyword, token)) {
            // With flags 0x0003, STRLEN keeps all but 0x0001 and adds nothing, giving 0x0002.
            parms.flags = (parms.flags & row.kept) | row.set;
            return true;
        }
    }
    if (const NamedValue* wait = FindNamed(kWaitModes, token)) {
        parms.waitMode = wait->value;
        return true;
    }
    if (const NamedValue* access = FindNamed(kAccessModes, token)) {
        parms.writeAccess = access->value;
        return true;
    }
    return ApplyAssignment(parms, token);
}

// A refused word neither stops the scan nor undoes the words before it, so parms can change even
// when *refused ends up true.
int ApplySessionParms(SessionParms& parms, const uint8_t* string, int length,
                      bool* refused) {
    *refused = false;
    if (!string || length <= 0) return 0;
    ParmTokenizer tokens{string, length};
    char token[kParmTokenSize];
    int accepted = 0;
    // Each non-empty token consumes input, so the loop ends.
    while (NextParmToken(tokens, token) > 0) {
        if (ApplySessionParm(parms, token))
            ++accepted;
        else
            *refused = true;
    }
    return accepted;
}

int DataLengthOf(uint32_t flags, char eot, const uint8_t* string, int length) {
    // Under STRLEN the string is not looked at, so a null pointer still returns the given length.
    if (!(flags & kParmSTREOT)) return length;
    if (!string) return kNoEndOfText;
    // The cast makes an EOT above 0x7F match where char is signed. "AB@CD" with EOT '@' gives 2,
    // and an EOT in first place gives 0, distinct from kNoEndOfText.
    for (int i = 0; i < length; ++i)
        if (string[i] == static_cast<uint8_t>(eot)) return i;
    return kNoEndOfText;
}

}  // namespace hl
