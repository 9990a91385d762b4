// Telnet, TN3270 and TN3270E on the printer's one host connection.
// The state machine does no I/O of its own: received bytes come in through
// TelnetReceive, replies and records go out through the send queue, whose
// FlushSendQueue hands them to NetSend (lx_platform.h).
#pragma once

#include <cstdint>

#include "lx_session.h"

namespace lx {

constexpr int kReceiveBufferSize = 20000;   // the longest record kept
// Room behind a full record for the IAC EOR that ends it.
constexpr int kReceiveEndRoom = 2;
// Replies waiting beyond this many bytes stop the reading from the host
// until the host takes them.
constexpr int kSendQueueBound = 64 * 1024;
constexpr int kMaxAddresses = 15;
constexpr int kSbBufferSize = 127;

struct TelnetBlock {
    uint8_t myOptions[32];            // 256-bit sets
    uint8_t hostOptions[32];
    uint32_t addressList[kMaxAddresses + 1];  // network byte order, 0 ends
    uint8_t sbBuffer[kSbBufferSize];
    int32_t sbCount;
    int32_t receiveHeld;
    int32_t storedReadPending;
    uint32_t storedWParam, storedLParam;
    int32_t readPaused;               // a read waits for the send queue to drain
    uint8_t functionFlags[8];
    uint16_t sequenceNumber;
    int32_t receiveState;             // -1 after the session has ended
    intptr_t socket;                  // -1 when there is none
    int32_t nextAddress;
    int32_t modeFlag;
    int32_t inReceive;
    // HostReceiveBuffer
    uint8_t* receiveWrite;
    uint8_t* receiveBuffer;
    int32_t receiveCount;
    int32_t receiveSize;
    int32_t receiveMax;
    // HostSendQueue
    uint8_t* queueBlock;
    uint8_t* queueRead;
    int32_t queueCapacity;
    int32_t queueLength;
    uint8_t verb;
    // Pending bytes at the start of the queue that bytes queued in front
    // go behind: earlier front-queued records, or records a send has
    // already begun.
    int32_t queueFront;
    // An over-long record is being skipped up to its IAC EOR; its
    // TN3270E header is kept for the answer.
    int32_t dropRecord;
    uint8_t dropHeader[5];
    int32_t dropShown;                // the loss was shown this connection
    // Counts the releases of the receive buffer (the end of a session, a
    // reset for a connect): a receive that sees it change stops, wherever
    // a new buffer was put.
    uint32_t receiveGeneration;
};

// TN3270E data types and function codes.
enum Tn3270eDataType : uint8_t {
    kType3270Data = 0, kTypeScsData = 1, kTypeResponse = 2,
    kTypeBindImage = 3, kTypeUnbind = 4, kTypeNvtData = 5, kTypeRequest = 6,
    kTypeSscpLuData = 7, kTypePrintEoj = 8
};

extern int32_t maxReceive;   // "Max Winsock Receive Size"
constexpr int32_t kDefaultMaxReceive = 4096;

// Room TerminalTypeOf needs: the type, the separator, the LU name, a NUL.
constexpr int kTerminalTypeSize = 32;

TelnetBlock* GetTelnetBlock(int sessionIndex);

// Zero the block for a new connect (pending sends dropped, socket -1).
void ResetTelnetBlock(TelnetBlock* block);
// Release the receive buffer and the send queue.
void ReleaseTelnetBuffers(TelnetBlock* block);
// Allocate the receive buffer on the first read; false when out of memory.
bool EnsureReceiveBuffer(TelnetBlock* block);
// Clamp maxReceive to what the receive buffer can hold.
void SetMaxReceive(int32_t value);
// Where the next receive puts its bytes and how many it may ask for:
// never fewer than one, never past the buffer's end.  None when there is
// no receive buffer.
uint8_t* ReceiveSpace(TelnetBlock* block, int* size);
// Take in `count` bytes that a receive put at ReceiveSpace's position.
void ReceiveDone(int sessionIndex, TelnetBlock* block, int count);

// ---- the telnet layer ----
void SetTn3270OptionSets();
void TelnetReceive(int sessionIndex, TelnetBlock* block);
int IsTn3270eActive(PrinterSession* session);
int TerminalTypeOf(PrinterSession* session, char* textOut, int tn3270eForm);
void SendTn3270eResponse(PrinterSession* session, int negative,
                         uint8_t sequenceLow, uint8_t sequenceHigh,
                         uint8_t dataByte);
void SendPrinterStatus(PrinterSession* session, int error, int code);

const char* TelnetCommandName(int command);
const char* TelnetOptionName(int option);
const char* RejectReasonName(int reason);

// ---- the send queue ----
int SendToHost(const uint8_t* data, int length, PrinterSession* session,
               int raw, int append);
uint8_t* QueueSend(int sessionIndex, const uint8_t* data, int length,
                   int append);
int FlushSendQueue(int sessionIndex);
// True while more replies wait than kSendQueueBound: reading from the host
// pauses until they have left.
bool SendQueueFull(const TelnetBlock* block);
void SetInReceive(PrinterSession* session, int on);

// ---- decoders the telnet layer dispatches to ----
void Process3270Stream(PrinterSession* session, const uint8_t* data,
                       int length);
void ProcessScsStream(const uint8_t* data, int length,
                      PrinterSession* session);

}  // namespace lx
