// The telnet layer on a fake platform: negotiation, records, responses,
// printer status and the send queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "fake_platform.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"

namespace {

// Builds a string by count, so 0x00 bytes are kept. A plain string literal turned into std::string
// would stop at the first of them.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

const std::string kType = "IBM-3287-1";
const std::string kEorEnd = B({0xFF, 0xEF});

// A TN3270E record as the host sends it: header, data, IAC doubled, EOR.
std::string Record(int type, int responseFlag, int sequence,
                   const std::string& data) {
    // The five header bytes are type, a request flag of 0, the response flag, and the sequence
    // number with its high byte first.
    std::string plain = B({type, 0, responseFlag, (sequence >> 8) & 0xFF,
                           sequence & 0xFF}) + data;
    std::string wire;
    // The doubling covers the header as well as the data. Record(1, 2, 0x00FF, "") becomes 01 00
    // 02 00 FF FF FF EF, where the first two FF are one sequence byte.
    for (char c : plain) {
        wire += c;
        if (static_cast<uint8_t>(c) == 0xFF) wire += c;
    }
    // The end mark is added after the doubling, since its own 0xFF must stay single to be read as
    // a command.
    return wire + kEorEnd;
}

// The response this side sends for a request.
std::string Response(bool negative, int sequence, int dataByte) {
    // These three bytes can't be 0xFF, so the doubling below is needed for the sequence and data
    // bytes alone. Response(false, 0x00FF, 0) gives 02 00 00 00 FF FF 00 FF EF.
    std::string r = B({0x02, 0x00, negative ? 1 : 0});
    for (int b : {(sequence >> 8) & 0xFF, sequence & 0xFF, dataByte}) {
        r += static_cast<char>(b);
        if (b == 0xFF) r += static_cast<char>(b);
    }
    return r + kEorEnd;
}

// The positive status in plain TN3270 form, end mark included. StatusError has the same length and
// differs in its fourth and fifth bytes.
const std::string kStatusOk = B({0x01, 0x6C, 0xD9, 0x02, 0x00, 0xFF, 0xEF});
std::string StatusError(int statusByte) {
    return B({0x01, 0x6C, 0xD9, 0x04, statusByte, 0xFF, 0xEF});
}

// Drives session 0 from the host's side: Receive plays the socket, TakeSent collects what the
// printer answered. The block and session are program-wide objects, so table tests call SetUp
// again for each row that must start from a fresh connection.
class Telnet : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        block = lx::GetTelnetBlock(0);
        session = lx::GetPrinterSession(0);
        // Needed on every SetUp, because fake::Reset has just released the receive buffer that
        // Receive writes into.
        ASSERT_TRUE(lx::EnsureReceiveBuffer(block));
    }

    // What the platform's receive does with one block of bytes, in reads
    // of at most receiveMax bytes.
    void Receive(const std::string& bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            // A receiveMax of 0 would keep this loop from advancing, so the test fails here
            // instead of hanging.
            ASSERT_GT(block->receiveMax, 0);
            size_t n = bytes.size() - at;
            if (n > static_cast<size_t>(block->receiveMax))
                n = static_cast<size_t>(block->receiveMax);
            // The write position and the limit are read anew on each pass, because TelnetReceive
            // moves them when part of a record is kept for the next read.
            std::memcpy(block->receiveWrite, bytes.data() + at, n);
            block->receiveCount = static_cast<int32_t>(n);
            // While this flag is set, replies stay in the send queue; clearing it lets them out.
            // fake::sent is therefore complete once Receive returns, and not before.
            lx::SetInReceive(session, 1);
            lx::TelnetReceive(0, block);
            lx::SetInReceive(session, 0);
            at += n;
        }
        // After a block the layer must still ask for at least one byte, or the next receive could
        // not get anything.
        ASSERT_GT(block->receiveMax, 0);
    }

    std::string TakeSent() {
        std::string s = fake::sent;
        fake::sent.clear();
        return s;
    }

    // DO TN3270E, SEND DEVICE-TYPE, DEVICE-TYPE IS, FUNCTIONS IS.
    void NegotiateTn3270e() {
        // The steps must come in this order: DO turns the option on, SEND DEVICE-TYPE resets the
        // sequence number and the function flags, and the two IS answers finish the negotiation.
        Receive(B({0xFF, 0xFD, 0x28}));
        Receive(B({0xFF, 0xFA, 0x28, 0x08, 0x02, 0xFF, 0xF0}));
        Receive(B({0xFF, 0xFA, 0x28, 0x02, 0x04}) + kType + B({0xFF, 0xF0}));
        Receive(B({0xFF, 0xFA, 0x28, 0x03, 0x04, 0, 1, 2, 3, 4, 0xFF, 0xF0}));
        // The replies and the connection notice are dropped so that a test sees its own effects
        // alone. The trace is kept, so a test with tracing on still finds the negotiation's lines
        // in it.
        fake::sent.clear();
        fake::connectionShown.clear();
    }

    // The plain TN3270 option sets.
    void NegotiateTn3270() {
        // All five options go in as one block. Unlike the TN3270E variant, this one leaves the
        // connection notice in fake::connectionShown.
        Receive(B({0xFF, 0xFD, 0x18, 0xFF, 0xFD, 0x19, 0xFF, 0xFB, 0x19,
                   0xFF, 0xFD, 0x00, 0xFF, 0xFB, 0x00}));
        fake::sent.clear();
    }

    lx::TelnetBlock* block = nullptr;
    lx::PrinterSession* session = nullptr;
};

// ---- negotiation ---------------------------------------------------------

TEST_F(Telnet, Tn3270eRoadWithAndWithoutLu) {
    // With luMode 0 the LU name follows the type after a 0x01, with luMode 1 after a 0x00. The
    // host's answer uses 0x01 in both rows.
    struct Case {
        const char* lu;
        int luMode;
        std::string deviceText;
        std::string isTail;   // what the host's DEVICE-TYPE IS carries after the type
        std::string accepted; // trace line
    } cases[] = {
        {"", 0, kType, "", "[0] Host accepted TN3270E type \"IBM-3287-1\".\r\n"},
        {"PRT01", 0, kType + B({0x01}) + "PRT01", B({0x01}) + "PRT01",
         "[0] Host accepted TN3270E type \"IBM-3287-1\". LU \"PRT01\".\r\n"},
        {"PRT02", 1, kType + B({0x00}) + "PRT02", B({0x01}) + "PRT02",
         "[0] Host accepted TN3270E type \"IBM-3287-1\". LU \"PRT02\".\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lu);
        // Must come before the settings below, since it turns tracing off and puts the session
        // defaults back.
        SetUp();
        lx::traceOn = true;
        lx::CopyField(session->luName, c.lu);
        lx::profile.luMode = c.luMode;

        Receive(B({0xFF, 0xFD, 0x28}));
        EXPECT_EQ(TakeSent(), B({0xFF, 0xFB, 0x28}));
        EXPECT_EQ(lx::IsTn3270eActive(session), 1);
        EXPECT_EQ(session->tn3270Mode, 1);
        EXPECT_EQ(fake::connectionShown, std::vector<int>{1});

        // A value other than 0 is planted so that the check below proves the reset by SEND
        // DEVICE-TYPE.
        block->sequenceNumber = 77;
        Receive(B({0xFF, 0xFA, 0x28, 0x08, 0x02, 0xFF, 0xF0}));
        EXPECT_EQ(TakeSent(), B({0xFF, 0xFA, 0x28, 0x02, 0x07}) + c.deviceText +
                                  B({0xFF, 0xF0}));
        EXPECT_EQ(block->sequenceNumber, 0);
        // Functions 0 to 4 are flagged as soon as the device type is requested, before the host
        // has said anything about functions.
        for (int f = 0; f < 8; ++f) EXPECT_EQ(block->functionFlags[f], f < 5);

        Receive(B({0xFF, 0xFA, 0x28, 0x02, 0x04}) + kType + c.isTail +
                B({0xFF, 0xF0}));
        EXPECT_EQ(TakeSent(),
                  B({0xFF, 0xFA, 0x28, 0x03, 0x07, 0, 1, 2, 3, 4, 0xFF, 0xF0}));
        EXPECT_NE(fake::trace.find(c.accepted), std::string::npos);

        Receive(B({0xFF, 0xFA, 0x28, 0x03, 0x04, 0x00, 0x02, 0xFF, 0xF0}));
        EXPECT_EQ(TakeSent(), "");
        EXPECT_NE(fake::trace.find("[0] Server accepted function list. TN3270E "
                                   "negotiation complete.\r\n"),
                  std::string::npos);
        // The host's IS named functions 0 and 2 alone, yet the five flags are expected unchanged:
        // this list is not copied into functionFlags.
        for (int f = 0; f < 8; ++f) EXPECT_EQ(block->functionFlags[f], f < 5);

        // An SCS job, answered, printed and ended.
        Receive(Record(1, 2, 5, B({0xC1, 0xC2})));
        EXPECT_EQ(TakeSent(), Response(false, 5, 0));
        ASSERT_EQ(fake::jobs.size(), 1u);
        EXPECT_NE(fake::jobs[0].bytes.find("AB"), std::string::npos);
        Receive(Record(8, 0, 6, ""));
        EXPECT_TRUE(fake::jobs[0].ended);
        EXPECT_EQ(lx::currentJob, nullptr);
        EXPECT_NE(fake::trace.find("[0] End of Bracket.\r\n"), std::string::npos);
    }
}

// When every listed function is offered, the reply is IS with the host's list in the host's order.
// Otherwise it is a REQUEST with the known ones in ascending order, so 2, 7, 1 is answered with 1,
// 2. In both cases the flags follow the list that was sent back.
TEST_F(Telnet, HostFunctionsRequest) {
    struct Case {
        const char* name;
        std::string list;        // as sent on the wire (0xFF doubled)
        std::string reply;       // the body of our reply
        int replyCommand;        // 4 IS, 7 REQUEST
        // For the list 2, 0 this is 0x05, bits 0 and 2; the five flags set by the negotiation are
        // narrowed to it.
        uint8_t flags;           // bit f: function f flagged afterwards
    } cases[] = {
        {"subset in host order", B({2, 0}), B({2, 0}), 4, 0x05},
        {"all five", B({4, 3, 2, 1, 0}), B({4, 3, 2, 1, 0}), 4, 0x1F},
        {"empty list", "", "", 4, 0x00},
        {"one not offered", B({2, 7, 1}), B({1, 2}), 7, 0x06},
        {"unknown codes", B({9, 0x7F, 0xFF, 0xFF, 3}), B({3}), 7, 0x08},
        {"only unknown", B({200}), "", 7, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        lx::traceOn = true;
        NegotiateTn3270e();
        Receive(B({0xFF, 0xFA, 0x28, 0x03, 0x07}) + c.list + B({0xFF, 0xF0}));
        EXPECT_EQ(TakeSent(), B({0xFF, 0xFA, 0x28, 0x03, c.replyCommand}) +
                                  c.reply + B({0xFF, 0xF0}));
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(block->functionFlags[f], (c.flags >> f) & 1) << f;
        // The negotiation above doesn't write this trace line itself, because there the host
        // answers with IS. Its presence therefore tells IS from REQUEST in this exchange.
        EXPECT_EQ(fake::trace.find("WS accepted function list") != std::string::npos,
                  c.replyCommand == 4);
    }
}

// A rejected device type is answered with WONT TN3270E. Codes outside the table, and a rejection
// that carries no reason at all, must still give a readable trace line; the latter is shown as FF.
TEST_F(Telnet, DeviceTypeRejectTurnsTn3270eOff) {
    struct Case {
        std::string reason;
        const char* line;
    } cases[] = {
        {B({0x05, 0x01}),
         "[0] Host rejected TN3270E type. Reason Code: 01, \"Device In Use\".\r\n"},
        {B({0x05, 0x07}),
         "[0] Host rejected TN3270E type. Reason Code: 07, \"Unsupported Request\".\r\n"},
        {B({0x05, 0x09}),
         "[0] Host rejected TN3270E type. Reason Code: 09, \"Unknown Reason Code\".\r\n"},
        {"", "[0] Host rejected TN3270E type. Reason Code: FF, \"Unknown Reason Code\".\r\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        lx::traceOn = true;
        Receive(B({0xFF, 0xFD, 0x28, 0xFF, 0xFA, 0x28, 0x08, 0x02, 0xFF, 0xF0}));
        fake::sent.clear();
        Receive(B({0xFF, 0xFA, 0x28, 0x02, 0x06}) + c.reason + B({0xFF, 0xF0}));
        EXPECT_EQ(TakeSent(), B({0xFF, 0xFC, 0x28}));
        EXPECT_EQ(lx::IsTn3270eActive(session), 0);
        EXPECT_NE(fake::trace.find(c.line), std::string::npos) << c.line;
    }
    // The mode is re-evaluated at the next negotiation: plain TN3270 follows.
    EXPECT_EQ(session->tn3270Mode, 1);
    Receive(B({0xFF, 0xFD, 0x18}));
    EXPECT_EQ(session->tn3270Mode, 0);
    NegotiateTn3270();
    EXPECT_EQ(session->tn3270Mode, 1);
    // The 0x00 in front marks SCS data. Getting a status record back, and not a TN3270E response,
    // shows that the session now runs in the plain form.
    Receive(B({0x00, 0xC1, 0xFF, 0xEF}));
    EXPECT_EQ(TakeSent(), kStatusOk);
}

// Walks through the options one at a time. In this mode the LU name is joined to the terminal type
// with an @ sign.
TEST_F(Telnet, PlainTn3270RoadWithStatus) {
    lx::traceOn = true;
    lx::CopyField(session->luName, "LU7");
    Receive(B({0xFF, 0xFD, 0x18}));
    EXPECT_EQ(TakeSent(), B({0xFF, 0xFB, 0x18}));
    Receive(B({0xFF, 0xFA, 0x18, 0x01, 0xFF, 0xF0}));
    EXPECT_EQ(TakeSent(), B({0xFF, 0xFA, 0x18, 0x00}) + kType + "@LU7" +
                              B({0xFF, 0xF0}));
    EXPECT_NE(fake::trace.find("[0] Sending terminal type \"IBM-3287-1@LU7\".\r\n"),
              std::string::npos);

    // 3270 mode only once both sets are complete.
    const std::string steps[] = {B({0xFF, 0xFD, 0x19}), B({0xFF, 0xFB, 0x19}),
                                 B({0xFF, 0xFD, 0x00}), B({0xFF, 0xFB, 0x00})};
    const std::string replies[] = {B({0xFF, 0xFB, 0x19}), B({0xFF, 0xFD, 0x19}),
                                   B({0xFF, 0xFB, 0x00}), B({0xFF, 0xFD, 0x00})};
    for (int i = 0; i < 4; ++i) {
        // Looked at before each step, so the mode must still be off after three of the four
        // options and may switch on with the last.
        EXPECT_EQ(session->tn3270Mode, 0) << i;
        Receive(steps[i]);
        EXPECT_EQ(TakeSent(), replies[i]);
    }
    EXPECT_EQ(session->tn3270Mode, 1);
    EXPECT_EQ(fake::connectionShown, std::vector<int>{1});
    EXPECT_NE(fake::trace.find("[0] Switched into 3270 mode\r\n"), std::string::npos);

    // An SCS record (the leading 0x00 is not printed), 3270 records, errors.
    Receive(B({0x00, 0xC1, 0xC2, 0xFF, 0xEF}));
    EXPECT_EQ(TakeSent(), kStatusOk);
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes.find('-'), std::string::npos);
    EXPECT_NE(fake::jobs[0].bytes.find("AB"), std::string::npos);

    // The error codes behind these bytes are the ones listed in PrinterStatusBytes: a command
    // reject is code 0, sent as 0x20, and a bad address is code 2, sent as 0x01.
    Receive(B({0x99, 0xC3, 0xFF, 0xEF}));   // not a command: command reject
    EXPECT_EQ(TakeSent(), StatusError(0x20));
    Receive(B({0xF1, 0xC3, 0x11, 0x7F, 0x7F, 0xFF, 0xEF}));   // SBA past the buffer
    EXPECT_EQ(TakeSent(), StatusError(0x01));
    Receive(B({0xF1, 0xC3, 0xFF, 0xEF}));   // and the error is cleared again
    EXPECT_EQ(TakeSent(), kStatusOk);

    // Losing an option leaves 3270 mode.
    Receive(B({0xFF, 0xFC, 0x19}));
    // Giving up one option of the complete set is enough to end 3270 mode; the other options stay
    // as they were.
    EXPECT_EQ(TakeSent(), B({0xFF, 0xFE, 0x19}));
    EXPECT_EQ(session->tn3270Mode, 0);
}

// A command is answered when it changes the option's state, which keeps both sides from answering
// each other without end. Two exceptions are pinned here: TIMING MARK, option 6, is answered each
// time, and so is DONT TN3270E, option 40. ECHO is accepted from the host but refused for this
// side.
TEST_F(Telnet, OptionReplies) {
    struct Case {
        const char* name;
        std::string input;
        std::string sent;
    } cases[] = {
        {"WILL BINARY twice", B({0xFF, 0xFB, 0, 0xFF, 0xFB, 0}), B({0xFF, 0xFD, 0})},
        {"WILL ECHO", B({0xFF, 0xFB, 1}), B({0xFF, 0xFD, 1})},
        {"WILL unknown", B({0xFF, 0xFB, 31}), B({0xFF, 0xFE, 31})},
        {"WILL TIMING MARK", B({0xFF, 0xFB, 6, 0xFF, 0xFB, 6}),
         B({0xFF, 0xFD, 6, 0xFF, 0xFD, 6})},
        {"WONT EOR when set", B({0xFF, 0xFB, 25, 0xFF, 0xFC, 25, 0xFF, 0xFC, 25}),
         B({0xFF, 0xFD, 25, 0xFF, 0xFE, 25})},
        {"WONT unset / unknown", B({0xFF, 0xFC, 24, 0xFF, 0xFC, 99}), ""},
        {"WONT TIMING MARK", B({0xFF, 0xFC, 6}), B({0xFF, 0xFE, 6})},
        {"DO ECHO refused", B({0xFF, 0xFD, 1}), B({0xFF, 0xFC, 1})},
        {"DO unknown", B({0xFF, 0xFD, 200}), B({0xFF, 0xFC, 200})},
        {"DO SGA twice", B({0xFF, 0xFD, 3, 0xFF, 0xFD, 3}), B({0xFF, 0xFB, 3})},
        {"DO TIMING MARK", B({0xFF, 0xFD, 6}), B({0xFF, 0xFB, 6})},
        {"DONT unset", B({0xFF, 0xFE, 0, 0xFF, 0xFE, 37, 0xFF, 0xFE, 99}), ""},
        {"DONT after DO", B({0xFF, 0xFD, 24, 0xFF, 0xFE, 24, 0xFF, 0xFE, 24}),
         B({0xFF, 0xFB, 24, 0xFF, 0xFC, 24})},
        {"DONT TN3270E always", B({0xFF, 0xFE, 40, 0xFF, 0xFE, 40}),
         B({0xFF, 0xFC, 40, 0xFF, 0xFC, 40})},
        {"DONT TIMING MARK", B({0xFF, 0xFE, 6}), B({0xFF, 0xFC, 6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Option bits persist in the block, so without a fresh start a repeated command from an
        // earlier row would change whether a reply is due.
        SetUp();
        Receive(c.input);
        EXPECT_EQ(TakeSent(), c.sent);
    }
    SetUp();
    Receive(B({0xFF, 0xFD, 0x28, 0xFF, 0xFE, 0x28}));
    // DO and DONT arrived in one block, and both the option and the 3270 mode it brought must be
    // gone again.
    EXPECT_EQ(lx::IsTn3270eActive(session), 0);
    EXPECT_EQ(session->tn3270Mode, 0);
}

TEST_F(Telnet, TraceLines) {
    lx::traceOn = true;
    Receive(B({0xFF, 0xFD, 0x28, 0xFF, 0xFC, 99, 0xFF, 0xF1, 0xFF, 0xE0}));
    Receive(B({0xFF, 0xFA, 0x28, 0x08, 0x02, 0xFF, 0xF0}));
    // Each line is searched for anywhere in the trace, so neither the order of the lines nor other
    // lines between them matter. The dump 28 08 02 FF shows that the closing IAC of a
    // subnegotiation is stored with its data.
    for (const char* line : {
             "[0] Got DO TN3270E\r\n", "[0] Reply WILL TN3270E\r\n",
             "[0] Switched into 3270 mode\r\n", "[0] Got WONT OPT????\r\n",
             "[0] No reply\r\n", "[0] Got IAC NOP\r\n", "[0] Got IAC CMD????\r\n",
             "[0] Got IAB SB ...\r\n",
             "[0] Got IAB SB TN3270E ... SE (Data follows)\r\n28 08 02 FF \r\n",
             "[0] Sending TN3270E terminal type \"IBM-3287-1\".\r\n",
         })
        EXPECT_NE(fake::trace.find(line), std::string::npos) << line;
    // Every line carries the time of day in front.
    EXPECT_EQ(fake::trace[2], ':');
}

// Probes the edges of each table: 235 and 256 lie just outside the commands 236 to 255, 41 just
// past the last option, and 8 just past the last reason. Values outside must yield the fallback
// text and not an index beyond the table.
TEST_F(Telnet, NameTables) {
    EXPECT_STREQ(lx::TelnetCommandName(236), "EOF");
    EXPECT_STREQ(lx::TelnetCommandName(239), "EOR");
    EXPECT_STREQ(lx::TelnetCommandName(255), "IAC");
    EXPECT_STREQ(lx::TelnetCommandName(235), "CMD????");
    EXPECT_STREQ(lx::TelnetCommandName(256), "CMD????");
    EXPECT_STREQ(lx::TelnetOptionName(0), "BINARY");
    EXPECT_STREQ(lx::TelnetOptionName(24), "TERMINAL TYPE");
    EXPECT_STREQ(lx::TelnetOptionName(40), "TN3270E");
    EXPECT_STREQ(lx::TelnetOptionName(41), "OPT????");
    EXPECT_STREQ(lx::TelnetOptionName(-1), "OPT????");
    EXPECT_STREQ(lx::RejectReasonName(0), "Connect Partner Invalid");
    EXPECT_STREQ(lx::RejectReasonName(7), "Unsupported Request");
    EXPECT_STREQ(lx::RejectReasonName(8), "Unknown Reason Code");
}

// In plain TN3270 the separator is an @ whatever luMode says; in TN3270E luMode picks 0x01 or
// 0x00. An empty LU name gives the bare type without a separator.
TEST_F(Telnet, TerminalTypeForms) {
    struct Case {
        const char* lu;
        int luMode, tn3270e;
        std::string text;
    } cases[] = {
        {"", 0, 0, kType},
        {"", 1, 1, kType},
        {"LUX", 0, 0, kType + "@LUX"},
        {"LUX", 1, 0, kType + "@LUX"},
        {"LUX", 0, 1, kType + B({0x01}) + "LUX"},
        {"LUX", 1, 1, kType + B({0x00}) + "LUX"},
        {"ABCDEFGHIJKLMNO", 0, 0, kType + "@ABCDEFGHIJKLMNO"},
    };
    for (const Case& c : cases) {
        // Each row sets both fields, so the loop needs no SetUp between rows.
        lx::CopyField(session->luName, c.lu);
        lx::profile.luMode = c.luMode;
        char out[lx::kTerminalTypeSize];
        int n = lx::TerminalTypeOf(session, out, c.tn3270e);
        // The returned length must be used, since the form with a 0x00 separator would be cut
        // there if it were read as a C string.
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.text) << c.lu;
    }
}

TEST_F(Telnet, LongSubnegotiationsAreCut) {
    lx::traceOn = true;
    NegotiateTn3270e();
    // 300 listed functions: only 127 bytes are kept, none past them read.
    std::string list(300, '\x02');
    // The 127 bytes kept include the option and two command bytes, which leaves 127 - 3 = 124
    // functions. All of them are function 2, which is offered, so the answer is IS with 124
    // entries.
    Receive(B({0xFF, 0xFA, 0x28, 0x03, 0x07}) + list + B({0xFF, 0xF0}));
    EXPECT_EQ(TakeSent(), B({0xFF, 0xFA, 0x28, 0x03, 0x04}) + std::string(124, '\x02') +
                              B({0xFF, 0xF0}));
    EXPECT_EQ(block->sbCount, 127);
    // A device type too long to keep its closing IAC: the short trace form.
    Receive(B({0xFF, 0xFA, 0x28, 0x02, 0x04}) + std::string(140, 'X') +
            B({0x01}) + "LU" + B({0xFF, 0xF0}));
    // Again 124 bytes remain for the type. The 0x01, the LU name and the closing IAC are lost, so
    // the trace names no LU and must not read beyond what was kept.
    EXPECT_NE(fake::trace.find("[0] Host accepted TN3270E type \"" +
                               std::string(124, 'X') + "\".\r\n"),
              std::string::npos);
    // Truncated and unknown subnegotiations are ignored.
    fake::sent.clear();
    // These end before the byte that would say what to do, or name an option or command that has
    // no handler. None of them may cause a reply.
    for (const std::string& sb :
         {B({0x28}), B({0x28, 0x08}), B({0x28, 0x02}), B({0x18}), B({}),
          B({0x28, 0x09, 0x09}), B({0x27, 0x01}), B({0x18, 0x00})})
        Receive(B({0xFF, 0xFA}) + sb + B({0xFF, 0xF0}));
    EXPECT_EQ(TakeSent(), "");
}

// ---- records -------------------------------------------------------------

TEST_F(Telnet, IacIacIsOneDataByte) {
    NegotiateTn3270();
    Receive(B({0x00, 0xC1, 0xFF, 0xFF, 0xC2, 0xFF, 0xEF}));
    ASSERT_EQ(fake::jobs.size(), 1u);
    // EBCDIC 0xFF prints as its translation, between A and B.
    EXPECT_NE(fake::jobs[0].bytes.find("A\x9F" "B"), std::string::npos);

    // In NVT mode record bytes are discarded.
    SetUp();
    Receive(B({0xC1, 0xFF, 0xFF, 0xC2}));
    // A write position back at the start of the buffer shows that no byte of the block was kept.
    EXPECT_EQ(block->receiveWrite, block->receiveBuffer);
}

TEST_F(Telnet, RecordSplitAtEveryPosition) {
    // Two records: the first with sequence 0x00FF (a doubled IAC in the
    // header) and a doubled IAC in its data; the second plain.
    const std::string stream =
        Record(1, 2, 0x00FF, B({0xC1, 0xFF, 0xC2})) + Record(1, 2, 0x0100, B({0xC3}));
    const std::string expectedSent =
        Response(false, 0x00FF, 0) + Response(false, 0x0100, 0);
    std::string whole;
    // The stream is 12 + 8 = 20 bytes long, so there are 21 splits. The first and last hand one
    // empty string to Receive, which then makes no read at all.
    for (size_t split = 0; split <= stream.size(); ++split) {
        SCOPED_TRACE(split);
        SetUp();
        NegotiateTn3270e();
        Receive(stream.substr(0, split));
        Receive(stream.substr(split));
        EXPECT_EQ(TakeSent(), expectedSent);
        ASSERT_EQ(fake::jobs.size(), 1u);
        // The unsplit run is the reference; each later split must print exactly the same bytes.
        if (split == 0) whole = fake::jobs[0].bytes;
        EXPECT_EQ(fake::jobs[0].bytes, whole);
        // After a complete record nothing may stay behind, and the full receive size must be on
        // offer again.
        EXPECT_EQ(block->receiveWrite, block->receiveBuffer);
        EXPECT_EQ(block->receiveMax, 4096);
    }
    // The literal is in two pieces because B is a hex digit and would otherwise be taken into the
    // \x9F escape.
    EXPECT_NE(whole.find("A\x9F" "B"), std::string::npos);
    EXPECT_NE(whole.find('C'), std::string::npos);

    // Byte by byte.
    SetUp();
    NegotiateTn3270e();
    // Reads of one byte separate every IAC from the byte after it, in the header, in the data and
    // at the end of both records.
    for (char c : stream) Receive(std::string(1, c));
    EXPECT_EQ(TakeSent(), expectedSent);
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes, whole);
}

TEST_F(Telnet, PendingRecordSetsTheNextReceive) {
    // The next read is limited by maxReceive or by the room behind the kept bytes, whichever is
    // smaller. The 20000 row shows the second limit, the other two the first.
    struct Case {
        int32_t maxReceive, expectedMax;
    } cases[] = {{4096, 4096}, {20000, 20000 + lx::kReceiveEndRoom - 8}, {100, 100}};
    for (const Case& c : cases) {
        SetUp();
        NegotiateTn3270e();
        lx::maxReceive = c.maxReceive;
        // Ten bytes on the wire leave eight in the buffer: the doubled IAC counts once, and the
        // last IAC is held as state because its meaning depends on the byte to come.
        Receive(B({0x01, 0x00, 0x00, 0x00, 0x01, 0xC1, 0xFF, 0xFF, 0xC2, 0xFF}));
        EXPECT_EQ(block->receiveWrite, block->receiveBuffer + 8);
        EXPECT_EQ(block->receiveMax, c.expectedMax);
        Receive(B({0xEF}));
        EXPECT_EQ(block->receiveWrite, block->receiveBuffer);
        EXPECT_EQ(block->receiveMax, c.maxReceive);
    }
}

// Values above 20000 are cut to it, while 0 and negative ones fall back to the default of 4096
// rather than to the smallest size.
TEST_F(Telnet, MaxReceiveIsClamped) {
    struct Case {
        int32_t value, kept;
    } cases[] = {{4096, 4096}, {1, 1}, {20000, 20000}, {20001, 20000},
                 {1000000, 20000}, {0, 4096}, {-3, 4096}};
    for (const Case& c : cases) {
        lx::SetMaxReceive(c.value);
        EXPECT_EQ(lx::maxReceive, c.kept) << c.value;
    }
    // A buffer made with a bad setting still asks for bytes.
    lx::ReleaseTelnetBuffers(block);
    // Written directly, past SetMaxReceive, so that EnsureReceiveBuffer has to cope with the bad
    // value itself.
    lx::maxReceive = 0;
    ASSERT_TRUE(lx::EnsureReceiveBuffer(block));
    EXPECT_EQ(block->receiveMax, 4096);
    EXPECT_EQ(block->receiveSize, lx::kReceiveBufferSize + lx::kReceiveEndRoom);
}

TEST_F(Telnet, OverlongRecordIsAnsweredAndReceivingGoesOn) {
    lx::traceOn = true;
    NegotiateTn3270e();
    // 25000 bytes without an end, then the end, then a good record.
    Receive(B({0x01, 0x00, 0x02, 0x00, 0x01}) + std::string(25000, '\xC1'));
    EXPECT_NE(fake::trace.find("[0] Record longer than 20000 bytes dropped.\r\n"),
              std::string::npos);
    // The pair holds the number of the message text and the size limit it reports.
    EXPECT_EQ(fake::messages, (std::vector<std::pair<int, int>>{{88, 20000}}));
    // The first 3000 bytes still belong to the lost record and must be skipped up to its end mark.
    // The record behind it in the same block has to be handled normally.
    Receive(std::string(3000, '\xC1') + kEorEnd + Record(1, 2, 2, B({0xC2})));
    // The host that waits for the lost record hears of it (command reject).
    EXPECT_EQ(TakeSent(), Response(true, 1, 0) + Response(false, 2, 0));
    ASSERT_EQ(fake::jobs.size(), 1u);
    // Nothing of the lost record may have been printed before it turned out to be too long.
    EXPECT_EQ(fake::jobs[0].bytes.find('A'), std::string::npos);
    EXPECT_NE(fake::jobs[0].bytes.find('B'), std::string::npos);

    // Later losses: answered as their response flag asks, shown no more.
    struct Case {
        int type, flag, sequence;
        std::string answer;
    } cases[] = {{1, 1, 5, Response(true, 5, 0)},
                 {0, 2, 0x1FF, Response(true, 0x1FF, 0)},
                 {1, 0, 6, ""},
                 {5, 2, 7, ""}};       // NVT-DATA keeps nothing to drop
    for (const Case& c : cases) {
        // With its 5 header bytes each of these records has 20006 bytes, just above the limit.
        Receive(Record(c.type, c.flag, c.sequence, std::string(20001, '\xC1')));
        EXPECT_EQ(TakeSent(), c.answer) << c.sequence;
    }
    // One that fills the buffer twice is answered by its own header.
    Receive(Record(1, 2, 8, std::string(45000, '\xC1')));
    // If the second filling were taken for a record start, its data would be read as a header and
    // the answer would carry sequence 0xC1C1 instead of 8.
    EXPECT_EQ(TakeSent(), Response(true, 8, 0));
    // One message for the first loss is enough, so a host that keeps sending such records doesn't
    // flood the user.
    EXPECT_EQ(fake::messages.size(), 1u);

    // Plain TN3270: the error status.
    SetUp();
    NegotiateTn3270();
    // Here the two leading bytes count towards the limit, which makes 20002. There is no sequence
    // number to echo in this mode, so the loss is reported as a command reject status.
    Receive(B({0xF5, 0xC3}) + std::string(20000, '\xC1') + kEorEnd);
    EXPECT_EQ(TakeSent(), StatusError(0x20));
}

// The session ends while a record is printed and a new receive buffer
// happens to come at the old one's address, within the same receive: the
// rest of that receive is not taken for the ended session.
TEST_F(Telnet, SessionEndedDuringARecordStaysEnded) {
    NegotiateTn3270e();
    fake::onJobStart = [this] {
        fake::onJobStart = nullptr;
        uint8_t* const same = block->receiveBuffer;
        const int32_t size = block->receiveSize;
        // The end of the session, as the shell does it (the buffer itself is
        // kept here, to be handed out again).
        block->receiveBuffer = nullptr;
        block->receiveState = -1;
        // The buffer was detached first, so this call has no receive buffer to free and the same
        // address can be put back below.
        lx::ReleaseTelnetBuffers(block);
        // A new buffer at the same address.
        block->receiveBuffer = same;
        block->receiveSize = size;
        block->receiveWrite = same;
        block->receiveMax = lx::maxReceive;
    };
    Receive(Record(1, 2, 1, B({0xC1})) + Record(1, 2, 2, B({0xC2})) + B({0xFF, 0xFD, 0x19}));
    // Comparing the buffer address before and after the record would miss this end of session, as
    // the address is the same. The state of -1 has to survive the remaining bytes of the block.
    EXPECT_EQ(block->receiveState, -1);
    // The answer to the first record is there, but neither the second record nor the DO behind it
    // may get one.
    EXPECT_EQ(TakeSent(), Response(false, 1, 0));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes.find('B'), std::string::npos);
}

TEST_F(Telnet, RecordOfTheBuffersSizeFits) {
    // 20000 bytes with their header, whatever the receive size, with the
    // IAC EOR arriving with the last byte or after it.
    for (int32_t size : {4096, 20000}) {
        for (bool split : {false, true}) {
            SetUp();
            NegotiateTn3270e();
            lx::maxReceive = size;
            // The 5 header bytes and 19995 data bytes make exactly 20000, the largest record that
            // is kept.
            std::string record = B({0x01, 0x00, 0x02, 0x00, 0x03}) +
                                 std::string(19995, '\xC1');
            if (split) {
                // The buffer is full of data when this IAC arrives and the end mark is still
                // incomplete, so the full buffer alone must not count as an overflow.
                Receive(record + B({0xFF}));
                Receive(B({0xEF}) + Record(1, 2, 4, B({0xC2})));
            } else {
                Receive(record + kEorEnd + Record(1, 2, 4, B({0xC2})));
            }
            EXPECT_EQ(TakeSent(), Response(false, 3, 0) + Response(false, 4, 0))
                << size << split;
            ASSERT_EQ(fake::jobs.size(), 1u);
            const std::string& out = fake::jobs[0].bytes;
            // Each data byte must come out once, which shows that nothing at either end of the
            // full buffer was lost.
            EXPECT_EQ(std::count(out.begin(), out.end(), 'A'), 19995);
            EXPECT_TRUE(fake::messages.empty());
        }
    }
}

TEST_F(Telnet, ReceiveSpaceAsksForOneByteAtLeastInsideTheBuffer) {
    int size = 0;
    // A receive size of 0 still asks for a byte; a write position near the
    // end never gets more than the room that is left.
    struct Case {
        // The value asked for is raised to at least 1 and then cut to the room left: 4096 with 3
        // bytes left gives 3, and -5 gives 1. With no room left, the position goes back to the
        // start of the buffer.
        int32_t max;
        int offset, want;
    } cases[] = {{0, 0, 1},
                 {4096, 0, 4096},
                 {4096, lx::kReceiveBufferSize + lx::kReceiveEndRoom - 3, 3},
                 {-5, lx::kReceiveBufferSize + lx::kReceiveEndRoom - 1, 1},
                 {4096, lx::kReceiveBufferSize + lx::kReceiveEndRoom, 4096}};  // reset
    for (const Case& c : cases) {
        block->receiveMax = c.max;
        block->receiveWrite = block->receiveBuffer + c.offset;
        uint8_t* at = lx::ReceiveSpace(block, &size);
        EXPECT_EQ(size, c.want) << c.offset;
        EXPECT_LE(at + size, block->receiveBuffer + block->receiveSize);
    }
    lx::ReleaseTelnetBuffers(block);
    // Without a buffer the caller gets null and a size of 0, so it must check the result before it
    // reads from the socket.
    EXPECT_EQ(lx::ReceiveSpace(block, &size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(Telnet, FailedJobsRecordsAreAnsweredNegatively) {
    NegotiateTn3270e();
    fake::failJobWrite = true;
    // Both answer flags are covered: the first record wants an answer on errors only, the second
    // in any case. The failed write counts as an error for both, and data byte 1 stands for it.
    Receive(Record(1, 1, 1, B({0xC1})) + Record(1, 2, 2, B({0xC2})));
    EXPECT_EQ(TakeSent(), Response(true, 1, 1) + Response(true, 2, 1));
    fake::failJobWrite = false;
    // Writing works again, but the job already lacks data. Its records stay refused until an end
    // of job, so no incomplete printout is reported as good.
    Receive(Record(1, 2, 3, B({0xC3})));          // still the failed job
    EXPECT_EQ(TakeSent(), Response(true, 3, 1));
    Receive(Record(8, 0, 4, "") + Record(1, 2, 5, B({0xC4})));   // EOJ, next job
    EXPECT_EQ(TakeSent(), Response(false, 5, 0));
    ASSERT_EQ(fake::jobs.size(), 2u);
    EXPECT_TRUE(fake::jobs[0].ended);
    EXPECT_EQ(fake::jobs[1].bytes, "D");

    // Plain TN3270: intervention required, until IAC AO ends the job.
    SetUp();
    NegotiateTn3270();
    fake::failJobOpen = true;
    Receive(B({0x00, 0xC1}) + kEorEnd);
    EXPECT_EQ(TakeSent(), StatusError(0x10));
    // Opening would succeed from here on, yet the failure must hold until the job is ended, just
    // as it does for a failed write.
    fake::failJobOpen = false;
    Receive(B({0x00, 0xC1}) + kEorEnd);
    EXPECT_EQ(TakeSent(), StatusError(0x10));
    Receive(B({0xFF, 0xF5, 0x00, 0xC2}) + kEorEnd);
    EXPECT_EQ(TakeSent(), kStatusOk);
    // A failed open records no job in the fake, so the one found here is the job opened after IAC
    // AO.
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_EQ(fake::jobs[0].bytes, "B");
}

TEST_F(Telnet, ShortRecordsAreIgnored) {
    NegotiateTn3270e();
    // These hold 0, 1 and 4 bytes, less than the 5-byte header. The last one does carry the flag
    // for an answer but no complete sequence number to answer with.
    for (const std::string& r : {kEorEnd, B({0x01, 0xFF, 0xEF}),
                                 B({0x01, 0x00, 0x02, 0x00, 0xFF, 0xEF})})
        Receive(r);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(fake::jobs.empty());
    // A header alone is a record without data.
    Receive(Record(1, 2, 9, ""));
    EXPECT_EQ(TakeSent(), Response(false, 9, 0));
}

TEST_F(Telnet, NvtDataDoesNotDeafenThePrinter) {
    lx::traceOn = true;
    NegotiateTn3270e();
    // The record is acknowledged although nothing is printed, and it moves the session out of 3270
    // mode. The SCS record further down has to bring the mode back by itself, without a new
    // negotiation.
    Receive(Record(5, 2, 1, "hello"));
    EXPECT_EQ(TakeSent(), Response(false, 1, 0));
    EXPECT_EQ(session->tn3270Mode, 0);
    EXPECT_NE(fake::trace.find("[0] Switched into NVT mode\r\n"), std::string::npos);
    EXPECT_TRUE(fake::jobs.empty());
    // Outbound data in NVT mode: NVT-DATA header, no EOR.
    lx::SendToHost(reinterpret_cast<const uint8_t*>("x"), 1, session, 0, 1);
    EXPECT_EQ(TakeSent(), B({0x05, 0, 0, 0, 0}) + "x");

    Receive(Record(1, 2, 2, B({0xC1})));
    EXPECT_EQ(TakeSent(), Response(false, 2, 0));
    EXPECT_EQ(session->tn3270Mode, 1);
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_NE(fake::jobs[0].bytes.find('A'), std::string::npos);
    // The negotiation's own notice was cleared, so these two come from the switch into NVT mode
    // and the switch back.
    EXPECT_EQ(fake::connectionShown, (std::vector<int>{1, 1}));

    // NVT-DATA without the always flag is not answered.
    Receive(Record(5, 1, 3, "x") + Record(5, 0, 4, "y"));
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(Telnet, SscpLuAndControlRecords) {
    lx::traceOn = true;
    NegotiateTn3270e();
    Receive(Record(7, 2, 1, "x"));
    EXPECT_EQ(TakeSent(), Response(false, 1, 0));
    EXPECT_EQ(session->sscpLuMode, 1);
    EXPECT_NE(fake::trace.find("[0] Switched into SSCP-LU mode\r\n"), std::string::npos);
    // Data sent now is SSCP-LU data.
    lx::SendToHost(reinterpret_cast<const uint8_t*>("\x6C"), 1, session, 0, 1);
    // The first header byte is the data type, which follows the mode the host last used.
    EXPECT_EQ(TakeSent().substr(0, 1), B({0x07}));
    Receive(Record(7, 0, 2, "x"));   // already in SSCP-LU mode: no switch
    EXPECT_EQ(fake::connectionShown, std::vector<int>{1});

    // A 3270 data record ends SSCP-LU mode, and this switch is shown as a second connection
    // notice.
    Receive(Record(0, 0, 3, B({0xF1, 0xC3})));
    EXPECT_EQ(session->sscpLuMode, 0);
    EXPECT_EQ(fake::connectionShown, (std::vector<int>{1, 1}));

    block->sequenceNumber = 300;
    Receive(Record(3, 2, 4, B({0x31})));
    // The 300 planted above must be gone: a bind starts the outgoing sequence numbers anew.
    EXPECT_EQ(block->sequenceNumber, 0);
    Receive(Record(2, 0, 4, B({0x00})) + Record(6, 0, 5, ""));
    // This covers the bind as well, which did ask for an answer in its header and still gets none.
    EXPECT_EQ(TakeSent(), "");   // only data records are answered
    for (const char* line : {"[0] Bind Image received.\r\n",
                             "[0] Response message received.\r\n",
                             "[0] Request message received.\r\n"})
        EXPECT_NE(fake::trace.find(line), std::string::npos) << line;
    // The type is checked before the response flag, so a record of an unknown type is dropped
    // silently even though its flag asks for an answer.
    Receive(Record(99, 2, 6, "x"));   // unknown type
    EXPECT_EQ(TakeSent(), "");
}

// A job can end by an unbind, by IAC AO or by an end-of-job record, and each way leaves its own
// trace line. After each of them the next data record must open a new job.
TEST_F(Telnet, JobEnds) {
    lx::traceOn = true;
    NegotiateTn3270e();
    // UNBIND with a job open.
    Receive(Record(1, 0, 1, B({0xC1})) + Record(4, 0, 2, B({0x01})));
    ASSERT_EQ(fake::jobs.size(), 1u);
    EXPECT_TRUE(fake::jobs[0].ended);
    EXPECT_NE(fake::trace.find("[0] Unbind message received.\r\n"), std::string::npos);
    EXPECT_NE(fake::trace.find("[0] Implied End of Bracket.\r\n"), std::string::npos);
    // UNBIND without a job: nothing to end.
    fake::trace.clear();
    Receive(Record(4, 0, 3, B({0x01})));
    EXPECT_EQ(fake::trace.find("Implied End of Bracket"), std::string::npos);
    // IAC AO.
    Receive(Record(1, 0, 4, B({0xC1})) + B({0xFF, 0xF5}));
    ASSERT_EQ(fake::jobs.size(), 2u);
    EXPECT_TRUE(fake::jobs[1].ended);
    EXPECT_NE(fake::trace.find("[0] End of Bracket (AO Style).\r\n"), std::string::npos);
    // A cancel made with no job open ends at the end of bracket, so the
    // next job prints.
    lx::cancelJob = true;
    Receive(Record(8, 0, 5, ""));
    EXPECT_FALSE(lx::cancelJob);
    Receive(Record(1, 0, 6, B({0xC2})));
    ASSERT_EQ(fake::jobs.size(), 3u);
    EXPECT_NE(fake::jobs[2].bytes.find('B'), std::string::npos);
}

// ---- responses and outbound records --------------------------------------

TEST_F(Telnet, ResponsesEchoSequenceNumbers) {
    // The expected bytes of several rows are written out by hand, so that the doubling is checked
    // without the Response helper. Sequence 0xFFFF has to appear as four 0xFF bytes.
    struct Case {
        const char* name;
        // Flag 0 asks for no answer, 1 for one on errors, 2 for one in any case.
        int responseFlag, sequence;
        std::string data;      // 3270 data
        std::string sent;
    } cases[] = {
        {"always, 0x00FF", 2, 0x00FF, B({0xF1, 0xC3}), B({2, 0, 0, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xEF})},
        {"always, 0xFF00", 2, 0xFF00, B({0xF1, 0xC3}), B({2, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xEF})},
        {"always, 0xFFFF", 2, 0xFFFF, B({0xF1, 0xC3}), B({2, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xEF})},
        {"always, error", 2, 0x1234, B({0x99, 0xC3}), B({2, 0, 1, 0x12, 0x34, 0x00, 0xFF, 0xEF})},
        {"on error, none", 1, 7, B({0xF1, 0xC3}), ""},
        {"on error, reject", 1, 7, B({0x99, 0xC3}), Response(true, 7, 0)},
        {"on error, address", 1, 0x01FF, B({0xF1, 0xC3, 0x11, 0x7F, 0x7F}), Response(true, 0x01FF, 2)},
        {"no response", 0, 8, B({0x99, 0xC3}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        NegotiateTn3270e();
        Receive(Record(0, c.responseFlag, c.sequence, c.data));
        EXPECT_EQ(TakeSent(), c.sent);
    }
}

// The framing depends on the TN3270E option and the 3270 mode: a header with the first, an end
// mark with the second. The sequence number is sent and advanced only when both are on and
// function 2 is flagged; otherwise the header holds 0 and the counter stays.
TEST_F(Telnet, OutboundRecords) {
    const std::string data = B({0x6C, 0xFF, 0x7D});
    struct Case {
        const char* name;
        bool tn3270e, tn3270Mode, responses;
        uint16_t sequence, nextSequence;
        std::string sent;
    } cases[] = {
        {"NVT, plain", false, false, false, 0, 0, B({0x6C, 0xFF, 0xFF, 0x7D})},
        {"TN3270", false, true, false, 0, 0, B({0x6C, 0xFF, 0xFF, 0x7D, 0xFF, 0xEF})},
        {"TN3270E", true, true, false, 5, 5,
         B({0, 0, 0, 0, 0, 0x6C, 0xFF, 0xFF, 0x7D, 0xFF, 0xEF})},
        {"TN3270E, responses", true, true, true, 0x0102, 0x0103,
         B({0, 0, 0, 1, 2, 0x6C, 0xFF, 0xFF, 0x7D, 0xFF, 0xEF})},
        {"sequence 0x00FF", true, true, true, 0x00FF, 0x0100,
         B({0, 0, 0, 0, 0xFF, 0xFF, 0x6C, 0xFF, 0xFF, 0x7D, 0xFF, 0xEF})},
        {"sequence wraps", true, true, true, 0x7FFF, 0,
         B({0, 0, 0, 0x7F, 0xFF, 0xFF, 0x6C, 0xFF, 0xFF, 0x7D, 0xFF, 0xEF})},
        {"TN3270E NVT", true, false, true, 9, 9, B({5, 0, 0, 0, 0, 0x6C, 0xFF, 0xFF, 0x7D})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Option bits are stored eight to a byte: 40 / 8 = 5 with remainder 0, hence bit 0 of byte
        // 5.
        if (c.tn3270e) block->myOptions[5] |= 1;   // option 40
        session->tn3270Mode = c.tn3270Mode;
        block->functionFlags[2] = c.responses;
        block->sequenceNumber = c.sequence;
        EXPECT_EQ(lx::SendToHost(reinterpret_cast<const uint8_t*>(data.data()), 3,
                                 session, 0, 1), 0);
        EXPECT_EQ(TakeSent(), c.sent);
        // The counter runs through 15 bits, so 0x7FFF is followed by 0.
        EXPECT_EQ(block->sequenceNumber, c.nextSequence);
        // Raw bytes go out untouched.
        lx::SendToHost(reinterpret_cast<const uint8_t*>(data.data()), 3, session, 1, 1);
        // With the fourth argument set, the single 0xFF is not doubled and neither header nor end
        // mark is added. Negotiation commands depend on this, as their IAC bytes must stay single.
        EXPECT_EQ(TakeSent(), data);
    }
}

// Codes 0 to 3 have a status byte of their own. Others, such as 4 and -1, are reported like code
// 0.
TEST_F(Telnet, PrinterStatusBytes) {
    struct Case {
        int error, code, statusByte;
    } cases[] = {{1, 0, 0x20}, {1, 1, 0x10}, {1, 2, 0x01}, {1, 3, 0x08},
                 {1, 4, 0x20}, {1, -1, 0x20}};
    for (const Case& c : cases) {
        lx::SendPrinterStatus(session, c.error, c.code);
        EXPECT_EQ(TakeSent(), StatusError(c.statusByte)) << c.code;
    }
    // Without an error the code is ignored, so the 2 given here must not show in the record.
    lx::SendPrinterStatus(session, 0, 2);
    EXPECT_EQ(TakeSent(), kStatusOk);
}

// ---- the send queue ------------------------------------------------------

TEST_F(Telnet, RepliesLeaveAfterTheBlockInOrder) {
    NegotiateTn3270e();
    // Two answered records in one block, after a negotiation reply.
    Receive(B({0xFF, 0xFD, 0x00}) + Record(1, 2, 1, B({0xC1})) +
            Record(1, 2, 2, B({0xC2})));
    // The WILL was queued first but leaves last: responses are put in front of other waiting
    // bytes, while keeping their own order.
    EXPECT_EQ(TakeSent(), Response(false, 1, 0) + Response(false, 2, 0) +
                              B({0xFF, 0xFB, 0x00}));

    // Data appended during the block follows the responses.
    lx::SetInReceive(session, 1);
    lx::SendToHost(reinterpret_cast<const uint8_t*>("\x6C"), 1, session, 0, 1);
    lx::SendTn3270eResponse(session, 0, 0x01, 0x00, 0);
    lx::SendTn3270eResponse(session, 0, 0x02, 0x00, 0);
    lx::SendPrinterStatus(session, 0, 0);
    // Nothing may be sent while the block is still being processed.
    EXPECT_EQ(fake::sent, "");
    lx::SetInReceive(session, 0);
    // The printer status is placed in front like a response, so the data queued first leaves last.
    EXPECT_EQ(TakeSent(), Response(false, 1, 0) + Response(false, 2, 0) + kStatusOk +
                              B({0, 0, 0, 0, 0, 0x6C, 0xFF, 0xEF}));
    EXPECT_EQ(block->queueLength, 0);
    // An emptied queue gives up its memory instead of keeping its largest size.
    EXPECT_EQ(block->queueBlock, nullptr);
}

TEST_F(Telnet, WouldBlockKeepsBytesPending) {
    lx::traceOn = true;
    lx::dumpOn = true;
    lx::CopyField(session->profilePath, "C:\\HOST.PRF");
    fake::sendError = 10035;
    const uint8_t a[] = {1, 2, 3};
    // A socket that would block is no error: the call returns 0, shows no message and leaves the
    // bytes in the queue.
    EXPECT_EQ(lx::SendToHost(a, 3, session, 1, 1), 0);
    EXPECT_EQ(block->queueLength, 3);
    // A response queued now goes ahead of the bytes that wait.
    lx::SendTn3270eResponse(session, 0, 9, 0, 0);
    EXPECT_EQ(fake::sent, "");
    EXPECT_TRUE(fake::messages.empty());
    fake::sendError = 0;
    // Cleared so that the lines searched for below can come only from the flush that succeeds.
    fake::trace.clear();
    EXPECT_EQ(lx::FlushSendQueue(0), 0);
    EXPECT_EQ(TakeSent(), Response(false, 9, 0) + B({1, 2, 3}));
    EXPECT_EQ(block->queueLength, 0);
    // The 8 bytes of the response and the 3 waiting ones go out in a single send, hence 11.
    EXPECT_NE(fake::trace.find("[0] Socket Send. Session C:\\HOST.PRF, Rc: 11\r\n"),
              std::string::npos);
    EXPECT_NE(fake::trace.find("Send completed. Data follows:\r\n02 00 00 00 09 00 FF EF "
                               "01 02 03 \r\n"),
              std::string::npos);

    // Sends in pieces: everything leaves in order.
    fake::sendLimit = 2;
    // With at most 2 bytes taken per send, each call needs two sends, 2 + 1, and has to go on by
    // itself until its queue is empty.
    lx::SendToHost(a, 3, session, 1, 1);
    lx::SendToHost(a, 3, session, 1, 1);
    EXPECT_EQ(TakeSent(), B({1, 2, 3, 1, 2, 3}));
}

TEST_F(Telnet, SendQueueOrder) {
    // What leaves, in order, for each way the bytes were queued while the
    // socket took `budget` bytes at first and then would block.
    const uint8_t rec[] = {'a', 'b', 'c', 'd'}, more[] = {'x', 'y'};
    struct Case {
        const char* name;
        // With 2, the first two bytes of the record leave at once, and the rest waits with
        // everything queued after it.
        int budget;
        std::string want;
    } cases[] = {
        // Nothing sent yet: the response goes in front of the waiting record.
        {"blocked", 0, Response(false, 9, 0) + "abcdxy"},
        // A partial send: the record under way stays whole, the response
        // follows it and goes ahead of what was queued behind.
        {"partial send", 2, "abcd" + Response(false, 9, 0) + "xy"},
    };
    for (const Case& c : cases) {
        SetUp();
        fake::sendBudget = c.budget;
        lx::SendToHost(rec, 4, session, 1, 1);
        lx::SendToHost(more, 2, session, 1, 1);
        // Queued last on purpose, so that its place in the result shows where a response is
        // inserted.
        lx::SendTn3270eResponse(session, 0, 9, 0, 0);
        fake::sendBudget = -1;
        EXPECT_EQ(lx::FlushSendQueue(0), 0);
        EXPECT_EQ(TakeSent(), c.want) << c.name;
    }
}

// Growing by a fixed step would copy the waiting bytes again and again as the queue gets longer; a
// growing step keeps the number of copies small.
TEST_F(Telnet, StalledHostQueueGrowsGeometrically) {
    // 40,000 replies behind a socket that never takes anything.
    fake::sendError = 10035;
    int grows = 0, capacity = 0;
    bool full = false;
    for (int i = 0; i < 40000; ++i) {
        // The mask keeps the sequence byte below 0xFF, so no reply contains a doubled byte and
        // each is exactly 8 bytes long.
        lx::SendTn3270eResponse(session, 0, static_cast<uint8_t>(i & 0x7F), 0, 0);
        if (block->queueCapacity != capacity) {
            ++grows;
            capacity = block->queueCapacity;
        }
        if (!full && lx::SendQueueFull(block)) {
            full = true;
            // The queue must be reported full with the very first reply that crosses the bound. It
            // still accepts bytes after that, as the final length of 320000 shows, so acting on
            // the report is up to the caller.
            EXPECT_GT(block->queueLength, lx::kSendQueueBound);
            EXPECT_LE(block->queueLength, lx::kSendQueueBound + 8);
        }
    }
    EXPECT_TRUE(full);
    EXPECT_LE(grows, 10);
    EXPECT_EQ(block->queueLength, 40000 * 8);
    fake::sendError = 0;
    EXPECT_EQ(lx::FlushSendQueue(0), 0);
    EXPECT_EQ(fake::sent.size(), 40000u * 8);
    EXPECT_EQ(fake::sent.substr(0, 8), Response(false, 0, 0));
    // The last reply has i = 39999, which is 312 * 128 + 63, so its sequence number is 63.
    EXPECT_EQ(fake::sent.substr(fake::sent.size() - 8), Response(false, 39999 & 0x7F, 0));
    EXPECT_FALSE(lx::SendQueueFull(block));
}

// Some send errors make the flush fail without a message, others also show one with the error
// code. In neither case does the call return 0 as it does for would-block.
TEST_F(Telnet, SendErrors) {
    const uint8_t a[] = {7, 8};
    for (int error : {10009, 10038}) {
        SetUp();
        fake::sendError = error;
        // With an empty queue the socket isn't tried, so the error that is set doesn't show.
        EXPECT_EQ(lx::FlushSendQueue(0), 0);   // nothing pending
        lx::QueueSend(0, a, 2, 1);
        EXPECT_EQ(lx::FlushSendQueue(0), 1);
        EXPECT_TRUE(fake::messages.empty());
    }
    SetUp();
    fake::sendError = 10054;
    lx::QueueSend(0, a, 2, 1);
    EXPECT_EQ(lx::FlushSendQueue(0), 1);
    EXPECT_EQ(fake::messages, (std::vector<std::pair<int, int>>{{52, 10054}}));
    // The bytes are kept after the failure, and the next flush that works sends them.
    EXPECT_EQ(block->queueLength, 2);
    fake::sendError = 0;
    EXPECT_EQ(lx::FlushSendQueue(0), 0);
    EXPECT_EQ(TakeSent(), B({7, 8}));
}

TEST_F(Telnet, QueueSendPlacesBytes) {
    // Nothing is sent while a block is processed, so the queue's layout shows.
    block->inReceive = 1;
    const uint8_t a[] = {'a', 'a'}, b[] = {'b'}, c[] = {'c', 'c', 'c'}, d[] = {'d'};
    // The last argument chooses the place: 1 appends at the end, 0 puts the bytes in front, behind
    // others placed in front before. The queue grows as aa, baa, baaccc, bdaaccc.
    uint8_t* at = lx::QueueSend(0, a, 2, 1);
    EXPECT_EQ(at, block->queueRead);
    lx::QueueSend(0, b, 1, 0);
    lx::QueueSend(0, c, 3, 1);
    lx::QueueSend(0, d, 1, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block->queueRead),
                          static_cast<size_t>(block->queueLength)),
              "bdaaccc");
    // Without source bytes the call reserves room at the end and returns its address, here offset
    // 7, for the caller to fill.
    uint8_t* reserved = lx::QueueSend(0, nullptr, 2, 1);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(reserved, block->queueRead + 7);
    // A count of 0 or less gives null and leaves the queue as it is; the length stays at 7 + 2 =
    // 9.
    EXPECT_EQ(lx::QueueSend(0, a, 0, 1), nullptr);
    EXPECT_EQ(lx::QueueSend(0, a, -1, 1), nullptr);
    EXPECT_EQ(block->queueLength, 9);
    lx::ResetTelnetBlock(block);
    // A reset throws away bytes still waiting, so they can't leave on a later connection.
    EXPECT_EQ(block->queueLength, 0);
    EXPECT_EQ(block->socket, -1);
}

}  // namespace
