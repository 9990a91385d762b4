// Query replies and the Read Buffer / Read Modified replies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ds3270.h"
#include "ds3270_test_util.h"

namespace {

using ds3270test::Addr;
using ds3270test::Bytes;
using ds3270test::Cat;
using ds3270test::Ebcdic;
using ds3270test::OnlyRecord;
using ds3270test::SentRecords;

// Each test feeds host records to the session s of the base fixture and reads the answers back
// from fake::sent.
class Replies : public ds3270test::Lu3Fixture {
protected:
    // A Write Structured Field record holding one Read Partition field.
    void ReadPartition(const Bytes& afterPartition) {
        // The length counts its own two bytes and is patched in once the field is complete:
        // ReadPartition({0x02}) feeds F3 00 05 01 FF 02. Just the low byte is set, so a field may
        // not exceed 255 bytes.
        Bytes field = Cat({{0x00, 0x00, 0x01, 0xFF}, afterPartition});
        field[1] = static_cast<uint8_t>(field.size());
        Feed(Cat({{0xF3}, field}));
    }
};

// The reply to a plain query, field by field.
const Bytes kDefaultSet = {
    // Usable Area
    0x00, 0x2E, 0x81, 0x81, 0x01, 0x00, 0x00, 0x50, 0x00, 0x18, 0x01, 0x00,
    0x01, 0x00, 0x03, 0x00, 0x04, 0x00, 0x09, 0x09, 0x10, 0x07, 0x80, 0x00,
    0x00, 0x00, 0x00, 0x13, 0x02, 0x00, 0x01, 0x00, 0x50, 0x00, 0x18, 0x01,
    0x00, 0x01, 0x00, 0x03, 0x00, 0x04, 0x00, 0x09, 0x09, 0x10,
    // Alphanumeric Partitions
    0x00, 0x08, 0x81, 0x84, 0x00, 0x0A, 0x00, 0x04,
    // Color
    0x00, 0x16, 0x81, 0x86, 0x00, 0x08, 0x00, 0xF4, 0xF1, 0xF1, 0xF2, 0xF2,
    0xF3, 0xF3, 0xF4, 0xF4, 0xF5, 0xF5, 0xF6, 0xF6, 0xF7, 0xF7,
    // Highlighting
    0x00, 0x0D, 0x81, 0x87, 0x04, 0x00, 0xF0, 0xF1, 0xF1, 0xF2, 0xF2, 0xF4,
    0xF4,
    // Reply Modes
    0x00, 0x07, 0x81, 0x88, 0x00, 0x01, 0x02,
    // Implicit Partition
    0x00, 0x1C, 0x81, 0xA6, 0x00, 0x00, 0x0B, 0x01, 0x00, 0x00, 0x50, 0x00,
    0x18, 0x00, 0x50, 0x00, 0x18, 0x0B, 0x02, 0x00, 0x00, 0x09, 0x00, 0x10,
    0x00, 0x09, 0x00, 0x10,
    // Summary
    0x00, 0x16, 0x81, 0x80, 0x80, 0x81, 0x84, 0x85, 0x86, 0x87, 0x88, 0x95,
    0x99, 0xA6, 0x96, 0xA8, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB6,
};

// The query codes of the reply fields behind the AID.
std::vector<int> ReplyCodes(const Bytes& record) {
    // Walks the reply by the two-byte length at the head of each field. The codes come back in the
    // order sent, so callers can check order as well as content.
    std::vector<int> codes;
    if (record.empty() || record[0] != 0x88) {
        ADD_FAILURE() << "no structured-field AID";
        return codes;
    }
    size_t at = 1;
    while (at + 4 <= record.size()) {
        size_t length = (record[at] << 8) | record[at + 1];
        EXPECT_EQ(record[at + 2], 0x81);
        codes.push_back(record[at + 3]);
        // A length below 4 cannot cover the field's own header, and a length of 0 would keep the
        // loop on the same field for good.
        if (length < 4) break;
        at += length;
    }
    // The last length has to end exactly at the record's end; a wrong length anywhere shows up
    // here.
    EXPECT_EQ(at, record.size());
    return codes;
}

// ---- query replies -----------------------------------------------------

TEST_F(Replies, QueryIsTheDefaultSetBehindTheAid) {
    // One AID byte and fields of 46 + 8 + 22 + 13 + 7 + 28 + 22 = 146 bytes make 147. The
    // queryReplied flag set here is what later lets Read Modified repeat the reply.
    ReadPartition({0x02});
    Bytes r = OnlyRecord();
    ASSERT_EQ(r.size(), 147u);
    EXPECT_EQ(r[0], 0x88);
    EXPECT_EQ(Bytes(r.begin() + 1, r.end()), kDefaultSet);
    EXPECT_EQ(kDefaultSet.size(), 146u);
    EXPECT_EQ(s->queryReplied, 1);
    // Framing of plain 3270 mode: the record ends with IAC EOR.
    EXPECT_EQ(fake::sent.substr(fake::sent.size() - 2), "\xFF\xEF");
}

// The alternate size is set straight on the session, and just four bytes of the default reply may
// change. The default size of 24 x 80, which both fields also carry, stays as it is.
TEST_F(Replies, AlternateSizeInUsableAreaAndImplicitPartition) {
    struct Case {
        int rows, columns;
    };
    const Case cases[] = {{24, 80}, {32, 80}, {43, 80}, {27, 132}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        fake::sent.clear();
        s->alternateRows = c.rows;
        s->alternateColumns = c.columns;
        ReadPartition({0x02});
        Bytes want = Cat({{0x88}, kDefaultSet});
        // Offsets count from the AID. Usable Area is the first field; Implicit Partition starts
        // behind 46 + 8 + 22 + 13 + 7 = 96 bytes. Only low bytes are patched, which is enough
        // because 132 still fits in one byte.
        want[1 + 32] = static_cast<uint8_t>(c.columns);
        want[1 + 34] = static_cast<uint8_t>(c.rows);
        want[1 + 96 + 14] = static_cast<uint8_t>(c.columns);
        want[1 + 96 + 16] = static_cast<uint8_t>(c.rows);
        EXPECT_EQ(OnlyRecord(), want);
    }
}

// The top two bits of the request byte choose the kind: 0x00 is a list, 0x40 the default set plus
// the list, 0x80 all; 0x7F therefore counts as 0x40. In a list, unsupported codes are dropped,
// repeats are sent once and Summary goes last. If nothing is left, the Null reply 0xFF goes out,
// so the host still gets an answer.
TEST_F(Replies, QueryListRequests) {
    struct Case {
        const char* name;
        Bytes request;          // byte 5 and the codes after it
        std::vector<int> codes; // reply fields, in order
    };
    // The fields of kDefaultSet in their order. Adding a reply field changes this list,
    // kDefaultSet and the fixed sizes and offsets that go with it.
    const std::vector<int> all = {0x81, 0x84, 0x86, 0x87, 0x88, 0xA6, 0x80};
    const Case cases[] = {
        {"list: Color and Summary", {0x00, 0x86, 0x80}, {0x86, 0x80}},
        {"list: Summary asked first comes last", {0x00, 0x80, 0x86}, {0x86, 0x80}},
        {"list: unsupported only", {0x00, 0x99}, {0xFF}},
        {"list: empty", {0x00}, {0xFF}},
        {"list: repeated codes once", {0x00, 0x86, 0x86, 0x81, 0x80, 0x80},
         {0x86, 0x81, 0x80}},
        {"list: in the order asked", {0x00, 0xA6, 0x84}, {0xA6, 0x84}},
        {"equivalent and list", {0x40, 0x86}, all},
        {"equivalent and list, low bits ignored", {0x7F, 0x99}, all},
        {"all", {0x80, 0x86}, all},
        {"both bits: nothing, so Null", {0xC0, 0x86}, {0xFF}},
        {"no request byte", {}, {0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::sent.clear();
        ReadPartition(Cat({{0x03}, c.request}));
        EXPECT_EQ(ReplyCodes(OnlyRecord()), c.codes);
    }
}

// Read Partition types other than Query (0x02) and Query List (0x03) are answered with IAC EOR
// alone, without even an AID, so a waiting host still sees a record end.
TEST_F(Replies, OtherReadTypesSendAnEmptyRecord) {
    for (uint8_t type : {0x00, 0x01, 0x6E, 0xF2, 0xF6}) {
        fake::sent.clear();
        ReadPartition({type});
        EXPECT_EQ(fake::sent, "\xFF\xEF") << int(type);
    }
    // A field that ends before its type byte.
    fake::sent.clear();
    // The length of 4 covers the header and the partition byte, so reading a type here would go
    // beyond the field.
    Feed({0xF3, 0x00, 0x04, 0x01, 0xFF});
    EXPECT_EQ(fake::sent, "\xFF\xEF");
}

// As long as queryReplied is set, Read Modified sends the query reply once more instead of the
// buffer.
TEST_F(Replies, ReadModifiedRepeatsTheQueryReply) {
    ReadPartition({0x03, 0x00, 0x87});
    const Bytes first = OnlyRecord();
    EXPECT_EQ(ReplyCodes(first), std::vector<int>{0x87});

    // 0x06 and 0xF6 are two codes for the same command.
    for (uint8_t rm : {0x06, 0xF6}) {
        fake::sent.clear();
        Feed({rm, 0x00});
        EXPECT_EQ(OnlyRecord(), first);
    }
    // Read Modified All answers with a read reply but keeps the flag.
    fake::sent.clear();
    Feed({0x6E, 0x00});
    // AID and cursor address alone, because nothing has been written to the buffer.
    EXPECT_EQ(OnlyRecord().size(), 3u);
    EXPECT_EQ(s->queryReplied, 1);
    fake::sent.clear();
    Feed({0xF6, 0x00});
    EXPECT_EQ(OnlyRecord(), first);

    // Each of these ends the repetition.
    const Bytes clearers[] = {
        {0xF1, 0x00}, {0xF5, 0x00}, {0x7E, 0x00}, {0x6F, 0x00}, {0xF2, 0x00},
        {0xF3, 0x00, 0x05, 0x77, 0x00, 0x00},
    };
    // The flag is set afresh for each command, since the one before has cleared it. Read Buffer
    // sends a record of its own, so fake::sent is emptied before the closing Read Modified. The
    // last entry shows that a structured field other than Read Partition ends the repetition too.
    for (const Bytes& c : clearers) {
        SCOPED_TRACE(int(c[0]));
        ReadPartition({0x02});
        Feed(c);
        EXPECT_EQ(s->queryReplied, 0);
        fake::sent.clear();
        Feed({0xF6, 0x00});
        EXPECT_NE(OnlyRecord()[0], 0x88);
    }
}

// The caller's field is wiped and freed before the repeat, so a session that had kept the pointer
// would give a different answer.
TEST_F(Replies, SavedQueryIsAnOwnedCopy) {
    auto* field = static_cast<uint8_t*>(std::malloc(7));
    const uint8_t bytes[7] = {0x00, 0x07, 0x01, 0xFF, 0x03, 0x00, 0x86};
    std::memcpy(field, bytes, 7);
    lx::BuildQueryReply(s, field, 7);
    const Bytes first = OnlyRecord();
    std::memset(field, 0, 7);
    std::free(field);
    ASSERT_NE(s->savedQuery, nullptr);
    EXPECT_EQ(s->savedQueryLength, 7);
    EXPECT_EQ(Bytes(s->savedQuery, s->savedQuery + 7), Bytes(bytes, bytes + 7));
    fake::sent.clear();
    // A null field with length 0 asks for the saved query to be answered again.
    lx::BuildQueryReply(s, nullptr, 0);
    EXPECT_EQ(OnlyRecord(), first);

    // The next Read Partition replaces it.
    fake::sent.clear();
    ReadPartition({0x03, 0x00, 0x88});
    // The new field is also 7 bytes long, so the length alone proves nothing; the code in the last
    // byte does.
    EXPECT_EQ(s->savedQueryLength, 7);
    EXPECT_EQ(s->savedQuery[6], 0x88);
    fake::sent.clear();
    Feed({0x06, 0x00});
    EXPECT_EQ(ReplyCodes(OnlyRecord()), std::vector<int>{0x88});

    lx::FreeSavedQuery(s);
    EXPECT_EQ(s->savedQuery, nullptr);
    EXPECT_EQ(s->savedQueryLength, 0);
    lx::FreeSavedQuery(s);   // twice is harmless
}

// The query must not end the work on the record: the fields before and after it still take effect,
// yet just one reply is sent. "AB" is written from cell 0, so cell 1 holds the B.
TEST_F(Replies, QueryInsideARecordWithOtherFields) {
    // Outbound 3270DS, Read Partition, Set Reply Mode in one record.
    Feed(Cat({{0xF3, 0x00, 0x08, 0x40, 0x00, 0xF5, 0x00}, Ebcdic("AB"),
              {0x00, 0x05, 0x01, 0xFF, 0x02}, {0x00, 0x05, 0x09, 0x00, 0x01}}));
    EXPECT_EQ(ReplyCodes(OnlyRecord()).size(), 7u);
    EXPECT_EQ(s->replyMode, 1);
    EXPECT_EQ(s->PrinterBuffer[lx::kCharPlane][1], 0xC2);
}

// ---- read replies ------------------------------------------------------

TEST_F(Replies, ReadBufferStartsAtTheLastSba) {
    // The closing Set Buffer Address (0x11) with nothing behind it is what moves the start of the
    // read to cell 100.
    Feed(Cat({{0xF5, 0x40}, Ebcdic("XY"), {0x11}, Addr(100), Ebcdic("AB"),
              {0x11}, Addr(100)}));
    EXPECT_EQ(s->lastOrderWasSba, 1);
    Feed({0xF2, 0x00});
    Bytes r = OnlyRecord();
    // AID, two cursor bytes and one byte for each of the 24 * 80 = 1920 cells.
    ASSERT_EQ(r.size(), 3u + 1920u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 5), Cat({{0x60}, Addr(0), {0xC1, 0xC2}}));
    EXPECT_EQ(r[5], 0x00);                       // nulls are sent by RB
    // Reply byte 3 + n holds cell (100 + n) mod 1920. Byte 5 is the empty cell 102, and n = 1820
    // comes back to cell 0 with the X.
    EXPECT_EQ(r[3 + 1820], 0xE7);                // wrapped round to 0
    EXPECT_EQ(r[3 + 1821], 0xE8);
    EXPECT_EQ(s->queryReplied, 0);

    // Without a closing SBA it starts at 0.
    fake::sent.clear();
    // The letter after the address makes data the last thing written, so the read starts at cell 0
    // again and the C of cell 100 stands at 3 + 100.
    Feed(Cat({{0xF1, 0x00, 0x11}, Addr(100), Ebcdic("C")}));
    Feed({0x02, 0x00});
    r = OnlyRecord();
    EXPECT_EQ(r[3], 0xE7);
    EXPECT_EQ(r[103], 0xC3);
}

TEST_F(Replies, ReadModifiedOfOneModifiedField) {
    // A protected unmodified field at 0, the modified field at 10 holding
    // two letters and nulls, an unmodified one at 20.
    Feed(Cat({{0xF5, 0x40, 0x1D, 0x20}, Ebcdic("PP"), {0x11}, Addr(10),
              {0x1D, 0x01}, Ebcdic("AB"), {0x11}, Addr(20), {0x1D, 0x00},
              Ebcdic("ZZ"), {0x11}, Addr(33), {0x13}}));
    // Read Modified and Read Modified All, two codes each, answer alike here. The address sent is
    // 11, the cell behind the attribute at 10; the nulls after "AB" are left out, and the cursor
    // is the 33 set by Insert Cursor (0x13).
    for (uint8_t code : {0x06, 0xF6, 0x0E, 0x6E}) {
        fake::sent.clear();
        Feed({code, 0x00});
        EXPECT_EQ(OnlyRecord(), Cat({{0x60}, Addr(33), {0x11}, Addr(11), Ebcdic("AB")}))
            << int(code);
    }
}

// The scan begins at the first field attribute, not at cell 0. With attributes at 5 and 1910, the
// second field runs over the end of the buffer, so the E in cell 2 follows the D of cell 1911. A
// modified field without text still sends its address, and an unformatted buffer sends characters
// without addresses.
TEST_F(Replies, ReadModifiedForms) {
    struct Case {
        const char* name;
        Bytes write;
        Bytes reply;   // after AID and cursor
    };
    const Case cases[] = {
        {"no modified field", Cat({{0xF5, 0x40, 0x1D, 0x00}, Ebcdic("AB")}), {}},
        {"unformatted: every non-null cell",
         Cat({{0xF5, 0x40}, Ebcdic("A"), {0x11}, Addr(500), Ebcdic("B"), {0x08, 0xAD}}),
         {0xC1, 0xC2, 0x08, 0xAD}},
        {"two modified fields from the first, wrapping",
         Cat({{0xF5, 0x40, 0x11}, Addr(5), {0x1D, 0x01}, Ebcdic("C"), {0x11},
              Addr(1910), {0x1D, 0x01}, Ebcdic("D"), {0x11}, Addr(2), Ebcdic("E")}),
         Cat({{0x11}, Addr(6), Ebcdic("C"), {0x11}, Addr(1911), Ebcdic("DE")})},
        {"modified field in the last cell",
         Cat({{0xF5, 0x40, 0x11}, Addr(1919), {0x1D, 0x01}, Ebcdic("F")}),
         Cat({{0x11}, Addr(0), Ebcdic("F")})},
        {"adjacent modified attributes",
         Cat({{0xF5, 0x40, 0x1D, 0x01, 0x1D, 0x01}, Ebcdic("G")}),
         Cat({{0x11}, Addr(1), {0x11}, Addr(2), Ebcdic("G")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each write opens with Erase/Write, which removes what the case before left in the
        // buffer.
        Feed(c.write);
        fake::sent.clear();
        Feed({0xF6, 0x00});
        EXPECT_EQ(OnlyRecord(), Cat({{0x60}, Addr(0), c.reply}));
    }
}

// The AID is 0x00 in a new session and 0x60 after an Erase/Write whose control byte is 0x40. An
// AID passed by the caller goes out as given and is kept in lastAid.
TEST_F(Replies, AidOfTheReply) {
    Feed({0xF2, 0x00});
    EXPECT_EQ(OnlyRecord()[0], 0x00);   // no Erase/Write with reset yet
    Feed({0xF5, 0x40});
    fake::sent.clear();
    Feed({0xF2, 0x00});
    EXPECT_EQ(OnlyRecord()[0], 0x60);
    fake::sent.clear();
    lx::Send3270ReadReply(s, 1, 0x7D);
    EXPECT_EQ(OnlyRecord()[0], 0x7D);
    EXPECT_EQ(s->lastAid, 0x7D);
}

// Field mode sends the plain attribute and drops the rest. The extended forms send a pair count,
// then the pairs in fixed order: attribute, highlighting, colour, even where colour was written
// first. The attribute value returns in its printable form, here with 0x40 added: 0x21 as 0x61.
TEST_F(Replies, ReadBufferFieldAttributesByReplyMode) {
    struct Case {
        const char* name;
        uint8_t mode;
        Bytes sfe;     // the field as written
        Bytes reply;   // the field attribute cell in the reply
    };
    const Case cases[] = {
        {"field mode", 0, {0x02, 0xC0, 0x21, 0x41, 0xF2}, {0x1D, 0x61}},
        {"extended, attribute only", 1, {0x01, 0xC0, 0x2D}, {0x29, 0x01, 0xC0, 0x6D}},
        {"extended, highlight", 1, {0x02, 0xC0, 0x00, 0x41, 0xF1},
         {0x29, 0x02, 0xC0, 0x40, 0x41, 0xF1}},
        {"extended, colour", 1, {0x02, 0x42, 0xF6, 0xC0, 0x20},
         {0x29, 0x02, 0xC0, 0x60, 0x42, 0xF6}},
        {"character mode, all three", 2, {0x03, 0x41, 0xF4, 0x42, 0xF7, 0xC0, 0x3D},
         {0x29, 0x03, 0xC0, 0x7D, 0x41, 0xF4, 0x42, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(Cat({{0xF5, 0x00, 0x29}, c.sfe}));
        s->replyMode = c.mode;
        fake::sent.clear();
        Feed({0xF2, 0x00});
        Bytes r = OnlyRecord();
        EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 3 + c.reply.size()), c.reply);
        // The attribute takes one of the 1920 cells; the other 1919 are nulls of one byte each.
        EXPECT_EQ(r.size(), 3 + c.reply.size() + 1919);
    }
}

// Only type 0x42 is asked for, so the highlighting written with it must not appear. An SA order is
// sent where the colour changes, not for each cell; the nulls at the end share the default colour
// of the C and need none.
TEST_F(Replies, CharacterReplyModeListingOnlyColour) {
    Feed(Cat({{0xF5, 0x00, 0x28, 0x42, 0xF2, 0x28, 0x41, 0xF1}, Ebcdic("AA"),
              {0x28, 0x42, 0xF4}, Ebcdic("BB"), {0x28, 0x42, 0x00}, Ebcdic("C"),
              {0x08, 0xAD}}));
    Feed({0xF3, 0x00, 0x06, 0x09, 0x00, 0x02, 0x42});
    fake::sent.clear();
    Feed({0xF2, 0x00});
    Bytes r = OnlyRecord();
    const Bytes want = {0x28, 0x42, 0xF2, 0xC1, 0xC1, 0x28, 0x42, 0xF4, 0xC2,
                        0xC2, 0x28, 0x42, 0x00, 0xC3, 0x08, 0xAD, 0x00, 0x00};
    EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 3 + want.size()), want);
    EXPECT_EQ(r.size(), 3u + 9u + 1u + 1920u);   // three SAs, a GE, the cells
}

// Orders leave as 0x41, 0x42, 0x46 whatever the order of the request. The unknown 0x99 is passed
// over, and 0x43 adds nothing since no cell has it set. The first empty cell brings highlighting
// and colour back to 0.
TEST_F(Replies, CharacterReplyModeTypesInFixedOrder) {
    Feed({0xF5, 0x00, 0x28, 0x46, 0xF1, 0x28, 0x41, 0xF2, 0x28, 0x42, 0xF3,
          0xC1, 0x28, 0x46, 0x00, 0xC2});
    // Types asked in another order, and one unknown type.
    Feed({0xF3, 0x00, 0x0A, 0x09, 0x00, 0x02, 0x46, 0x99, 0x43, 0x42, 0x41});
    fake::sent.clear();
    Feed({0xF2, 0x00});
    Bytes r = OnlyRecord();
    const Bytes want = {0x28, 0x41, 0xF2, 0x28, 0x42, 0xF3, 0x28, 0x46, 0xF1,
                        0xC1, 0x28, 0x46, 0x00, 0xC2, 0x28, 0x41, 0x00, 0x28,
                        0x42, 0x00, 0x00};
    EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 3 + want.size()), want);
}

TEST_F(Replies, IacInTheReplyIsDoubled) {
    // Repeat to Address (0x3C) fills cells 0 to 2 with 0xFF, the value that opens a telnet command
    // and so has to be sent twice.
    Feed(Cat({{0xF5, 0x00, 0x3C}, Addr(3), {0xFF}}));
    EXPECT_EQ(s->PrinterBuffer[lx::kCharPlane][2], 0xFF);
    fake::sent.clear();
    Feed({0xF6, 0x00});
    // The length is given because the text starts with a NUL, which would otherwise end it. Three
    // doubled bytes come before the closing IAC EOR.
    EXPECT_EQ(fake::sent, std::string("\x00\x40\x40\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xEF", 11));
    EXPECT_EQ(OnlyRecord(), Cat({{0x00}, Addr(0), {0xFF, 0xFF, 0xFF}}));
}

TEST_F(Replies, LargestReadBufferFitsTheReplyBuffer) {
    // 27 x 132, every cell differing from the one before in highlighting,
    // colour and transparency, written through GE, character mode with
    // every type asked.
    s->alternateRows = 27;
    s->alternateColumns = 132;
    // Erase/Write Alternate switches to the alternate size, so it has to come before the planes
    // are filled by cell number.
    Feed({0x7E, 0x00});
    ASSERT_EQ(s->cells, 3564);
    for (int a = 0; a < s->cells; ++a) {
        s->PrinterBuffer[lx::kCharPlane][a] = 0xC1;
        s->PrinterBuffer[lx::kCharAttrPlane][a] = (a & 1) ? 0xC2 : 0x84;
        s->PrinterBuffer[lx::kCharExtPlane][a] = (a & 1) ? 0x11 : 0x21;
    }
    s->replyMode = 2;
    // 0x41 is listed twice but is sent once for each cell.
    const uint8_t types[5] = {0x41, 0x42, 0x43, 0x46, 0x41};
    std::memcpy(s->replyAttributeTypes, types, 5);
    fake::sent.clear();
    Feed({0xF2, 0x00});
    Bytes r = OnlyRecord();
    // Each cell costs three SA orders of 3 bytes and a GE pair: 11 bytes, or 39207 for the whole
    // record.
    EXPECT_EQ(r.size(), 3u + 3564u * 11u);
    EXPECT_EQ(Bytes(r.begin() + 3, r.begin() + 14),
              Bytes({0x28, 0x41, 0xF2, 0x28, 0x42, 0xF1, 0x28, 0x46, 0xF1, 0x08, 0xC1}));

    // Fields with three pairs in every other cell; the characters between
    // them all look alike, so only the first takes SA orders.
    for (int a = 0; a < s->cells; a += 2) {
        s->PrinterBuffer[lx::kFieldAttrPlane][a] = 0xA1;
        s->PrinterBuffer[lx::kCharPlane][a] = 0;
    }
    fake::sent.clear();
    Feed({0xF2, 0x00});
    r = OnlyRecord();
    // 1782 field cells take 8 bytes each: order, count and three pairs. The first character takes
    // 11 and the other 1781 just their GE pair, 17832 bytes in all.
    EXPECT_EQ(r.size(), 3u + 1782u * 8u + 11u + 1781u * 2u);
}

}  // namespace
