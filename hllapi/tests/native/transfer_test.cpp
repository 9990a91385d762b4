// Send File and Receive File: the command text, the block's request fields
// and the wait for the result.
#include "file_transfer.h"
#include "session_parms.h"
#include "transfer_command.h"
#include "watch_fixture.h"

namespace {

using hl::ScbField;
using watchfix::Call;

// Stands in for the file check and for the emulator's side of a transfer. A test sets the access
// result it wants, starts a transfer through Call, and the pump hook finishes it while the library
// waits.
class Transfer : public watchfix::Watch {
protected:
    void SetUp() override {
        Watch::SetUp();
        access = hl::FileAccess::Ok;
        current = this;
        // The lambda captures nothing and finds the running test through the static pointer, which
        // SetUp sets first. It notes the path and the write flag for later checks.
        hl::platformStart.fileAccess = [](const char* path, bool w) {
            current->checked = path;
            current->forWriting = w;
            return current->access;
        };
        // The emulator answers a started transfer after three rounds.
        hlfake::onPump = [this] {
            // The comparison is true just once per count, so a test must set rounds back to 0
            // before each further transfer it expects to finish.
            if (++rounds == 3)
                for (const hlfake::Memory& m : {a, b}) {
                    View(m).Set(ScbField::iXferBusy, 0);
                    View(m).Set(ScbField::iXferResult, 0x10000 | result);
                }
            return 0;
        };
    }
    std::string Text(ScbField f) const {
        char out[256];
        View(a).GetText(f, out, sizeof out);
        return out;
    }
    static Transfer* current;
    hl::FileAccess access;
    std::string checked;
    bool forWriting = false;
    int rounds = 0, result = 3;
};
Transfer* Transfer::current;

// Syntax errors give 2 before any transfer starts. A missing file stops a send with 302 but not a
// receive, which creates it; denied access stops the receive with 305.
TEST_F(Transfer, CommandsAndCodes) {
    struct Case {
        uint16_t fn;
        const char* command;
        hl::FileAccess access;
        int rc;
    } cases[] = {
        {90, "c:\\data.txt a:data text (ascii", hl::FileAccess::Ok, 3},
        {90, "  \tfile.txt\tb:x", hl::FileAccess::Ok, 3},
        {90, "", hl::FileAccess::Ok, 2},
        {90, "   ", hl::FileAccess::Ok, 2},
        {90, "file.txt  a:x", hl::FileAccess::Ok, 2},     // two blanks
        {90, "file.txt data", hl::FileAccess::Ok, 2},     // no prefix
        {90, "file.txt q:x", hl::FileAccess::Ok, 2},      // unknown letter
        {90, "file.txt a:x", hl::FileAccess::Missing, 302},
        {91, "file.txt a:x", hl::FileAccess::Missing, 3},  // made by the transfer
        {91, "file.txt a:x", hl::FileAccess::Other, 3},
        {91, "file.txt a:x", hl::FileAccess::Denied, 305},
    };
    for (const Case& c : cases) {
        access = c.access;
        rounds = 0;
        // Clears the result of the round before, so that an old value cannot pass for the new
        // answer.
        Set(ScbField::iXferResult, 0);
        std::string d = c.command;
        EXPECT_EQ(Call(c.fn, d).rc, c.rc) << c.command;
    }
    access = hl::FileAccess::Ok;
    rounds = 0;
    std::string d = "c:\\data.txt a:data text (ascii";
    // Drops the messages of the table's transfers, so the count of one below belongs to this
    // receive alone.
    hlfake::posted.clear();
    EXPECT_EQ(Call(91, d).rc, 3);
    // The path reaches the access check already in upper case, the same text that goes into the
    // block.
    EXPECT_EQ(checked, "C:\\DATA.TXT");
    EXPECT_TRUE(forWriting);
    EXPECT_EQ(Text(ScbField::szXferPCFile), "C:\\DATA.TXT");
    // The session prefix "a:" selects the block and is not part of the host text.
    EXPECT_EQ(Text(ScbField::szXferHostSpec), "DATA TEXT (ASCII");
    EXPECT_EQ(Get(ScbField::iXferFlag1), 0);
    EXPECT_EQ(Get(ScbField::iXferFlag2), 1);
    ASSERT_EQ(hlfake::posted.size(), 1u);
    EXPECT_EQ(hlfake::posted[0].window, 0x5Au);
    EXPECT_EQ(hlfake::posted[0].message, hl::EMU_STARTTRANSFER);
    EXPECT_EQ(hlfake::posted[0].wParam, 1u);
}

TEST_F(Transfer, QuietFollowsTheParameters) {
    // Goes on, off and on again, so the field must be written both ways: a 1 left by the first
    // transfer has to become 0 in the second.
    for (bool quiet : {true, false, true}) {
        if (quiet) context->dwParmFlags |= hl::kParmQUIET;
        else context->dwParmFlags &= ~hl::kParmQUIET;
        rounds = 0;
        std::string d = "f a:x";
        EXPECT_EQ(Call(90, d).rc, 3);
        EXPECT_EQ(Get(ScbField::iXferQuiet), quiet ? 1 : 0);
    }
}

TEST_F(Transfer, TooLongNamesAreRefusedNotCut) {
    // 88 characters are one too many for the file name, although the whole command is far below
    // 255.
    std::string file(88, 'F');
    std::string d = file + " a:x";
    EXPECT_EQ(Call(90, d).rc, 2);
    d = std::string(87, 'F') + " a:" + std::string(199, 'H');
    EXPECT_EQ(Call(90, d).rc, 2);   // longer than 255 in all
    // Just 204 characters in all, so here the 200-character host part is what gets refused.
    d = "F a:" + std::string(200, 'H');
    EXPECT_EQ(Call(90, d).rc, 2);
    rounds = 0;
    // 87 + 3 + 150 = 240 characters: the longest file name allowed, with a host part that fits.
    // Both must arrive uncut.
    d = std::string(87, 'F') + " a:" + std::string(150, 'H');
    EXPECT_EQ(Call(90, d).rc, 3);
    EXPECT_EQ(Text(ScbField::szXferPCFile), std::string(87, 'F'));
    EXPECT_EQ(Text(ScbField::szXferHostSpec).size(), 150u);
}

TEST_F(Transfer, StoppedWaitAndVanishedSession) {
    // A nonzero return from the pump tells the wait to stop, which the caller sees as 9.
    hlfake::onPump = [] { return 1; };
    std::string d = "f a:x";
    EXPECT_EQ(Call(90, d).rc, 9);
    // The emulator closes while the transfer runs: the wait ends with 9.
    hlfake::onPump = [] {
        hl::UnmapAllBlocks();
        return 0;
    };
    EXPECT_EQ(Call(90, d).rc, 9);
}

TEST(TransferCommand, SplitAndUpperCase) {
    hl::TransferCommand c;
    // Leading blanks and tabs are skipped. The bytes above 0x7F are upper-cased as code page 1252
    // pairs them, so E9 becomes C9 and FF becomes 9F.
    const std::string text = "\t my\xe9.txt b:abc d\xff";
    ASSERT_TRUE(hl::SplitTransferCommand(reinterpret_cast<const uint8_t*>(text.data()),
                                         static_cast<int>(text.size()), &c));
    EXPECT_STREQ(c.pcFile, "MY\xc9.TXT");
    EXPECT_EQ(hl::TransferSessionPrefix(c), 'B');
    EXPECT_STREQ(hl::TransferHostPart(c), "ABC D\x9f");
    // The explicit count keeps the zero byte inside the string. The command ends at that byte even
    // though the length given is 8.
    const std::string nul("f a:x\0zz", 8);
    ASSERT_TRUE(hl::SplitTransferCommand(reinterpret_cast<const uint8_t*>(nul.data()), 8, &c));
    EXPECT_STREQ(hl::TransferHostPart(c), "X");
}

// A second word without a letter and colon, such as "bx", falls back to the connected session,
// index 0. A missing second word or an unknown letter gives -1.
TEST_F(Transfer, SessionOfACommand) {
    struct Case {
        const char* command;
        int index;
    } cases[] = {{"f b:x", 1}, {"f bx", 0}, {"f x", 0}, {"f", -1}, {"f q:x", -1}, {"", -1}};
    for (const Case& c : cases) {
        const std::string d = c.command;
        EXPECT_EQ(hl::ParseTransferSession(context, reinterpret_cast<const uint8_t*>(d.data()),
                                           static_cast<int>(d.size())),
                  c.index)
            << c.command;
    }
}

}  // namespace
