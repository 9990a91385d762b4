// Query Sessions (10), Query System (20) and Query Session Status (22):
// running sessions from their blocks, the others from their profiles.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "handlers.h"
#include "session_parms.h"
#include "session_profile.h"

namespace hl {

namespace {

// Answers the three queries by writing fixed byte layouts into the caller's data buffer, after
// checking that it is present and long enough. The session queries prefer a live block and turn to
// the settings file for sessions without a usable one. Query System needs neither and reports from
// the loaded settings.
constexpr int kQuerySessionsEntryBytes = 12;
constexpr int kQuerySystemBytes = 35;
constexpr int kSessionStatusBytes = 18;
constexpr int kLongNameBytes = 8;

// Up to eight characters of the name, blank-padded.
void PutLongName(uint8_t* out, const char* name) {
    // Blanks go in first, so a short name needs no separate padding and no NUL is stored.
    std::memset(out, ' ', kLongNameBytes);
    for (int i = 0; i < kLongNameBytes && name[i]; ++i) out[i] = static_cast<uint8_t>(name[i]);
}

// Fills all 12 bytes of an entry: letter, eight name characters, 'H' and a two-byte size.
void PutSessionsEntry(uint8_t* out, char letter, const char* name, int size) {
    out[0] = static_cast<uint8_t>(letter);
    PutLongName(out + 1, name);
    out[9] = 'H';
    PutWord(out + 10, size);
}

char TypeLetter(int sessionType) {
    if (sessionType == kSessionType3270) return 'D';
    if (sessionType == kSessionType5250) return 'F';
    return 'V';
}

bool AnyCallerConnected(int index) {
    // A context counts when it has an owner and is connected; an index left in a context that
    // fails either test is ignored.
    for (const HLLContext& c : contexts)
        if (c.dwOwner && c.bConnected && c.iSession == index) return true;
    return false;
}

}  // namespace

int HllQuerySessions(HllCall& call) {
    // On entry length is the buffer size in bytes, so 40 bytes have room for 3 entries. On return
    // it holds the number of entries written.
    const int room = call.length / kQuerySessionsEntryBytes;
    if (room == 0 || !call.data) return HLLRC_PARAMETER_ERROR;
    bool listed[kSessions] = {};
    int written = 0;
    if (FindEmulator()) {
        for (int i = 0; i < emulator.sessionCount && i < kSessions && written < room; ++i) {
            SessionBlockView block;
            BlockGeometry g;
            // A session skipped here is not marked as listed, so it can still appear below from
            // its profile.
            if (!GetCheckedBlock(i, &block, &g) || block.Get(ScbField::hwndSession) == 0)
                continue;
            char id[8], name[9];
            block.GetText(ScbField::cPSID, id, sizeof id);
            block.GetText(ScbField::szLongName, name, sizeof name);
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
            int size = (call.context->dwParmFlags & kParmCFGSIZE)
                           ? block.Get(ScbField::iCfgPSSize) : block.Get(ScbField::iPSSize);
            PutSessionsEntry(call.data + kQuerySessionsEntryBytes * written++, letter, name,
                             size);
            // The range test protects the array index, since the letter comes from the block and
            // can be any character, or NUL.
            if (letter >= 'A' && letter <= 'Z') listed[letter - 'A'] = true;
        }
    }
    // Profiles fill whatever room is left, in letter order, passing over letters that a running
    // session has already used.
    for (char letter = 'A'; letter <= 'Z' && written < room; ++letter) {
        char profile[kProfileNameSize];
        if (listed[letter - 'A'] || !ReadSessionProfileKey(letter, profile)) continue;
        char name[16];
        PlatformProfileString(profile, "Session Name", "", name, sizeof name, kSettingsFile);
        // The default, such as "Sess-A", is six characters and so survives the cut to eight.
        if (!name[0]) std::snprintf(name, sizeof name, "Sess-%c", letter);
        ScreenModel m = ModelOfTerminalType(ReadProfileInt(profile, "Terminal Type", 2));
        PutSessionsEntry(call.data + kQuerySessionsEntryBytes * written++, letter, name,
                         m.rows * m.cols);
    }
    call.length = static_cast<uint16_t>(written);
    return HLLRC_OK;
}

int HllQuerySystem(HllCall& call) {
    if (!call.data || call.length < kQuerySystemBytes) return HLLRC_PARAMETER_ERROR;
    uint8_t* o = call.data;
    std::memset(o, 0, kQuerySystemBytes);
    // The high byte goes first here, unlike PutWord, and the pair is stored twice, at 0 and at 14.
    o[0] = o[14] = static_cast<uint8_t>(settings.version >> 8);
    o[1] = o[15] = static_cast<uint8_t>(settings.version & 0xFF);
    o[12] = 'U';
    o[13] = 'E';
    return HLLRC_OK;
}

int HllQuerySessionStatus(HllCall& call) {
    if (!call.data || call.length < kSessionStatusBytes) return HLLRC_PARAMETER_ERROR;
    uint8_t* o = call.data;
    // Byte 0 is spared because it holds the session letter, which is read below.
    std::memset(o + 1, 0, kSessionStatusBytes - 1);
    std::memset(o + 1, ' ', kLongNameBytes);
    char name[9] = {};
    int rows = 0, cols = 0, type = 0;
    uint8_t characteristics = 0;
    char status;
    int index = -1;
    // Any failure to find the session, not just an unknown letter, leads to the profile branch.
    if (FindSessionIndex(call.context, static_cast<char>(o[0]), true, &index) == HLLRC_OK) {
        SessionBlockView block;
        BlockGeometry g;
        // A session that is found but has an unusable block is an error; its profile is not
        // consulted.
        if (!GetCheckedBlock(index, &block, &g)) return HLLRC_SYSTEM_ERROR;
        status = AnyCallerConnected(index) ? 'C' : 'R';
        block.GetText(ScbField::szLongName, name, sizeof name);
        // The rows and columns are the block's own values, not the clamped ones in g.
        rows = block.Get(ScbField::iRows);
        cols = block.Get(ScbField::iCols);
        type = block.Get(ScbField::iSessionType);
        // The two bits are independent: a 3270 session with EAB support and no block mode gives
        // 0x81. The profile branch leaves the byte 0.
        if (type == kSessionType3270 && block.Get(ScbField::iEABSupport)) characteristics |= 0x80;
        if (!block.Get(ScbField::iBlockMode)) characteristics |= 0x01;
    } else {
        // The type comes from "Session Terminal Type" and goes through TypeLetter like a block's
        // type, so the default of 1 reports 'D'.
        int code = ReadSessionProfile(static_cast<char>(o[0]), &name, &rows, &cols, &type);
        if (code) return code;
        status = 'I';
    }
    PutLongName(o + 1, name);
    o[9] = static_cast<uint8_t>(TypeLetter(type));
    o[10] = characteristics;
    // One byte each is stored, and the bytes at 12 and 14 keep the zeros set at the start.
    o[11] = static_cast<uint8_t>(rows & 0xFF);
    o[13] = static_cast<uint8_t>(cols & 0xFF);
    // Without this setting byte 17 stays 0, although the status has been worked out.
    if (settings.returnExtraSessionInfo) o[17] = static_cast<uint8_t>(status);
    return HLLRC_OK;
}

}  // namespace hl
