// AutoStartSession: asks the running emulator through DDE to start the
// letter's profile, or starts the emulator program with it, then waits
// for the emulator, the letter and the session's readiness.
#include "auto_start.h"

#include <cstdio>
#include <cstring>

#include "handlers.h"
#include "session_lookup.h"
#include "session_profile.h"
#include "wait_clock.h"
#include "wait_step.h"

namespace hl {

namespace {

// Brings up the session for a letter and returns 0 once it is usable, or the code of the stage
// that failed. The profile name is read and checked, then handed to a running emulator through
// DDE, or to a newly started program if no conversation opens. After that the code polls for the
// emulator, for the letter and for the session's ready state, and ends with an optional settling
// delay. Each stage restarts the clock, so the limits add up: 30 + 10 + 30 seconds before the
// delay.
constexpr const char* kDdeTopic = "System";
constexpr const char* kDefaultProgram = "VELTERM.EXE";
constexpr int kProgramSize = 128;   // up to 127 characters

bool SessionReady(const SessionBlockView& block) {
    return block.Get(ScbField::iKeybLocked) == 0 && block.Get(ScbField::iReady1) &&
           block.Get(ScbField::iReady2);
}

// Asks the emulator through DDE; false when there is no conversation
// (the client is then uninitialised already).
bool StartByDde(const char* profile) {
    const PlatformStartOps& ops = platformStart;
    // A non-zero result from ddeConnect counts as failure. The client is uninitialised on this
    // path as well, to balance the ddeInit done by AutoStartSession.
    if (!ops.ddeConnect || ops.ddeConnect(settings.systemName, kDdeTopic)) {
        if (ops.ddeUninit) ops.ddeUninit();
        return false;
    }
    char command[kProfileNameSize + 32];
    std::snprintf(command, sizeof command, "[Start Session(%s,,,I)]", profile);
    // The length includes the terminating zero: profile HOST1 makes a command of 26 characters,
    // sent as 27 bytes.
    if (ops.ddeExecute)
        ops.ddeExecute(reinterpret_cast<const uint8_t*>(command),
                       static_cast<int>(std::strlen(command)) + 1);
    if (ops.ddeDisconnect) ops.ddeDisconnect();
    if (ops.ddeUninit) ops.ddeUninit();
    return true;
}

bool StartProgram(const char* profile) {
    char program[kProgramSize];
    PlatformProfileString(kSettingsSection, "Auto Start Name", kDefaultProgram, program,
                          sizeof program, kSettingsFile);
    char arguments[kProfileNameSize + 16];
    std::snprintf(arguments, sizeof arguments, "-& -a -p %s", profile);
    return platformStart.runMinimized && platformStart.runMinimized(program, arguments);
}

}  // namespace

bool IsSafeProfileName(const char* name) {
    for (const char* p = name; *p; ++p) {
        // Unsigned, so bytes from 0x80 up do not turn negative and get refused as control
        // characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F || std::strchr("[](),\"", c)) return false;
    }
    return true;
}

int AutoStartSession(HLLContext* context, char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 0x20);
    if (settings.trace) tprintf("WinHLLAPI Auto starting session \"%c\"\r\n", letter);
    char profile[kProfileNameSize];
    if (!ReadSessionProfileName(letter, profile) || !IsSafeProfileName(profile))
        return kStageNoProfile;
    if (!platformStart.ddeInit || platformStart.ddeInit()) return kStageDdeInit;
    if (!StartByDde(profile) && !StartProgram(profile)) return kStageNoProgram;

    // The first wait needs no emulator yet; the later ones end when it
    // goes, and the readiness wait when the session does.
    WaitReason reason;
    reason.context = context;
    reason.emulator = false;
    uint32_t start = WaitClockMs();
    for (;;) {
        if (int code = WaitRound(reason))
            return code == kWaitStopped ? kStageEmulatorAborted : kStageNoEmulator;
        if (WaitElapsed(start, kEmulatorWaitMs)) return kStageNoEmulator;
        if (FindEmulator()) break;
    }
    reason.emulator = true;
    int index = -1;
    start = WaitClockMs();
    for (;;) {
        if (int code = WaitRound(reason))
            return code == kWaitStopped ? kStageLetterAborted : kStageNoLetter;
        if (WaitElapsed(start, kLetterWaitMs)) return kStageNoLetter;
        if (FindSessionIndex(context, letter, true, &index) == HLLRC_OK) break;
    }
    reason.session = index;
    reason.view = UsableBlock(index);
    if (reason.view.IsNull()) return kStageNoBlock;
    start = WaitClockMs();
    while (!SessionReady(reason.view)) {
        // A session that never became ready is a failure, not a start.
        if (int code = WaitRound(reason))
            return code == kWaitStopped ? kStageReadyAborted : kStageNotReady;
        if (WaitElapsed(start, kReadyWaitMs)) return kStageNotReady;
    }
    reason.session = -1;
    start = WaitClockMs();
    const int delay = settings.autoStartDelay;
    for (;;) {
        if (delay <= 0 || WaitElapsed(start, static_cast<uint32_t>(delay) * 1000u)) return 0;
        if (int code = WaitRound(reason))
            return code == kWaitStopped ? kStageSettleAborted : kStageNotReady;
    }
}

}  // namespace hl
