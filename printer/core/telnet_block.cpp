// The session's TelnetBlock: reset for a connect, the receive buffer and
// the receive size.
#include <cstdlib>
#include <cstring>

#include "telnet.h"
#include "telnet_internal.h"

namespace lx {

namespace {
constexpr int32_t kDefaultMaxReceive = 4096;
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
    ReleaseSendQueue(block);
}

void ResetTelnetBlock(TelnetBlock* block) {
    ReleaseTelnetBuffers(block);
    std::memset(block, 0, sizeof *block);
    block->socket = -1;
}

bool EnsureReceiveBuffer(TelnetBlock* block) {
    if (block->receiveBuffer == nullptr) {
        auto* buffer = static_cast<uint8_t*>(std::calloc(kReceiveBufferSize, 1));
        if (buffer == nullptr) return false;
        block->receiveBuffer = buffer;
        block->receiveSize = kReceiveBufferSize;
        block->receiveWrite = buffer;
        block->receiveCount = 0;
        block->receiveMax = ReceiveLimit();
        block->dropRecord = 0;
    }
    return true;
}

int32_t ReceiveLimit() {
    if (maxReceive < 1) return kDefaultMaxReceive;
    if (maxReceive > kReceiveBufferSize) return kReceiveBufferSize;
    return maxReceive;
}

void SetMaxReceive(int32_t value) {
    maxReceive = value;
    maxReceive = ReceiveLimit();
}

}  // namespace lx
