// Every function handler of the library, one per function number, and the
// few routines of other areas that the frame itself calls.  The function
// table (function_table.cpp) binds them to their numbers.
#pragma once

#include <cstdint>

#include "hl_call.h"

namespace hl {

// Which checks the dispatch makes before a handler runs.
enum class CallGroup : uint8_t {
    A,   // runs at once: no emulator or connection needed
    B,   // needs the emulator
    C    // needs the emulator, a connection and the session's block
};

struct FunctionEntry {
    uint16_t number;
    CallGroup group;
    bool autoStart;        // emulator absent: try to start data[0]'s session
    HllHandler handler;
};

// The table, and its row for a number (null: unknown, code 301 after the
// checks of group C).
extern const FunctionEntry kFunctionTable[];
extern const int kFunctionTableRows;
const FunctionEntry* FindFunction(uint16_t number);

// ---- group A ----
int HllConnectPS(HllCall& call);               // 1
int HllDisconnectPS(HllCall& call);            // 2
int HllSetSession(HllCall& call);              // 9
int HllQuerySessions(HllCall& call);           // 10
int HllQuerySystem(HllCall& call);             // 20
int HllResetSystem(HllCall& call);             // 21
int HllQuerySessionStatus(HllCall& call);      // 22
int HllCloseSession(HllCall& call);            // 201

// ---- group B ----
int HllPause(HllCall& call);                   // 18
int HllStartHostNotify(HllCall& call);         // 23
int HllQueryHostUpdate(HllCall& call);         // 24
int HllStopHostNotify(HllCall& call);          // 25
int HllStartCloseIntercept(HllCall& call);     // 41
int HllQueryCloseIntercept(HllCall& call);     // 42
int HllStopCloseIntercept(HllCall& call);      // 43
int HllStartKeyIntercept(HllCall& call);       // 50
int HllGetKey(HllCall& call);                  // 51
int HllPostInterceptStatus(HllCall& call);     // 52
int HllStopIntercept(HllCall& call);           // 53
int HllSendFile(HllCall& call);                // 90
int HllReceiveFile(HllCall& call);             // 91
int HllConvertPosition(HllCall& call);         // 99
int HllConnectPMServices(HllCall& call);       // 101
int HllDisconnectPMServices(HllCall& call);    // 102
int HllQueryPMWindowCoordinates(HllCall& call);  // 103
int HllPMWindowStatus(HllCall& call);          // 104
int HllChangePSWindowName(HllCall& call);      // 105

// ---- group C ----
int HllSendKey(HllCall& call);                 // 3
int HllWait(HllCall& call);                    // 4
int HllCopyPS(HllCall& call);                  // 5
int HllSearchPS(HllCall& call);                // 6
int HllQueryCursor(HllCall& call);             // 7
int HllCopyPSToString(HllCall& call);          // 8
int HllReserve(HllCall& call);                 // 11
int HllRelease(HllCall& call);                 // 12
int HllCopyOIA(HllCall& call);                 // 13
int HllQueryFieldAttribute(HllCall& call);     // 14
int HllCopyStringToPS(HllCall& call);          // 15
int HllSearchField(HllCall& call);             // 30
int HllFindFieldPosition(HllCall& call);       // 31
int HllFindFieldLength(HllCall& call);         // 32
int HllCopyStringToField(HllCall& call);       // 33
int HllCopyFieldToString(HllCall& call);       // 34
int HllSetCursor(HllCall& call);               // 40

// ---- routines of other areas that the frame calls ----
// Ends the caller's connection as Disconnect PS does (ResetContext).
void DisconnectContext(HLLContext* context);
// The end of a connection in the block and the session's entry; takes no
// lock and sends nothing.
void ReleaseConnection(const SessionBlockView& block, HLLSessionEntry& entry);
// Starts the session of this letter from its profile; its code.
int AutoStartSession(HLLContext* context, char letter);
// Ends every asynchronous request of the caller (ResetContext).
void CancelContextRequests(HLLContext* context);
// The asynchronous entries and the transport window's timer tick.
uint32_t HllAsyncCall(WindowHandle window, uint16_t* lpwFunction,
                      uint8_t* data, uint16_t* lpwLength,
                      uint16_t* lpwReturnCode);
uint16_t HllCancelAsyncRequest(uint32_t handle, uint16_t function);
void AsyncTimerTick(unsigned handle);
// Sets the timer of every pending request again (a new transport window).
void RestartAsyncTimers();
// At process detach: the connections, key intercepts, notifications and
// close intercepts of every caller given back in the blocks, taking no lock.
void GiveBackConnections();

}  // namespace hl
