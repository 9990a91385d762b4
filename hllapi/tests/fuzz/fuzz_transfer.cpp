// Random transfer command texts, under random session parameters (STREOT
// and its end character, QUIET), through the command splitter, the
// session lookup of a command and Send File / Receive File, synchronous
// and asynchronous: nothing may read or write outside the caller's buffer
// or the block, and every wait ends.
#include <cstdint>
#include <cstring>
#include <vector>

#include "async_requests.h"
#include "dispatch.h"
#include "emulator_link.h"
#include "fake_platform.h"
#include "file_transfer.h"
#include "fuzz_input.h"
#include "handlers.h"
#include "hl_context.h"
#include "settings.h"
#include "trace.h"
#include "transfer_command.h"

namespace {

hl::FileAccess nextAccess = hl::FileAccess::Ok;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hlfuzz::Input in{data, size};
    hlfake::Reset();
    std::memset(hl::asyncRequests, 0, sizeof hl::asyncRequests);
    hl::settings.trace = in.Byte() & 1;
    hl::traceFatalExit = [](const char*) {};
    hl::platformStart = hl::PlatformStartOps();
    nextAccess = static_cast<hl::FileAccess>(in.Byte() % 4);
    hl::platformStart.fileAccess = [](const char*, bool) { return nextAccess; };
    hlfake::InstallEmulator();
    hlfake::Memory a = hlfake::AddSession('A', 0, hlfake::MakeBlock());
    hlfake::AddSession('B', 1, hlfake::MakeBlock());
    // The emulator answers after a few rounds, or never (the hook stops).
    const int answerAfter = in.Byte() % 8;
    int rounds = 0;
    hlfake::onPump = [&] {
        if (++rounds == answerAfter) {
            hl::SessionBlockView v(a->data(), a->size());
            v.Set(hl::ScbField::iXferResult, 0);
        }
        return rounds > 20 ? 1 : 0;
    };

    uint8_t record[130];
    hl::StartupCall(0x0101, record);
    hl::HLLContext* context = hl::FindContext();
    if (!context) return 0;
    context->dwParmFlags = in.Word();
    context->cEOT = static_cast<char>(in.Byte());
    hl::CreateTransportWindow();

    for (int calls = 0; calls < 4 && in.More(); ++calls) {
        const uint8_t how = in.Byte();
        uint16_t function = (how & 1) ? 91 : 90;
        uint16_t length = static_cast<uint16_t>(in.Byte() | ((how & 2) ? 0x100 : 0));
        std::vector<uint8_t> buffer(length ? length : 1);
        for (uint16_t i = 0; i < length; ++i) buffer[i] = in.More() ? in.Byte() : ' ';
        hl::TransferCommand command;
        hl::SplitTransferCommand(buffer.data(), length, &command);
        hl::ParseTransferSession(context, buffer.data(), length);
        uint16_t position = 0;
        if (how & 4) {
            uint32_t handle = hl::HllAsyncCall(0x42, &function, buffer.data(), &length, &position);
            for (int t = 0; t < 3; ++t) hl::AsyncTimerTick(handle);
        } else {
            hl::WinHLLAPICall(&function, buffer.data(), &length, &position);
        }
    }
    hl::CleanupCall();
    return 0;
}
