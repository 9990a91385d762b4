// Send File (90) and Receive File (91).
#include "file_transfer.h"

#include "emulator_link.h"
#include "handlers.h"
#include "hl_platform.h"
#include "session_lookup.h"
#include "session_parms.h"
#include "transfer_command.h"
#include "wait_clock.h"
#include "wait_step.h"

namespace hl {

namespace {

// Starts a file transfer in the emulator and, unless asked not to, waits for its result. The
// command text is split into a PC file and a host part, the file and session are checked, and the
// request is written into the session block before a message tells the emulator to begin. From
// then on the block's result and busy fields are the channel back, which the wait reads between
// runs of the caller's messages.
constexpr uintptr_t kTransferSend = 2;
constexpr uintptr_t kTransferReceive = 1;

FileAccess CheckAccess(const char* path, bool forWriting) {
    // With no access check installed, the path is passed on as acceptable.
    return platformStart.fileAccess ? platformStart.fileAccess(path, forWriting)
                                    : FileAccess::Ok;
}

// The command's length as the caller's parameters give it; -1 when it
// has none (STREOT without the end character).
int CommandLength(const HLLContext* context, const uint8_t* data, int length) {
    int n = DataLengthOf(context->dwParmFlags, context->cEOT, data, length);
    return n < 0 ? -1 : n;
}

// How long a reported result may wait for iXferBusy to drop: a flag that
// stays set past it is stuck, and the result stands.
constexpr uint32_t kBusySettleMs = 5000;

// The caller's messages run while the emulator transfers.  0 once the
// block holds the result; 9 when the wait was stopped or the emulator,
// the block or the session's window went away meanwhile.
int WaitForTransfer(HLLContext* context, int session) {
    WaitReason reason;
    reason.context = context;
    reason.session = session;
    reason.view = UsableBlock(session);
    const SessionBlockView& block = reason.view;
    if (block.IsNull()) return HLLRC_SYSTEM_ERROR;
    bool reported = false;
    uint32_t since = 0;
    for (;;) {
        if (TransferResult(block) >= 0) {
            if (!block.Get(ScbField::iXferBusy)) return HLLRC_OK;
            if (!reported) since = WaitClockMs();
            reported = true;
            if (WaitElapsed(since, kBusySettleMs)) return HLLRC_OK;
        } else {
            reported = false;
        }
        if (int code = WaitRoundCode(reason)) return code;
    }
}

}  // namespace

int TransferResult(const SessionBlockView& block) {
    const int32_t r = block.Get(ScbField::iXferResult);
    // A low word of 0xFFFF counts as still pending whatever the high word holds: 0x0000FFFF gives
    // -1, while 0x00010005 gives 5.
    if (r == -1 || (r & 0xFFFF) == 0xFFFF) return -1;
    return r & 0xFFFF;
}

void ResetTransferStatus(const HLLContext* context, const SessionBlockView& block) {
    // Clears the result of an earlier transfer, which the wait would otherwise take for the new
    // one.
    block.Set(ScbField::iXferResult, -1);
    block.Set(ScbField::iXferFlag1, 0);
    block.Set(ScbField::iXferFlag2, 1);
    block.Set(ScbField::iXferQuiet, (context->dwParmFlags & kParmQUIET) ? 1 : 0);
}

int ParseTransferSession(const HLLContext* context, const uint8_t* data, int length) {
    TransferCommand command;
    const int n = CommandLength(context, data, length);
    if (n < 0 || !SplitTransferCommand(data, n, &command) || !command.rest[0]) return -1;
    // A colon in second place marks a session letter. The test for an empty rest above guarantees
    // that index 1 is still inside the string.
    const char letter = command.rest[1] == ':' ? command.rest[0] : 'A';
    int index = -1;
    if (FindSessionIndex(context, letter, false, &index) != HLLRC_OK) return -1;
    return UsableBlock(index).IsNull() ? -1 : index;
}

int StartFileTransfer(HLLContext* context, uint16_t function, const uint8_t* data,
                      int length, bool asynchronous) {
    const bool send = function == HLL_SEND_FILE;
    TransferCommand command;
    const int n = CommandLength(context, data, length);
    // A name cut to the field's size would be another file: refused.
    if (n < 0 || !SplitTransferCommand(data, n, &command) || command.tooLong)
        return HLLRC_PARAMETER_ERROR;
    const FileAccess access = CheckAccess(command.pcFile, !send);
    if (send && access != FileAccess::Ok) return HLLRC_PC_FILE_UNREADABLE;
    if (!send && access == FileAccess::Denied) return HLLRC_PC_FILE_UNWRITABLE;
    const char letter = TransferSessionPrefix(command);
    if (!letter) return HLLRC_PARAMETER_ERROR;
    int index = -1;
    const int found = FindSessionIndex(context, letter, false, &index);
    if (found == HLLRC_SYSTEM_ERROR) return found;
    if (found) return HLLRC_PARAMETER_ERROR;
    SessionBlockView block = UsableBlock(index);
    if (block.IsNull()) return HLLRC_SYSTEM_ERROR;
    block.SetText(ScbField::szXferPCFile, command.pcFile);
    block.SetText(ScbField::szXferHostSpec, TransferHostPart(command));
    ResetTransferStatus(context, block);
    const WindowHandle window =
        static_cast<WindowHandle>(static_cast<uint32_t>(block.Get(ScbField::hwndSession)));
    // A session window that takes no message starts no transfer.
    if (!PlatformPostMessage(window, EMU_STARTTRANSFER, send ? kTransferSend : kTransferReceive,
                             0))
        return HLLRC_SYSTEM_ERROR;
    if (asynchronous) return HLLRC_OK;
    if (int code = WaitForTransfer(context, index)) return code;
    const int result = TransferResult(UsableBlock(index));
    return result < 0 ? HLLRC_SYSTEM_ERROR : result;
}

int HllSendFile(HllCall& call) {
    return StartFileTransfer(call.context, HLL_SEND_FILE, call.data, call.length, false);
}

int HllReceiveFile(HllCall& call) {
    return StartFileTransfer(call.context, HLL_RECEIVE_FILE, call.data, call.length, false);
}

}  // namespace hl
