// Telnet option negotiation, NVT / 3270 mode and the TERMINAL-TYPE and
// TN3270E subnegotiations.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"
#include "telnet_internal.h"
#include "trace.h"

namespace lx {

namespace {

// TN3270E and TERMINAL-TYPE subnegotiation bytes.
constexpr uint8_t kTeAssociate = 0x00, kTeConnect = 0x01,
                  kTeDeviceType = 0x02, kTeFunctions = 0x03, kTeIs = 0x04,
                  kTeReject = 0x06, kTeRequest = 0x07, kTeSend = 0x08;
// TERMINAL-TYPE numbers its verbs differently from TN3270E: IS is 0x00 here and 0x04 there, SEND
// 0x01 against 0x08. The two groups can't be mixed.
constexpr uint8_t kTtIs = 0x00, kTtSend = 0x01;
constexpr int kFunctionCount = 8;
constexpr int kRequestedFunctions = 5;   // BIND-IMAGE .. SYSREQ

// The option sets that make plain TN3270 (3270) mode: this side BINARY,
// TERMINAL TYPE and END OF RECORD, the host BINARY and END OF RECORD.
uint8_t tn3270MyOptions[32] = {0x01, 0x00, 0x00, 0x03};
uint8_t tn3270HostOptions[32] = {0x01, 0x00, 0x00, 0x02};

// Rebuilds the same bits the initialisers hold: options 24 and 25 are bits 0 and 1 of byte 3,
// hence 0x03 for this side and 0x02 for the host, which needs no TERMINAL TYPE.
void FillTn3270Sets() {
    std::memset(tn3270MyOptions, 0, sizeof tn3270MyOptions);
    std::memset(tn3270HostOptions, 0, sizeof tn3270HostOptions);
    AddOption(tn3270MyOptions, kOptBinary);
    AddOption(tn3270MyOptions, kOptTerminalType);
    AddOption(tn3270MyOptions, kOptEndOfRecord);
    AddOption(tn3270HostOptions, kOptBinary);
    AddOption(tn3270HostOptions, kOptEndOfRecord);
}

// A superset test: options beyond the wanted ones, such as ECHO, do not make it fail.
bool Contains(const uint8_t* set, const uint8_t* wanted) {
    for (int i = 0; i < 32; ++i)
        if ((set[i] & wanted[i]) != wanted[i]) return false;
    return true;
}

bool Tn3270SetsComplete(const TelnetBlock* b) {
    return Contains(b->myOptions, tn3270MyOptions) &&
           Contains(b->hostOptions, tn3270HostOptions);
}

bool OneOf(int option, std::initializer_list<int> options) {
    for (int o : options)
        if (o == option) return true;
    return false;
}

// IAC SB, the fixed head, the body with 0xFF doubled, IAC SE; sent raw.
void SendSubnegotiation(PrinterSession* s, const uint8_t* head, int headLength,
                        const uint8_t* body, int bodyLength) {
    // Sized for the worst case: IAC SB, a head of up to 8 bytes, a body of up to 127 bytes that
    // are all 0xFF and so doubled, and IAC SE. Callers must stay within these lengths.
    uint8_t message[2 + 8 + 2 * kSbBufferSize + 2];
    int n = 0;
    message[n++] = kIac;
    message[n++] = kSb;
    // The head goes out without doubling, so it must not contain 0xFF; the heads built in this
    // file are fixed codes below that.
    for (int i = 0; i < headLength; ++i) message[n++] = head[i];
    for (int i = 0; i < bodyLength; ++i) {
        message[n++] = body[i];
        // A single 0xFF in the body would be taken by the host as the start of a command and could
        // end the subnegotiation early.
        if (body[i] == kIac) message[n++] = kIac;
    }
    message[n++] = kIac;
    message[n++] = kSe;
    SendToHost(message, n, s, 1, 1);
}

void SendFunctionList(PrinterSession* s, uint8_t command, const uint8_t* list,
                      int count) {
    const uint8_t head[] = {kOptTn3270e, kTeFunctions, command};
    SendSubnegotiation(s, head, 3, list, count);
}

// The flagged functions in ascending order.
int FlaggedFunctions(const TelnetBlock* b, uint8_t* list) {
    // The list needs room for kFunctionCount entries. After SendDeviceType it becomes 0, 1, 2, 3,
    // 4 and the result is 5.
    int n = 0;
    for (int f = 0; f < kFunctionCount; ++f)
        if (b->functionFlags[f]) list[n++] = static_cast<uint8_t>(f);
    return n;
}

// Bytes as a NUL-ended text for a trace line.
void TextOf(const uint8_t* bytes, int count, char* out) {
    // The output must hold count + 1 bytes.
    std::memcpy(out, bytes, static_cast<size_t>(count));
    out[count] = '\0';
}

void SendDeviceType(PrinterSession* s, TelnetBlock* b) {
    // A device type request starts the TN3270E negotiation afresh: numbering returns to 0 and
    // functions 0 to 4 are flagged again, whatever an earlier round had removed.
    // DeviceTypeAccepted later proposes exactly these flags.
    b->sequenceNumber = 0;
    std::memset(b->functionFlags, 0, sizeof b->functionFlags);
    for (int f = 0; f < kRequestedFunctions; ++f) b->functionFlags[f] = 1;
    char type[kTerminalTypeSize];
    int n = TerminalTypeOf(s, type, 1);
    const uint8_t head[] = {kOptTn3270e, kTeDeviceType, kTeRequest};
    SendSubnegotiation(s, head, 3, reinterpret_cast<const uint8_t*>(type), n);
    if (traceOn)
        tprintf("[%i] Sending TN3270E terminal type \"%s\".\r\n", s->sessionIndex,
                type);
}

// DEVICE-TYPE IS: the device type, then CONNECT and the LU name.
void DeviceTypeAccepted(PrinterSession* s, TelnetBlock* b, const uint8_t* text,
                        int length, bool closed) {
    // For "IBM-3287-1", 0x01, "LU1" the length is 14 and the scan stops at 10; the LU name is then
    // the 3 bytes from offset 11. Without a CONNECT byte the whole text counts as the type.
    int typeLength = 0;
    while (typeLength < length && text[typeLength] != kTeConnect) ++typeLength;
    if (traceOn) {
        char type[kSbBufferSize + 1];
        TextOf(text, typeLength, type);
        // When the subnegotiation filled the buffer the LU name may be cut short, so it is left
        // out of the trace.
        if (typeLength < length && closed) {
            char lu[kSbBufferSize + 1];
            TextOf(text + typeLength + 1, length - typeLength - 1, lu);
            tprintf("[%i] Host accepted TN3270E type \"%s\". LU \"%s\".\r\n",
                    s->sessionIndex, type, lu);
        } else {
            tprintf("[%i] Host accepted TN3270E type \"%s\".\r\n",
                    s->sessionIndex, type);
        }
    }
    uint8_t list[kFunctionCount];
    // FlaggedFunctions fills the list while the arguments are evaluated, which is complete before
    // SendFunctionList reads it.
    SendFunctionList(s, kTeRequest, list, FlaggedFunctions(b, list));
}

void DeviceTypeRejected(PrinterSession* s, TelnetBlock* b, const uint8_t* rest,
                        int length) {
    // rest: REASON and the reason code.
    int reason = length >= 2 ? rest[1] : 0xFF;
    if (traceOn)
        tprintf("[%i] Host rejected TN3270E type. Reason Code: %2.2X, \"%s\".\r\n",
                s->sessionIndex, reason, RejectReasonName(reason));
    const uint8_t refuse[] = {kIac, kWont, kOptTn3270e};
    SendToHost(refuse, 3, s, 1, 1);
    // This refusal does not pass through NegotiateOption, so the bit is cleared by hand. From then
    // on ProcessRecord treats records as plain TN3270, without the 5-byte header.
    RemoveOption(b->myOptions, kOptTn3270e);
}

// FUNCTIONS REQUEST from the host.  Codes of 8 or more are never ours.
void FunctionsRequested(PrinterSession* s, TelnetBlock* b, const uint8_t* list,
                        int count) {
    // Accepts only if every requested function is still flagged. With 0 to 4 flagged, a request
    // for 0 and 2 is accepted and leaves just those two; a request for 2 and 5 is countered with 2
    // alone. An empty request is accepted and clears all flags.
    bool allFlagged = true;
    bool listed[kFunctionCount] = {};
    for (int i = 0; i < count; ++i) {
        // A code this high has no flag and would index past both arrays; it only forces a
        // counterproposal.
        if (list[i] >= kFunctionCount) {
            allFlagged = false;
            continue;
        }
        listed[list[i]] = true;
        if (!b->functionFlags[list[i]]) allFlagged = false;
    }
    if (allFlagged) {
        for (int f = 0; f < kFunctionCount; ++f)
            b->functionFlags[f] = listed[f] ? 1 : 0;
        // The host's list is returned as it came, in its order and with repeats.
        SendFunctionList(s, kTeIs, list, count);
        if (traceOn)
            tprintf("[%i] WS accepted function list. TN3270E negotiation "
                    "complete.\r\n", s->sessionIndex);
        return;
    }
    // Flags are only ever removed here, so a counterproposal never offers more than the previous
    // one.
    for (int f = 0; f < kFunctionCount; ++f)
        if (!listed[f]) b->functionFlags[f] = 0;
    uint8_t remaining[kFunctionCount];
    SendFunctionList(s, kTeRequest, remaining, FlaggedFunctions(b, remaining));
}

void SendTerminalType(PrinterSession* s) {
    char type[kTerminalTypeSize];
    int n = TerminalTypeOf(s, type, 0);
    const uint8_t head[] = {kOptTerminalType, kTtIs};
    SendSubnegotiation(s, head, 2, reinterpret_cast<const uint8_t*>(type), n);
    if (traceOn)
        tprintf("[%i] Sending terminal type \"%s\".\r\n", s->sessionIndex, type);
}

}  // namespace

void SetTn3270OptionSets() {
    FillTn3270Sets();
}

// True as soon as the option itself is agreed, before device type and functions are settled.
int IsTn3270eActive(PrinterSession* session) {
    return HasOption(GetTelnetBlock(session->sessionIndex)->myOptions,
                     kOptTn3270e) ? 1 : 0;
}

// textOut must hold the 10 characters of the type, a separator, the LU name and the NUL; a buffer
// of kTerminalTypeSize leaves 20 for the name. The returned length excludes the NUL, so callers do
// not send it.
int TerminalTypeOf(PrinterSession* session, char* textOut, int tn3270eForm) {
    static const char kDeviceType[] = "IBM-3287-1";
    int n = static_cast<int>(sizeof kDeviceType) - 1;
    std::memcpy(textOut, kDeviceType, static_cast<size_t>(n));
    size_t lu = strnlen(session->luName, sizeof session->luName - 1);
    if (lu > 0) {
        // TN3270E separates type and LU name with a command byte, ASSOCIATE when luMode is 1 and
        // CONNECT otherwise; the plain form uses '@'. Without an LU name no separator is written.
        if (tn3270eForm)
            textOut[n++] = profile.luMode == 1 ? kTeAssociate : kTeConnect;
        else
            textOut[n++] = '@';
        std::memcpy(textOut + n, session->luName, lu);
        n += static_cast<int>(lu);
    }
    textOut[n] = '\0';
    return n;
}

int NegotiateOption(int option, int sessionIndex, TelnetBlock* b,
                    uint8_t reply[3]) {
    PrinterSession* s = GetPrinterSession(sessionIndex);
    if (traceOn)
        tprintf("[%i] Got %s %s\r\n", s->sessionIndex, TelnetCommandName(b->verb),
                TelnetOptionName(option));
    // Zero can mean "no answer" because the four verbs are 0xFB to 0xFE. For options that are
    // accepted, an answer is given when the bit changes: a second DO BINARY gets none, which keeps
    // both ends from acknowledging each other forever.
    uint8_t answer = 0;
    switch (b->verb) {
    case kWill:
        if (OneOf(option, {kOptBinary, kOptEcho, kOptSuppressGoAhead,
                           kOptTerminalType, kOptEndOfRecord, kOptTn3270e})) {
            if (!HasOption(b->hostOptions, option)) {
                AddOption(b->hostOptions, option);
                answer = kDo;
            }
        } else {
            // TIMING MARK is answered but not recorded, so every request for it gets its answer.
            answer = option == kOptTimingMark ? kDo : kDont;
        }
        break;
    case kWont:
        if (OneOf(option, {kOptBinary, kOptEcho, kOptTerminalType,
                           kOptEndOfRecord})) {
            if (HasOption(b->hostOptions, option)) {
                RemoveOption(b->hostOptions, option);
                answer = kDont;
            }
        } else if (option == kOptTimingMark) {
            answer = kDont;
        } else {
            // Other options, SUPPRESS GO AHEAD and TN3270E among them, are cleared without an
            // answer. Any option byte fits, since 255 falls in byte 31 of the set.
            RemoveOption(b->hostOptions, option);
        }
        break;
    case kDo:
        // The list differs from the one for WILL: the host may echo, but this side refuses to.
        if (OneOf(option, {kOptBinary, kOptSuppressGoAhead, kOptTerminalType,
                           kOptEndOfRecord, kOptTn3270e})) {
            if (!HasOption(b->myOptions, option)) {
                AddOption(b->myOptions, option);
                answer = kWill;
            }
        } else {
            answer = option == kOptTimingMark ? kWill : kWont;
        }
        break;
    case kDont:
        if (OneOf(option, {kOptBinary, kOptEcho, kOptTerminalType,
                           kOptEndOfRecord, kOptOldEnviron,
                           kOptAuthentication})) {
            if (HasOption(b->myOptions, option)) {
                RemoveOption(b->myOptions, option);
                answer = kWont;
            }
        } else if (option == kOptTimingMark || option == kOptTn3270e) {
            // Unlike the branch above, this answers WONT even when the bit was already clear.
            RemoveOption(b->myOptions, option);
            answer = kWont;
        } else {
            RemoveOption(b->myOptions, option);
        }
        break;
    default:
        break;
    }
    if (answer == 0) return 0;
    reply[0] = kIac;
    reply[1] = answer;
    reply[2] = static_cast<uint8_t>(option);
    return 1;
}

void UpdateTelnetMode(PrinterSession* session, TelnetBlock* block) {
    const bool tn3270e = HasOption(block->myOptions, kOptTn3270e);
    const bool complete = Tn3270SetsComplete(block);
    // Acts only on a change of mode, so further options agreed in the same mode cause no new
    // switch. TN3270E is enough by itself; plain TN3270 needs both option sets complete, and
    // losing one of their options returns to NVT.
    if (!block->modeFlag) {
        if (tn3270e || complete) SwitchTelnetMode(session, block, 1);
    } else if (!tn3270e && !complete) {
        SwitchTelnetMode(session, block, 0);
    }
}

void SwitchTelnetMode(PrinterSession* session, TelnetBlock* block, int on) {
    // The session and the block each hold the mode, and both are set here to keep them equal.
    // Callers set sscpLuMode beforehand, because the trace text depends on it. They may also call
    // with the mode already on, to move between 3270 and SSCP-LU.
    session->tn3270Mode = block->modeFlag = on ? 1 : 0;
    if (traceOn) {
        if (!on)
            tprintf("[%i] Switched into NVT mode\r\n", session->sessionIndex);
        else if (session->sscpLuMode)
            tprintf("[%i] Switched into SSCP-LU mode\r\n", session->sessionIndex);
        else
            tprintf("[%i] Switched into 3270 mode\r\n", session->sessionIndex);
    }
    ShowConnectionState(1);
}

void HandleSubnegotiation(PrinterSession* s, TelnetBlock* b, uint8_t byte) {
    // Gets the byte after an IAC inside a subnegotiation. TelnetReceive has already stored that
    // IAC, so dropping this byte turns a doubled 0xFF into the single data byte it stands for.
    // State 3 is kSubneg, which resumes collecting.
    if (byte != kSe) {
        b->receiveState = 3;
        return;
    }
    b->receiveState = 0;
    int count = b->sbCount;
    if (count < 0) count = 0;
    if (count > kSbBufferSize) count = kSbBufferSize;
    const uint8_t* sb = b->sbBuffer;
    if (traceOn) {
        char title[80];
        std::snprintf(title, sizeof title,
                      "[%i] Got IAB SB %s ... SE (Data follows)",
                      s->sessionIndex, TelnetOptionName(count > 0 ? sb[0] : -1));
        TraceHexDump(title, sb, count);
    }
    // The bytes before the closing IAC (absent when the buffer was full).
    const bool closed = count > 0 && sb[count - 1] == kIac;
    // A TERMINAL-TYPE SEND arrives as 0x18 0x01 0xFF: count is 3, and without the stored IAC the
    // length is 2.
    const int length = closed ? count - 1 : count;

    // The host leads the exchange and each handler answers one step: SEND DEVICE-TYPE brings our
    // type, its IS brings our function request, and FUNCTIONS REQUEST is accepted or countered.
    // Three bytes are needed before the two command bytes can be read and the rest split off.
    if (length >= 3 && sb[0] == kOptTn3270e) {
        const uint8_t* rest = sb + 3;
        const int restLength = length - 3;
        if (sb[1] == kTeSend && sb[2] == kTeDeviceType)
            SendDeviceType(s, b);
        else if (sb[1] == kTeDeviceType && sb[2] == kTeIs)
            DeviceTypeAccepted(s, b, rest, restLength, closed);
        else if (sb[1] == kTeDeviceType && sb[2] == kTeReject)
            DeviceTypeRejected(s, b, rest, restLength);
        else if (sb[1] == kTeFunctions && sb[2] == kTeRequest)
            FunctionsRequested(s, b, rest, restLength);
        else if (sb[1] == kTeFunctions && sb[2] == kTeIs && traceOn)
            tprintf("[%i] Server accepted function list. TN3270E negotiation "
                    "complete.\r\n", s->sessionIndex);
    } else if (length >= 2 && sb[0] == kOptTerminalType && sb[1] == kTtSend) {
        SendTerminalType(s);
    }
}

}  // namespace lx
