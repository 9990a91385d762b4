// Connect PS (1), Disconnect PS (2) and closing a session (201).
#include <cctype>

#include "handlers.h"
#include "ps_view.h"
#include "session_lookup.h"
#include "session_parms.h"
#include "session_window.h"

namespace hl {

namespace {

// Attaches a caller to an emulator session, detaches it and asks session windows to close. A
// connection is recorded in three places: the session block, the session's entry with its owner,
// and the caller's context. Connecting resolves the letter, drops a connection to another session,
// starts the session when it cannot be found, and only then marks all three. Disconnecting and
// closing share one helper for the block and the entry, while the context flag is cleared
// separately.
char UpperLetter(const uint8_t* data) {
    return data ? static_cast<char>(std::toupper(data[0])) : 0;
}

bool IsBlankLetter(char c) { return c == 0 || c == ' '; }

}  // namespace

// The end of a connection in the block and the session's entry.
void ReleaseConnection(const SessionBlockView& block, HLLSessionEntry& entry) {
    // The reserved and close-requested marks go with the connection, so the next caller to connect
    // does not inherit them.
    block.Set(ScbField::iReserved, 0);
    block.Set(ScbField::iCloseRequested, 0);
    block.Set(ScbField::iConnected, 0);
    entry.bConnected = 0;
    entry.lpOwner = nullptr;
}

namespace {

// Disconnect PS: the code; the caller's own flag is left to the caller.
int Disconnect(HLLContext* context) {
    int code = HLLRC_OK;
    const int index = context->iSession;
    const bool inRange = index >= 0 && index < kSessions;
    if (!context->bConnected) {
        code = HLLRC_NOT_CONNECTED;
    } else {
        SessionBlockView block = UsableBlock(index);
        if (block.IsNull()) {
            code = HLLRC_SYSTEM_ERROR;
        } else {
            HLLSessionEntry& entry = sessionEntries[index];
            ReleaseConnection(block, entry);
            if (entry.bAutoStarted && settings.autoUnload)
                PlatformPostMessage(SessionWindow(block), kMessageClose, 0, 0);
        }
    }
    // Cleared last because the unload test above reads it. The range check is needed because this
    // line also runs for a caller that is not connected, whose iSession may be no valid index.
    if (inRange) sessionEntries[index].bAutoStarted = 0;
    return code;
}

}  // namespace

void DisconnectContext(HLLContext* context) {
    if (!context) return;
    // On a failure the context keeps its flag.
    if (Disconnect(context) == HLLRC_OK) context->bConnected = 0;
}

int HllDisconnectPS(HllCall& call) { return Disconnect(call.context); }

namespace {

// A caller that moves to another session leaves the one it had; a failed
// switch after this leaves it connected nowhere.
void LeaveOtherSession(HLLContext* context, int index) {
    if (!context->bConnected || context->iSession == index) return;
    Disconnect(context);
    context->bConnected = 0;
}

}  // namespace

int HllConnectPS(HllCall& call) {
    HLLContext* context = call.context;
    char letter = UpperLetter(call.data);
    if (IsBlankLetter(letter)) {
        if (!context->bConnected) return HLLRC_NOT_CONNECTED;
        letter = static_cast<char>('A' + context->iSession);
    } else {
        int index = -1;
        bool found = FindSessionIndex(context, letter, false, &index) == HLLRC_OK;
        if (found) {
            SessionBlockView block = UsableBlock(index);
            if (!block.IsNull() && block.Get(ScbField::iConnected) && !context->bConnected)
                return HLLRC_UNAVAILABLE;
        }
        // A letter the emulator does not know keeps the caller where it is
        // until its session has been started.
        if (found) LeaveOtherSession(context, index);
    }
    int index = -1;
    if (emulator.found && FindSessionIndex(context, letter, true, &index) == HLLRC_OK) {
        sessionEntries[index].bAutoStarted = 0;
    } else {
        int stage = AutoStartSession(context, letter);
        if (stage) {
            if (settings.trace) tprintf("WinHLLAPI Auto start failed at %i\r\n", stage);
            return HLLRC_SYSTEM_ERROR;
        }
        if (FindSessionIndex(context, letter, true, &index) != HLLRC_OK)
            return HLLRC_SYSTEM_ERROR;
        LeaveOtherSession(context, index);
        sessionEntries[index].bAutoStarted = 1;
    }
    SessionBlockView block;
    BlockGeometry g;
    if (!GetCheckedBlock(index, &block, &g)) return HLLRC_SYSTEM_ERROR;
    HLLSessionEntry& entry = sessionEntries[index];
    context->iSession = index;
    context->bConnected = 1;
    block.Set(ScbField::iConnected, 1);
    entry.bConnected = 1;
    entry.lpOwner = context;
    int code = block.Get(ScbField::iKeybLocked) ? HLLRC_INHIBITED : HLLRC_OK;
    if (context->dwParmFlags & kParmCONPHYS)
        PlatformShowWindow(SessionWindow(block), ShowHow::Normal);
    else if (entry.bAutoStarted)
        PlatformShowWindow(SessionWindow(block),
                           settings.startMinimized ? ShowHow::Minimize : ShowHow::Hide);
    return code;
}

int HllCloseSession(HllCall& call) {
    HLLContext* context = call.context;
    if (!FindEmulator()) return HLLRC_SYSTEM_ERROR;
    int index = -1;
    int code = FindSessionIndex(context, UpperLetter(call.data), true, &index);
    if (code) return code;
    SessionBlockView block = UsableBlock(index);
    if (block.IsNull()) return HLLRC_SYSTEM_ERROR;
    HLLSessionEntry& entry = sessionEntries[index];
    ReleaseConnection(block, entry);
    PlatformPostMessage(SessionWindow(block), kMessageClose, 0, 0);
    // Resets the whole entry, including the auto-start and window-services marks that
    // ReleaseConnection leaves alone.
    entry = HLLSessionEntry();
    // Closing some other session leaves the caller's own connection as it was.
    if (context->bConnected && context->iSession == index) context->bConnected = 0;
    return HLLRC_OK;
}

}  // namespace hl
