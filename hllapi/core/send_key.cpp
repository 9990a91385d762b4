// Send Key (3): plain characters and escape mnemonics, one emulator key
// message per key.
#include "key_mnemonics.h"
#include "ps_view.h"
#include "session_parms.h"
#include "session_window.h"

namespace hl {

namespace {

// Plays a keystroke string into the emulator window, one message per key. SendKeystrokes raises
// the sending flag, resets the keyboard, checks the lock and then reads the string as a small
// state machine, in which the escape character arms the next one and 'A' or 'S' selects a mnemonic
// group. SendPlain and SendMnemonic pick the key code and KeySender delivers it. The first refused
// key ends the run, but keys already taken are not undone.
constexpr intptr_t kKeyLParam = 0x250;
constexpr intptr_t kSyncKeyLParam = 1;
constexpr int kVtEnter = 13;
constexpr int kVtDelete = 8;

class KeySender {
public:
    explicit KeySender(WindowHandle window) : window_(window) {}
    // True when the emulator took the key.
    bool Send(int key, intptr_t lParam) const {
        intptr_t reply = 1;
        if (failed_) return false;
        failed_ = !SendToEmulator(window_, EMU_SENDKEY, static_cast<uintptr_t>(key), lParam,
                                  &reply);
        return !failed_ && reply == 0;
    }
    // The send itself failed: the session's window or the emulator is gone.
    bool Failed() const { return failed_; }
    WindowHandle Window() const { return window_; }

private:
    WindowHandle window_;
    mutable bool failed_ = false;
};

// A plain character; block-mode sessions get the host's codes for [ ] ^.
bool SendPlain(const KeySender& keys, const PsView& ps, uint8_t c) {
    int key = c;
    if (ps.g.blockMode) {
        if (c == '[') key = ps.xlat.HostToAscii(0x4F);
        else if (c == ']') key = ps.xlat.HostToAscii(0x4A);
        else if (c == '^') key = ps.xlat.HostToAscii(0x5F);
    }
    return keys.Send(key, kKeyLParam);
}

// A mnemonic key; true unless it was refused.
bool SendMnemonic(const KeySender& keys, const PsView& ps, int code) {
    if (code == 0) return true;
    // Outside block mode only Enter (281 to 13) and Delete (310 to 8) are sent; other mnemonics
    // count as accepted without a message.
    if (!ps.g.blockMode) {
        if (code == kKeyEnter) code = kVtEnter;
        else if (code == kKeyDelete) code = kVtDelete;
        else return true;
    }
    return keys.Send(code, settings.autoSync ? kSyncKeyLParam : kKeyLParam);
}

}  // namespace

int SendKeystrokes(HllCall& call, const PsView& ps, const uint8_t* string, int count) {
    const SessionBlockView& block = ps.block;
    const KeySender keys(SessionWindow(block));
    block.Set(ScbField::iSendingKeys, 1);
    if (ps.g.blockMode && !(call.context->dwParmFlags & kParmNORESET))
        keys.Send(kKeyReset, kKeyLParam);
    if (ps.g.blockMode && block.Get(ScbField::iKeybLocked) != 0 && !keys.Failed()) {
        block.Set(ScbField::iSendingKeys, 0);
        return HLLRC_INHIBITED;
    }
    const char esc = call.context->cESC;
    bool escape = false, refused = false;
    int group = 0;
    for (int i = 0; i < count && string && !refused; ++i) {
        const char c = static_cast<char>(string[i]);
        if (!escape) {
            if (c == esc) escape = true;
            else refused = !SendPlain(keys, ps, string[i]);
            continue;
        }
        escape = false;
        if (c == esc) {
            refused = group != 0 || !SendPlain(keys, ps, string[i]);
        } else if (c == 'A') {
            group = 1;
        } else if (c == 'S') {
            group = 2;
        } else {
            const HLLKeyMnemonic* row = FindKeyMnemonic(c, group);
            refused = !row || !SendMnemonic(keys, ps, row->code);
            group = 0;
        }
    }
    block.Set(ScbField::iSendingKeys, 0);
    if (keys.Failed()) {
        SessionWindowThere(call.session, block);
        return HLLRC_SYSTEM_ERROR;
    }
    PlatformPostMessage(keys.Window(), EMU_ENDKEYS, 0, 0);
    return refused ? HLLRC_INHIBITED : HLLRC_OK;
}

int HllSendKey(HllCall& call) {
    PsView ps = PsOf(call);
    int count = DataLength(call.context, call.data, call.length);
    // A string whose end is not marked is not sent at all.
    if (count == kNoEndOfText) return HLLRC_PARAMETER_ERROR;
    return SendKeystrokes(call, ps, call.data, count);
}

}  // namespace hl
