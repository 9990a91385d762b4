// Outbound records and the send queue of the host connection.
#include <cstdlib>
#include <cstring>

#include "lx_ids.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"
#include "telnet_internal.h"
#include "trace.h"

namespace lx {

namespace {

constexpr int kWouldBlock = 10035;
constexpr int kBadHandle = 10009;
constexpr int kNotSocket = 10038;
constexpr int kResponsesFunction = 2;
constexpr int kFirstQueueBlock = 4096;

// Copy bytes, doubling each 0xFF; returns the position behind them.
uint8_t* CopyDoubled(uint8_t* out, const uint8_t* data, int length) {
    for (int i = 0; i < length; ++i) {
        *out++ = data[i];
        if (data[i] == kIac) *out++ = kIac;
    }
    return out;
}

}  // namespace

void ReleaseSendQueue(TelnetBlock* b) {
    std::free(b->queueBlock);
    b->queueBlock = nullptr;
    b->queueRead = nullptr;
    b->queueCapacity = 0;
    b->queueLength = 0;
    b->queueFront = 0;
}

// Room for `length` more bytes behind the pending ones: the pending bytes
// move to the front of the block when half of it has been sent, else the block
// grows to at least twice its size, so that a queue that keeps growing
// (a host that does not read) costs a copy now and then, not one per
// reply.  False when there is no memory.
bool MakeQueueRoom(TelnetBlock* b, int length) {
    const long long needed = static_cast<long long>(b->queueLength) + length;
    if (needed > 0x7FFFFFFF) return false;
    const long long used = (b->queueRead - b->queueBlock) + static_cast<long long>(b->queueLength);
    if (b->queueBlock != nullptr && used + length <= b->queueCapacity) return true;
    // Moving the pending bytes pays off once half the block has been sent.
    if (b->queueBlock != nullptr && needed <= b->queueCapacity &&
        b->queueRead - b->queueBlock >= b->queueCapacity / 2) {
        std::memmove(b->queueBlock, b->queueRead, static_cast<size_t>(b->queueLength));
        b->queueRead = b->queueBlock;
        return true;
    }
    long long size = 2LL * b->queueCapacity;
    if (size < needed) size = needed;
    if (size < kFirstQueueBlock) size = kFirstQueueBlock;
    if (size > 0x7FFFFFFF) size = needed;
    auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (block == nullptr) return false;
    if (b->queueLength > 0)
        std::memcpy(block, b->queueRead, static_cast<size_t>(b->queueLength));
    std::free(b->queueBlock);
    b->queueBlock = b->queueRead = block;
    b->queueCapacity = static_cast<int32_t>(size);
    return true;
}

uint8_t* QueueSend(int sessionIndex, const uint8_t* data, int length,
                   int append) {
    TelnetBlock* b = GetTelnetBlock(sessionIndex);
    if (length <= 0) return nullptr;
    if (b->queueLength == 0) {
        b->queueRead = b->queueBlock;
        b->queueFront = 0;
    }
    if (!MakeQueueRoom(b, length)) return nullptr;
    uint8_t* at;
    if (append) {
        at = b->queueRead + b->queueLength;
    } else {
        // In front of the pending bytes, but behind bytes queued in front
        // before (they leave first in, first out) and behind a record
        // whose sending has begun.
        at = b->queueRead + b->queueFront;
        std::memmove(at + length, at,
                     static_cast<size_t>(b->queueLength - b->queueFront));
        b->queueFront += length;
    }
    b->queueLength += length;
    if (data) std::memcpy(at, data, static_cast<size_t>(length));
    return at;
}

int FlushSendQueue(int sessionIndex) {
    TelnetBlock* b = GetTelnetBlock(sessionIndex);
    if (b->inReceive) return 0;
    PrinterSession* s = GetPrinterSession(sessionIndex);
    while (b->queueLength > 0) {
        int error = 0;
        int rc = NetSend(sessionIndex, b->queueRead, b->queueLength, &error);
        if (traceOn)
            tprintf("[%i] Socket Send. Session %s, Rc: %i\r\n", s->sessionIndex,
                    s->profilePath, rc);
        if (rc < 0) {
            if (error == kWouldBlock) return 0;
            if (error == kBadHandle || error == kNotSocket) return 1;
            ShowNlsMessage(IDS_SEND_FAILED, error, kIconError);
            return 1;
        }
        if (rc > b->queueLength) rc = b->queueLength;
        if (dumpOn && rc > 0)
            TraceHexDump("Send completed. Data follows:", b->queueRead, rc);
        b->queueRead += rc;
        b->queueLength -= rc;
        if (rc <= b->queueFront)
            b->queueFront -= rc;
        else
            b->queueFront = b->queueLength;  // a record is under way: keep it whole
        if (rc == 0) return 0;               // wait for the write-ready notification
    }
    ReleaseSendQueue(b);
    return 0;
}

bool SendQueueFull(const TelnetBlock* b) { return b->queueLength > kSendQueueBound; }

int SendToHost(const uint8_t* data, int length, PrinterSession* session,
               int raw, int append) {
    TelnetBlock* b = GetTelnetBlock(session->sessionIndex);
    if (length < 0 || (length > 0 && data == nullptr)) return 1;
    const bool tn3270e = IsTn3270eActive(session) != 0;
    const bool withEor = session->tn3270Mode != 0;
    const bool sequenced = session->tn3270Mode && b->functionFlags[kResponsesFunction];
    const uint16_t sequence = b->sequenceNumber;

    // The TN3270E header of a record in the current mode.
    uint8_t header[5] = {kTypeNvtData, 0, 0, 0, 0};
    if (session->sscpLuMode)
        header[0] = kTypeSscpLuData;
    else if (session->tn3270Mode)
        header[0] = kType3270Data;
    if (sequenced) {
        header[3] = static_cast<uint8_t>(sequence >> 8);
        header[4] = static_cast<uint8_t>(sequence & 0xFF);
    }

    long long size = length;
    if (!raw) {
        for (int i = 0; i < length; ++i)
            if (data[i] == kIac) ++size;
        if (withEor) size += 2;
        if (tn3270e)
            for (uint8_t h : header) size += h == kIac ? 2 : 1;
    }
    if (size == 0) return 0;
    if (size > 0x7FFFFFFF) return 1;
    uint8_t* out = QueueSend(session->sessionIndex, nullptr,
                             static_cast<int>(size), append);
    if (out == nullptr) return 1;
    if (raw) {
        std::memcpy(out, data, static_cast<size_t>(length));
    } else {
        if (tn3270e) {
            out = CopyDoubled(out, header, 5);
            if (sequenced)
                b->sequenceNumber = static_cast<uint16_t>((sequence + 1) & 0x7FFF);
        }
        out = CopyDoubled(out, data, length);
        if (withEor) {
            *out++ = kIac;
            *out++ = kEor;
        }
    }
    FlushSendQueue(session->sessionIndex);
    return 0;
}

void SetInReceive(PrinterSession* session, int on) {
    TelnetBlock* b = GetTelnetBlock(session->sessionIndex);
    const bool wasOn = b->inReceive != 0;
    b->inReceive = on ? 1 : 0;
    if (wasOn && !on) FlushSendQueue(session->sessionIndex);
}

}  // namespace lx
