// The telnet receive state machine: commands, negotiation, record assembly
// in the receive buffer and record processing by TN3270E data type.
#include <cstring>
#include <initializer_list>

#include "lx_ids.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"
#include "telnet_internal.h"
#include "trace.h"

namespace lx {

namespace {

enum ReceiveState { kData = 0, kCommand = 1, kOption = 2, kSubneg = 3,
                    kSubnegCommand = 4 };

constexpr int kHeaderSize = 5;
constexpr uint8_t kNoResponse = 0, kErrorResponse = 1, kAlwaysResponse = 2;
constexpr uint8_t kCommandReject = 0;      // negative response / status code

// Record bytes are kept in 3270 mode and, because every TN3270E record
// carries its own header, whenever TN3270E is in force: an NVT-DATA
// record must not stop the 3270-DATA and SCS-DATA records behind it.
inline bool KeepsRecordBytes(const PrinterSession* s, const TelnetBlock* b) {
    return !b->dropRecord &&
           (s->tn3270Mode || HasOption(b->myOptions, kOptTn3270e));
}

// UNBIND, PRINT-EOJ and IAC AO end the host's job.  A cancel made while no
// job was open ends with it too, so that the next job is not dropped.
void EndHostJob() {
    if (HostJobOpen()) EndPrintJob();
}

// A 3270-DATA or SCS-DATA record of a TN3270E connection.
void DecodeTn3270eData(PrinterSession* s, const uint8_t* record, int length) {
    const uint8_t type = record[0];
    const uint8_t responseFlag = record[2];
    const uint8_t sequenceHigh = record[3], sequenceLow = record[4];
    if (!s->tn3270Mode || s->sscpLuMode) {
        s->sscpLuMode = 0;
        SwitchTelnetMode(s, GetTelnetBlock(s->sessionIndex), 1);
    }
    decodeError = decodeErrorCode = 0;
    scsDecodeError = scsDecodeErrorCode = 0;
    int error, code;
    if (type == kType3270Data) {
        Process3270Stream(s, record + kHeaderSize, length - kHeaderSize);
        error = decodeError;
        code = decodeErrorCode;
    } else {
        ProcessScsStream(record + kHeaderSize, length - kHeaderSize, s);
        error = scsDecodeError;
        code = scsDecodeErrorCode;
    }
    if (responseFlag == kAlwaysResponse ||
        (responseFlag == kErrorResponse && error))
        SendTn3270eResponse(s, error ? 1 : 0, sequenceLow, sequenceHigh,
                            error ? static_cast<uint8_t>(code) : 0);
}

void ProcessTn3270eRecord(PrinterSession* s, TelnetBlock* b,
                          const uint8_t* record, int length) {
    if (length < kHeaderSize) return;   // no header: nothing to act on
    const uint8_t responseFlag = record[2];
    switch (record[0]) {
    case kType3270Data:
    case kTypeScsData:
        DecodeTn3270eData(s, record, length);
        break;
    case kTypeResponse:
        if (traceOn)
            tprintf("[%i] Response message received.\r\n", s->sessionIndex);
        break;
    case kTypeBindImage:
        b->sequenceNumber = 0;
        if (traceOn) tprintf("[%i] Bind Image received.\r\n", s->sessionIndex);
        break;
    case kTypeUnbind:
        if (traceOn)
            tprintf("[%i] Unbind message received.\r\n", s->sessionIndex);
        if (currentJob && traceOn)
            tprintf("[%i] Implied End of Bracket.\r\n", s->sessionIndex);
        EndHostJob();
        break;
    case kTypeNvtData:
        s->sscpLuMode = 0;
        if (s->tn3270Mode) SwitchTelnetMode(s, b, 0);
        if (responseFlag == kAlwaysResponse)
            SendTn3270eResponse(s, 0, record[4], record[3], 0);
        break;
    case kTypeRequest:
        if (traceOn)
            tprintf("[%i] Request message received.\r\n", s->sessionIndex);
        break;
    case kTypeSscpLuData:
        if (!s->tn3270Mode || !s->sscpLuMode) {
            s->sscpLuMode = 1;
            SwitchTelnetMode(s, b, 1);
        }
        if (responseFlag == kAlwaysResponse)
            SendTn3270eResponse(s, 0, record[4], record[3], 0);
        break;
    case kTypePrintEoj:
        if (traceOn) tprintf("[%i] End of Bracket.\r\n", s->sessionIndex);
        EndHostJob();
        break;
    default:
        break;
    }
}

// A plain TN3270 record: a leading 0x00 marks SCS, which the SCS decoder
// gets without it; a printer status follows every record.
void ProcessTn3270Record(PrinterSession* s, const uint8_t* record, int length) {
    decodeError = decodeErrorCode = 0;
    scsDecodeError = scsDecodeErrorCode = 0;
    if (length > 0 && record[0] == 0x00) {
        ProcessScsStream(record + 1, length - 1, s);
        SendPrinterStatus(s, scsDecodeError, scsDecodeErrorCode);
    } else {
        Process3270Stream(s, record, length);
        SendPrinterStatus(s, decodeError, decodeErrorCode);
    }
}

void ProcessRecord(PrinterSession* s, TelnetBlock* b, const uint8_t* record,
                   int length) {
    if (HasOption(b->myOptions, kOptTn3270e))
        ProcessTn3270eRecord(s, b, record, length);
    else
        ProcessTn3270Record(s, record, length);
}

// A record longer than the receive buffer was skipped: the host that
// waits for its answer gets the one a record the decoders reject gets
// (command reject), with the record's own sequence number.
void AnswerDroppedRecord(PrinterSession* s, TelnetBlock* b) {
    b->dropRecord = 0;
    if (HasOption(b->myOptions, kOptTn3270e)) {
        const uint8_t* h = b->dropHeader;
        if ((h[0] == kType3270Data || h[0] == kTypeScsData) &&
            (h[2] == kErrorResponse || h[2] == kAlwaysResponse))
            SendTn3270eResponse(s, 1, h[4], h[3], kCommandReject);
    } else if (s->tn3270Mode) {
        SendPrinterStatus(s, 1, kCommandReject);
    }
}

// Start skipping the record that fills the buffer: keep its header (no
// more of it is kept from here on).
void DropRecord(PrinterSession* s, TelnetBlock* b) {
    std::memcpy(b->dropHeader, b->receiveBuffer, sizeof b->dropHeader);
    b->dropRecord = 1;
    if (traceOn)
        tprintf("[%i] Record longer than %i bytes dropped.\r\n",
                s->sessionIndex, kReceiveBufferSize);
    if (!b->dropShown) {
        b->dropShown = 1;
        ShowNlsMessage(IDS_RECORD_DROPPED, kReceiveBufferSize, kIconError);
    }
}

// The byte after IAC.
void CommandByte(PrinterSession* s, TelnetBlock* b, uint8_t byte,
                 uint8_t*& out) {
    b->receiveState = kData;
    switch (byte) {
    case kEor: {
        const int length = static_cast<int>(out - b->receiveBuffer);
        out = b->receiveBuffer;
        if (b->dropRecord)
            AnswerDroppedRecord(s, b);  // the end of a record too long to keep
        else
            ProcessRecord(s, b, b->receiveBuffer, length);
        break;
    }
    case kAo:
        if (traceOn)
            tprintf("[%i] End of Bracket (AO Style).\r\n", s->sessionIndex);
        EndHostJob();
        break;
    case kSb:
        b->receiveState = kSubneg;
        b->sbCount = 0;
        if (traceOn) tprintf("[%i] Got IAB SB ...\r\n", s->sessionIndex);
        break;
    case kWill:
    case kWont:
    case kDo:
    case kDont:
        b->verb = byte;
        b->receiveState = kOption;
        break;
    case kIac:
        if (KeepsRecordBytes(s, b)) *out++ = kIac;
        break;
    default:
        if (traceOn)
            tprintf("[%i] Got IAC %s\r\n", s->sessionIndex, TelnetCommandName(byte));
        break;
    }
}

void OptionByte(PrinterSession* s, TelnetBlock* b, uint8_t option) {
    uint8_t reply[3];
    const int replied = NegotiateOption(option, s->sessionIndex, b, reply);
    if (traceOn) {
        if (replied)
            tprintf("[%i] Reply %s %s\r\n", s->sessionIndex,
                    TelnetCommandName(reply[1]), TelnetOptionName(option));
        else
            tprintf("[%i] No reply\r\n", s->sessionIndex);
    }
    if (replied) SendToHost(reply, 3, s, 1, 1);
    b->receiveState = kData;
    UpdateTelnetMode(s, b);
}

}  // namespace

void TelnetReceive(int sessionIndex, TelnetBlock* b) {
    PrinterSession* s = GetPrinterSession(sessionIndex);
    if (b->receiveBuffer == nullptr || b->receiveState < 0) return;
    uint8_t* const start = b->receiveBuffer;
    uint8_t* const end = start + b->receiveSize;
    const uint32_t generation = b->receiveGeneration;
    if (b->receiveWrite < start || b->receiveWrite > end) b->receiveWrite = start;
    int count = b->receiveCount;
    if (count < 0) count = 0;
    if (count > end - b->receiveWrite) count = static_cast<int>(end - b->receiveWrite);
    b->receiveCount = 0;

    // Record bytes are compacted in place: the write position never passes
    // the byte being read.
    const uint8_t* in = b->receiveWrite;
    const uint8_t* const last = in + count;
    uint8_t* out = b->receiveWrite;
    while (in < last) {
        switch (b->receiveState) {
        case kData: {
            const void* iac = std::memchr(in, kIac, static_cast<size_t>(last - in));
            const uint8_t* stop = iac ? static_cast<const uint8_t*>(iac) : last;
            if (KeepsRecordBytes(s, b)) {
                std::memmove(out, in, static_cast<size_t>(stop - in));
                out += stop - in;
            }
            in = stop;
            if (iac) {
                b->receiveState = kCommand;
                ++in;
            }
            break;
        }
        case kCommand:
            CommandByte(s, b, *in++, out);
            break;
        case kOption:
            OptionByte(s, b, *in++);
            break;
        case kSubneg: {
            const uint8_t c = *in++;
            if (b->sbCount < kSbBufferSize) b->sbBuffer[b->sbCount++] = c;
            if (c == kIac) b->receiveState = kSubnegCommand;
            break;
        }
        case kSubnegCommand:
            HandleSubnegotiation(s, b, *in++);
            break;
        default:
            b->receiveState = kData;
            break;
        }
        // The session ended (its buffer released) while a record was
        // handled: nothing more of this receive belongs to any session.
        if (b->receiveGeneration != generation) return;
    }

    const int32_t limit = ReceiveLimit();
    const int pending = static_cast<int>(out - start);
    if (pending > kReceiveBufferSize) {
        // Longer than a record may be: skip the rest up to its IAC EOR.
        DropRecord(s, b);
        out = start;
    }
    const int room = b->receiveSize - static_cast<int>(out - start);
    b->receiveWrite = out;
    b->receiveMax = out == start ? limit : (room < limit ? room : limit);
}

void SendTn3270eResponse(PrinterSession* session, int negative,
                         uint8_t sequenceLow, uint8_t sequenceHigh,
                         uint8_t dataByte) {
    uint8_t response[11];
    int n = 0;
    response[n++] = kTypeResponse;
    response[n++] = 0x00;
    response[n++] = negative ? 0x01 : 0x00;
    for (uint8_t byte : {sequenceHigh, sequenceLow, negative ? dataByte : uint8_t{0}}) {
        response[n++] = byte;
        if (byte == kIac) response[n++] = kIac;
    }
    response[n++] = kIac;
    response[n++] = kEor;
    SendToHost(response, n, session, 1, 0);
}

void SendPrinterStatus(PrinterSession* session, int error, int code) {
    if (!error) {
        const uint8_t ok[] = {0x01, 0x6C, 0xD9, 0x02, 0x00, kIac, kEor};
        SendToHost(ok, sizeof ok, session, 1, 0);
        return;
    }
    // Status bytes of error codes 0 to 3; any other code reads as 0.
    static const uint8_t kStatusBytes[4] = {0x20, 0x10, 0x01, 0x08};
    const uint8_t status = code >= 0 && code < 4 ? kStatusBytes[code] : kStatusBytes[0];
    const uint8_t failed[] = {0x01, 0x6C, 0xD9, 0x04, status, kIac, kEor};
    SendToHost(failed, sizeof failed, session, 1, 0);
}

}  // namespace lx
