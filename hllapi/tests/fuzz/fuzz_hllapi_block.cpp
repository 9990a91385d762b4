// Random block bytes and random call blocks through the portable dispatch
// and handlers: nothing may read or write outside the block's view or the
// caller's buffers, whatever the block holds.
#include <cstdint>
#include <cstring>
#include <vector>

#include "dispatch.h"
#include "emulator_link.h"
#include "fake_platform.h"
#include "fuzz_input.h"
#include "hl_context.h"
#include "settings.h"
#include "trace.h"

namespace {

using hlfuzz::Input;

const uint16_t kFunctions[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                               15, 16, 18, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                               33, 34, 40, 41, 42, 43, 50, 51, 52, 53, 90, 91,
                               99, 101, 102, 103, 104, 105, 201, 0xFFFF};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    hlfake::Reset();
    hl::settings.trace = in.Byte() & 1;
    hl::traceFatalExit = [](const char*) {};
    hlfake::InstallEmulator();
    // Waits for the emulator (a key, a transfer's result) end after a few
    // rounds: the fake emulator never answers by itself.
    int rounds = 0;
    hlfake::onPump = [&rounds] { return ++rounds > 20 ? 1 : 0; };

    // The block: a well-formed one of a random shape, with random fields
    // overwritten and a random size.
    static const int kShapes[][3] = {{24, 80, 1}, {27, 132, 1}, {24, 80, 4}, {24, 80, 2}};
    const int* shape = kShapes[in.Byte() % 4];
    std::vector<uint8_t> block = hlfake::MakeBlock(shape[0], shape[1], shape[2]);
    int edits = in.Byte() % 16;
    for (int i = 0; i < edits; ++i) {
        int field = in.Byte() % static_cast<int>(hl::ScbField::kCount);
        const hl::ScbFieldSpec& spec = hl::kScbFields[field];
        int32_t value = in.Int();
        size_t n = spec.width < 4 ? spec.width : 4;
        if (spec.offset + n <= block.size()) std::memcpy(&block[spec.offset], &value, n);
    }
    size_t cut = in.Word();
    if (cut && cut < block.size()) block.resize(cut);
    // Random plane bytes over the first cells.
    for (size_t i = hl::kScbMinimumSize; i < block.size() && in.More(); ++i)
        if (in.Byte() & 1) block[i] = in.Byte();
    hlfake::AddSession('A', 0, std::move(block));

    uint8_t record[130];
    hl::StartupCall(0x0101, record);
    hl::HLLContext* context = hl::FindContext();
    if (!context) return 0;
    context->bConnected = in.Byte() & 1;
    context->iSession = in.Byte() % 2;   // 1: never mapped
    context->dwParmFlags = in.Word();
    context->cEOT = static_cast<char>(in.Byte());

    for (int calls = 0; calls < 8 && in.More(); ++calls) {
        uint16_t function = kFunctions[in.Byte() % (sizeof kFunctions / 2)];
        uint16_t length = in.Byte();
        uint16_t position = in.Word();
        // The caller's buffer: `length` bytes and an EOT so that a STREOT
        // string ends inside it, and never less than the fixed records of
        // the functions without a length (Copy PS: a whole screen, with
        // attribute bytes).
        size_t room = function == 5 ? 2 * 3564 + 1 : 256;
        std::vector<uint8_t> buffer(length + 1u > room ? length + 1u : room);
        for (uint16_t i = 0; i < length; ++i) buffer[i] = in.Byte();
        buffer[length] = static_cast<uint8_t>(context->cEOT);
        hl::WinHLLAPICall(&function, buffer.data(), &length, &position);
        if (in.Byte() == 0xC1) hl::TransportMessage(hlfake::kSessionClose, 0, 0);
    }
    hl::CleanupCall();
    return 0;
}
