// A caller started through the library with sessions A (index 0) and
// B (index 1) in the recording platform, for the notification, intercept,
// pause, transfer, asynchronous and automatic-start tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "async_requests.h"
#include "dispatch.h"
#include "emulator_link.h"
#include "fake_platform.h"
#include "hl_context.h"
#include "hl_platform.h"
#include "settings.h"

namespace watchfix {

// The result of one call, taken from the words the library writes back.
struct Reply {
    uint16_t rc;
    uint16_t length;
};

// The parameters are copies that serve as the caller's words. The position goes in as an argument
// and comes back as the return code, which is why it ends up in rc.
inline Reply Call(uint16_t function, uint8_t* data, uint16_t length = 0, uint16_t position = 0) {
    hl::WinHLLAPICall(&function, data, &length, &position);
    return {position, length};
}

// Passes the string's own buffer and size, so the library's changes to the data string appear in
// the caller's variable.
inline Reply Call(uint16_t function, std::string& data, uint16_t position = 0) {
    return Call(function, reinterpret_cast<uint8_t*>(&data[0]),
                static_cast<uint16_t>(data.size()), position);
}

class Watch : public ::testing::Test {
protected:
    // The order matters: StartupCall has to run before FindContext can return the caller's
    // context, and the emulator and its sessions are in place before FindEmulator looks for them.
    void SetUp() override {
        hlfake::Reset();
        std::memset(hl::asyncRequests, 0, sizeof hl::asyncRequests);
        hl::platformStart = hl::PlatformStartOps();
        uint8_t record[130] = {};
        ASSERT_EQ(hl::StartupCall(0x0101, record), 0);
        context = hl::FindContext();
        hlfake::InstallEmulator();
        a = hlfake::AddSession('A', 0, hlfake::MakeBlock());
        b = hlfake::AddSession('B', 1, hlfake::MakeBlock());
        View(a).Set(hl::ScbField::hwndSession, 0x5A);
        context->bConnected = 1;
        context->iSession = 0;
        ASSERT_TRUE(hl::FindEmulator());
    }
    // Puts the default hooks back, since a test's hooks may refer to objects that end with it.
    void TearDown() override { hl::platformStart = hl::PlatformStartOps(); }
    // Builds the view anew from the current pointer and size, because a test may resize the block.
    static hl::SessionBlockView View(const hlfake::Memory& m) {
        return hl::SessionBlockView(m->data(), m->size());
    }
    int32_t Get(hl::ScbField f) const { return View(a).Get(f); }
    void Set(hl::ScbField f, int32_t v) const { View(a).Set(f, v); }
    // Appends keys at the tail as the emulator does.
    void QueueKeys(std::initializer_list<int32_t> keys) const {
        hl::SessionBlockView v = View(a);
        for (int32_t k : keys) {
            int tail = v.Get(hl::ScbField::iKeyQueueTail);
            v.Write(hl::FieldSpec(hl::ScbField::aKeyQueue).offset + 4u * tail, &k, 4);
            v.Set(hl::ScbField::iKeyQueueTail, (tail + 1) % hl::kKeyQueueEntries);
        }
    }
    // The messages posted with this number.
    std::vector<hlfake::Message> PostedOf(unsigned message) const {
        std::vector<hlfake::Message> out;
        for (const auto& m : hlfake::posted)
            if (m.message == message) out.push_back(m);
        return out;
    }
    hl::HLLContext* context = nullptr;
    hlfake::Memory a, b;
};

}  // namespace watchfix
