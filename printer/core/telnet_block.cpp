// The session's TelnetBlock: reset for a connect, the receive buffer and
// the receive size.
#include <cstdlib>
#include <cstring>

#include "telnet.h"
#include "telnet_internal.h"

namespace lx {

namespace {
// Manages the one telnet block that every session index shares. A connect resets it,
// EnsureReceiveBuffer then allocates the buffer, and each read asks ReceiveSpace for a place and
// passes its byte count to ReceiveDone, which runs the telnet state machine.
TelnetBlock theBlock = {};
}  // namespace

int32_t maxReceive = kDefaultMaxReceive;

TelnetBlock* GetTelnetBlock(int) { return &theBlock; }

void ReleaseTelnetBuffers(TelnetBlock* block) {
    std::free(block->receiveBuffer);
    block->receiveBuffer = nullptr;
    block->receiveWrite = nullptr;
    block->receiveCount = 0;
    block->receiveSize = 0;
    block->receiveMax = 0;
    block->dropRecord = 0;
    ++block->receiveGeneration;
    ReleaseSendQueue(block);
}

void ResetTelnetBlock(TelnetBlock* block) {
    // Must come before the memset, which would otherwise wipe the pointers and leak both buffers.
    ReleaseTelnetBuffers(block);
    // Carried over the memset so the count keeps rising: a receive begun at 0 must find 1 here,
    // not 0 again.
    const uint32_t generation = block->receiveGeneration;
    std::memset(block, 0, sizeof *block);
    block->socket = -1;
    block->receiveGeneration = generation;
}

bool EnsureReceiveBuffer(TelnetBlock* block) {
    if (block->receiveBuffer == nullptr) {
        auto* buffer = static_cast<uint8_t*>(
            std::calloc(kReceiveBufferSize + kReceiveEndRoom, 1));
        if (buffer == nullptr) return false;
        block->receiveBuffer = buffer;
        block->receiveSize = kReceiveBufferSize + kReceiveEndRoom;
        block->receiveWrite = buffer;
        block->receiveCount = 0;
        // Read only at allocation, so a later SetMaxReceive takes effect with the next buffer.
        block->receiveMax = ReceiveLimit();
        block->dropRecord = 0;
    }
    return true;
}

uint8_t* ReceiveSpace(TelnetBlock* block, int* size) {
    *size = 0;
    if (block->receiveBuffer == nullptr || block->receiveSize < 1) return nullptr;
    uint8_t* const start = block->receiveBuffer;
    uint8_t* const end = start + block->receiveSize;
    if (block->receiveWrite < start || block->receiveWrite >= end)
        block->receiveWrite = start;
    // At least one byte (zero would read as the end of the stream), then
    // no more than the buffer has room for.
    int n = block->receiveMax > 0 ? block->receiveMax : 1;
    // With 20002 bytes, a write position of 20000 and a limit of 4096, the read gets 2.
    const int room = static_cast<int>(end - block->receiveWrite);
    if (n > room) n = room;
    *size = n;
    return block->receiveWrite;
}

void ReceiveDone(int sessionIndex, TelnetBlock* block, int count) {
    block->receiveCount = count;
    TelnetReceive(sessionIndex, block);
}

int32_t ReceiveLimit() {
    // Zero or less selects the default, not the nearest bound.
    if (maxReceive < 1) return kDefaultMaxReceive;
    if (maxReceive > kReceiveBufferSize) return kReceiveBufferSize;
    return maxReceive;
}

void SetMaxReceive(int32_t value) {
    maxReceive = value;
    // ReceiveLimit reads the global, so the raw value is stored first: 30000 becomes 20000.
    maxReceive = ReceiveLimit();
}

}  // namespace lx
