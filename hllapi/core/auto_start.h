// Starting a session the emulator does not know, from its profile.
#pragma once

namespace hl {

// Stage codes of AutoStartSession (0: started).
enum AutoStartStage : int {
    kStageNoProfile = 2000,
    kStageDdeInit = 2001,
    kStageNoProgram = 2002,
    kStageEmulatorAborted = 2003,
    kStageNoEmulator = 2004,
    kStageLetterAborted = 2005,
    kStageNoLetter = 2006,
    kStageNoBlock = 2007,
    kStageReadyAborted = 2008,
    kStageNotReady = 2009,
    kStageSettleAborted = 2010,
};

constexpr unsigned kEmulatorWaitMs = 30 * 1000;
constexpr unsigned kLetterWaitMs = 10 * 1000;
constexpr unsigned kReadyWaitMs = 30 * 1000;

// A profile section name that may go into the emulator's DDE command and
// command line: no '[', ']', '(', ')', ',', '"' and no control character.
bool IsSafeProfileName(const char* name);

}  // namespace hl
