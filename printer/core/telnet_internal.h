// Routines and helpers shared by the telnet layer's own files.
#pragma once

#include <cstdint>

#include "lx_session.h"
#include "telnet.h"

namespace lx {

// Telnet bytes.
enum TelnetByte : uint8_t {
    kSe = 0xF0, kAo = 0xF5, kSb = 0xFA, kWill = 0xFB, kWont = 0xFC,
    kDo = 0xFD, kDont = 0xFE, kIac = 0xFF, kEor = 0xEF
};

// Telnet options this layer negotiates.
enum TelnetOptionCode : int {
    kOptBinary = 0, kOptEcho = 1, kOptSuppressGoAhead = 3,
    kOptTimingMark = 6, kOptTerminalType = 24, kOptEndOfRecord = 25,
    kOptOldEnviron = 37, kOptAuthentication = 38, kOptTn3270e = 40
};

inline bool HasOption(const uint8_t* set, int option) {
    return (set[option >> 3] >> (option & 7)) & 1;
}
inline void AddOption(uint8_t* set, int option) {
    set[option >> 3] = static_cast<uint8_t>(set[option >> 3] | (1u << (option & 7)));
}
inline void RemoveOption(uint8_t* set, int option) {
    set[option >> 3] = static_cast<uint8_t>(set[option >> 3] & ~(1u << (option & 7)));
}

// maxReceive brought into 1 .. kReceiveBufferSize.
int32_t ReceiveLimit();
// Free the send queue and forget its pending bytes.
void ReleaseSendQueue(TelnetBlock* block);

// Apply block->verb to the option; 1 with the 3-byte reply, or 0.
int NegotiateOption(int option, int sessionIndex, TelnetBlock* block,
                    uint8_t reply[3]);
void UpdateTelnetMode(PrinterSession* session, TelnetBlock* block);
void SwitchTelnetMode(PrinterSession* session, TelnetBlock* block, int on);
void HandleSubnegotiation(PrinterSession* session, TelnetBlock* block,
                          uint8_t byte);

}  // namespace lx
