// Query replies: the answer to a Read Partition structured field.
#include <cstdlib>
#include <cstring>

#include "ds3270.h"
#include "ds3270_internal.h"
#include "telnet.h"

namespace lx {

// One entry for each six-bit value, so the position carries the meaning and the order must not
// change.
const uint8_t BufferAddressCodes[64] = {
    0x40, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7,
    0xC8, 0xC9, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7,
    0xD8, 0xD9, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7,
    0xE8, 0xE9, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7,
    0xF8, 0xF9, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
};

namespace {

constexpr uint8_t kReadTypeQuery = 0x02;
constexpr uint8_t kReadTypeQueryList = 0x03;
constexpr uint8_t kListAll = 0x80;
constexpr uint8_t kListEquivalentAndList = 0x40;
constexpr uint8_t kListOnly = 0x00;
constexpr uint8_t kSummaryCode = 0x80;

// Not const: PatchAlternateSize writes the session's alternate size into it before each reply.
uint8_t usableArea[] = {
    0x00, 0x2E, 0x81, 0x81, 0x01, 0x00, 0x00, 0x50, 0x00, 0x18, 0x01, 0x00,
    0x01, 0x00, 0x03, 0x00, 0x04, 0x00, 0x09, 0x09, 0x10, 0x07, 0x80, 0x00,
    0x00, 0x00, 0x00, 0x13, 0x02, 0x00, 0x01, 0x00, 0x50, 0x00, 0x18, 0x01,
    0x00, 0x01, 0x00, 0x03, 0x00, 0x04, 0x00, 0x09, 0x09, 0x10,
};
// Zero-based offsets of single bytes in usableArea; they must move with any change to the array's
// layout.
constexpr int kUsableAreaAltWidthLow = 32;
constexpr int kUsableAreaAltHeightLow = 34;

const uint8_t kAlphanumericPartitions[] = {
    0x00, 0x08, 0x81, 0x84, 0x00, 0x0A, 0x00, 0x04,
};
const uint8_t kColor[] = {
    0x00, 0x16, 0x81, 0x86, 0x00, 0x08, 0x00, 0xF4, 0xF1, 0xF1, 0xF2,
    0xF2, 0xF3, 0xF3, 0xF4, 0xF4, 0xF5, 0xF5, 0xF6, 0xF6, 0xF7, 0xF7,
};
const uint8_t kHighlighting[] = {
    0x00, 0x0D, 0x81, 0x87, 0x04, 0x00, 0xF0, 0xF1, 0xF1, 0xF2, 0xF2,
    0xF4, 0xF4,
};
const uint8_t kReplyModes[] = {0x00, 0x07, 0x81, 0x88, 0x00, 0x01, 0x02};

uint8_t implicitPartition[] = {
    0x00, 0x1C, 0x81, 0xA6, 0x00, 0x00, 0x0B, 0x01, 0x00, 0x00, 0x50, 0x00,
    0x18, 0x00, 0x50, 0x00, 0x18, 0x0B, 0x02, 0x00, 0x00, 0x09, 0x00, 0x10,
    0x00, 0x09, 0x00, 0x10,
};
constexpr int kImplicitAltWidthLow = 14;
constexpr int kImplicitAltHeightLow = 16;

const uint8_t kSummary[] = {
    0x00, 0x16, 0x81, 0x80, 0x80, 0x81, 0x84, 0x85, 0x86, 0x87, 0x88,
    0x95, 0x99, 0xA6, 0x96, 0xA8, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB6,
};
const uint8_t kNullReply[] = {0x00, 0x04, 0x81, 0xFF};

// The first four fields describe a reply for good; sent belongs to the reply being built and is
// cleared at the start of each one.
struct QueryReplyRow {
    const uint8_t* bytes;
    int length;
    uint8_t code;
    bool defaultSet;
    bool sent;
};

// Row order is the order in which the default set goes out. Rows point at the arrays, so patched
// sizes show up without touching the table.
QueryReplyRow QueryReplyTable[] = {
    {usableArea, sizeof usableArea, 0x81, true, false},
    {kAlphanumericPartitions, sizeof kAlphanumericPartitions, 0x84, true, false},
    {kColor, sizeof kColor, 0x86, true, false},
    {kHighlighting, sizeof kHighlighting, 0x87, true, false},
    {kReplyModes, sizeof kReplyModes, 0x88, true, false},
    {implicitPartition, sizeof implicitPartition, 0xA6, true, false},
};

// The reply being built in replyBuffer.
struct QueryReply {
    // Counts from the start of replyBuffer, the leading AID byte included, so it is also the next
    // free position.
    int length;
    bool summarySent;
    bool added;
};

// There is no bounds test; the limit comes from sending each row and the summary at most once. The
// longest reply is 1 + 124 bytes of rows + 22 of summary = 147.
void Append(QueryReply* r, const uint8_t* bytes, int length) {
    std::memcpy(replyBuffer + r->length, bytes, static_cast<size_t>(length));
    r->length += length;
    r->added = true;
}

void AppendRow(QueryReply* r, QueryReplyRow* row) {
    Append(r, row->bytes, row->length);
    row->sent = true;
}

void AppendSummary(QueryReply* r) {
    Append(r, kSummary, sizeof kSummary);
    r->summarySent = true;
}

// Rows already sent are passed over, and the summary comes after them.
void AppendDefaultSet(QueryReply* r) {
    for (QueryReplyRow& row : QueryReplyTable)
        if (row.defaultSet && !row.sent) AppendRow(r, &row);
    if (!r->summarySent) AppendSummary(r);
}

// Answers in the order the host listed the codes, except that the summary waits until the end: 80,
// 86, 81 yields 86, 81, 80. Repeated codes are answered once, and codes without a row are skipped.
void AppendList(QueryReply* r, const uint8_t* codes, int count) {
    bool summaryAsked = false;
    for (int i = 0; i < count; ++i) {
        if (codes[i] == kSummaryCode) {
            summaryAsked = true;
            continue;
        }
        for (QueryReplyRow& row : QueryReplyTable) {
            if (row.code == codes[i]) {
                if (!row.sent) AppendRow(r, &row);
                break;
            }
        }
    }
    if (summaryAsked && !r->summarySent) AppendSummary(r);
}

void PatchAlternateSize(const PrinterSession* s) {
    // One byte is kept of each size: 132 columns by 27 rows become 0x84 and 0x1B.
    const uint8_t columns = static_cast<uint8_t>(s->alternateColumns);
    const uint8_t rows = static_cast<uint8_t>(s->alternateRows);
    usableArea[kUsableAreaAltWidthLow] = columns;
    usableArea[kUsableAreaAltHeightLow] = rows;
    implicitPartition[kImplicitAltWidthLow] = columns;
    implicitPartition[kImplicitAltHeightLow] = rows;
}

// Keep an owned copy of the request to answer it again later.
void SaveQuery(PrinterSession* s, const uint8_t* field, int length) {
    // The old copy is freed first, so field must not point into it; BuildQueryReply tests for that
    // before calling. With no length or no memory, the session is left without a saved query.
    FreeSavedQuery(s);
    if (length <= 0) return;
    auto* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
    if (copy == nullptr) return;
    std::memcpy(copy, field, static_cast<size_t>(length));
    s->savedQuery = copy;
    s->savedQueryLength = length;
}

}  // namespace

// Can be called repeatedly: free accepts null, and the pointer and length are cleared together.
void FreeSavedQuery(PrinterSession* session) {
    std::free(session->savedQuery);
    session->savedQuery = nullptr;
    session->savedQueryLength = 0;
}

void BuildQueryReply(PrinterSession* session, const uint8_t* field,
                     int length) {
    PrinterSession* s = session;
    // A null field, or the saved copy itself, means answer the last request again. For a new
    // request the caller's bytes are read below, so the reply does not depend on the copy having
    // succeeded.
    if (field != nullptr && field != s->savedQuery) {
        SaveQuery(s, field, length);
    } else {
        field = s->savedQuery;
        length = field != nullptr ? s->savedQueryLength : 0;
    }
    if (length < 0) length = 0;

    s->queryReplied = 1;
    PatchAlternateSize(s);
    // The marks outlive the call; left set, they would keep these rows out of the next reply.
    for (QueryReplyRow& row : QueryReplyTable) row.sent = false;

    // Length starts at 1 because byte 0 holds the AID.
    QueryReply r = {1, false, false};
    replyBuffer[0] = kAidStructuredField;
    // A request shorter than five bytes reads as type 0, which matches neither query type.
    const uint8_t readType = length > 4 ? field[4] : 0;
    if (readType == kReadTypeQuery) {
        AppendDefaultSet(&r);
    } else if (readType == kReadTypeQueryList) {
        // The top two bits choose the kind of list; without this byte the request counts as list
        // only.
        const uint8_t request = length > 5 ? (field[5] & 0xC0) : kListOnly;
        const uint8_t* codes = field + 6;
        // Codes start at byte 6, so a length of 9 carries three.
        const int count = length > 6 ? length - 6 : 0;
        if (request == kListAll) {
            AppendDefaultSet(&r);
        } else if (request == kListEquivalentAndList) {
            // The default set goes first and marks its rows, so the list can add only what is
            // outside it. As the table stands, every row is in the set and the list adds nothing.
            AppendDefaultSet(&r);
            AppendList(&r, codes, count);
        } else if (request == kListOnly) {
            AppendList(&r, codes, count);
        }
        // A list that matched nothing, or an unknown kind of list, still gets an answer: the null
        // reply.
        if (!r.added) Append(&r, kNullReply, sizeof kNullReply);
    }

    // A read type that asks for nothing is answered with an empty record.
    SendToHost(replyBuffer, r.added ? r.length : 0, s, 0, 1);
}

}  // namespace lx
