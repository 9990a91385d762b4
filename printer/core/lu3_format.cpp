// The LU3 print formatter: the character plane of the print buffer turned
// into print lines, formatted (fixed line length) or unformatted (the
// buffer's own FF, NL, CR and EM).
#include <cstring>

#include "lx_ids.h"
#include "ds3270.h"
#include "ds3270_internal.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "trace.h"

namespace lx {

namespace {

constexpr uint8_t kFormFeed = 0x0C;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kNewLine = 0x15;
constexpr uint8_t kEndOfMedium = 0x19;
constexpr uint8_t kEbcdicBlank = 0x40;
constexpr int kKeepPositionFormat = 310;
// Display bits of a field attribute that mean non-display, non-print.
constexpr uint8_t kDisplayBits = 0x0C;

bool IsHiddenField(uint8_t fieldAttribute) {
    return (fieldAttribute & kDisplayBits) == kDisplayBits;
}

// Whether the cells in front of the buffer's first field attribute are
// hidden: they belong to the buffer's last field, which wraps round.
bool HiddenAtStart(const PrinterSession* s) {
    const uint8_t* fa = s->PrinterBuffer[kFieldAttrPlane];
    for (int a = s->cells - 1; a >= 0; --a)
        if (fa[a] & kFieldAttributeMark) return IsHiddenField(fa[a]);
    return false;
}

// The most one cell can add to the text: a form feed, a line end, the
// character and a line end, each line end double spaced.
constexpr int kRoomPerCell = 1 + 4 + 1 + 4;

// The text being built in DecodedTextBuffer.
struct Lu3Output {
    uint8_t* text;
    int length;
    int lineStart;   // where the line under way begins
};

void Put(Lu3Output* o, uint8_t byte) { o->text[o->length++] = byte; }

int NewLine(Lu3Output* o) {
    int n = 0;
    const int ends = profile.lu3DoubleSpaced ? 2 : 1;
    for (int k = 0; k < ends; ++k) {
        Put(o, '\r');
        Put(o, '\n');
        n += 2;
        ++printLine;
    }
    printColumn = 0;
    return n;
}

int CarriageReturn(Lu3Output* o) {
    Put(o, '\r');
    printColumn = 0;
    return 1;
}

// Keep room for one more cell: what is finished goes into the job, the
// line under way (which may still be dropped) moves to the front.
void MakeRoom(Lu3Output* o) {
    if (o->length + kRoomPerCell <= kDecodedTextSize) return;
    int finished = o->lineStart > 0 ? o->lineStart : o->length;
    WritePrintJob(currentJob, o->text, finished);
    std::memmove(o->text, o->text + finished,
                 static_cast<size_t>(o->length - finished));
    o->length -= finished;
    o->lineStart = 0;
}

// Host code to print byte; *wasNul tells that the table gave 0.
uint8_t Translate(uint8_t c, bool* wasNul) {
    uint8_t t = xlatTable[256 + c];
    if (profile.lu3UpperCase && t >= 'a' && t <= 'z')
        t = static_cast<uint8_t>(t - 'a' + 'A');
    *wasNul = t == 0;
    return t == 0 ? static_cast<uint8_t>(' ') : t;
}

// What each host code prints as, and whether the table gave 0 for it
// (it prints as a blank, and leaves a line empty).
struct PrintCodes {
    uint8_t out[256];
    bool nul[256];
    // The same inside a non-display field: its text as blanks.
    uint8_t hiddenOut[256];
    bool hiddenNul[256];
};

void MakePrintCodes(PrintCodes* codes) {
    for (int c = 0; c < 256; ++c) {
        bool wasNul;
        codes->out[c] = Translate(static_cast<uint8_t>(c), &wasNul);
        codes->nul[c] = wasNul;
    }
    for (int c = 0; c < 256; ++c) {
        const int shown = c >= kEbcdicBlank ? kEbcdicBlank : c;
        codes->hiddenOut[c] = codes->out[shown];
        codes->hiddenNul[c] = codes->nul[shown];
    }
}

// The print codes of the table's print half and the upper-case setting in
// force, made again only when one of them differs from the last record's.
const PrintCodes& CurrentPrintCodes() {
    static PrintCodes codes;
    static uint8_t madeFrom[256];
    static int madeUpperCase = -1;
    const int upperCase = profile.lu3UpperCase != 0;
    if (upperCase != madeUpperCase ||
        std::memcmp(madeFrom, xlatTable + 256, sizeof madeFrom) != 0) {
        std::memcpy(madeFrom, xlatTable + 256, sizeof madeFrom);
        madeUpperCase = upperCase;
        MakePrintCodes(&codes);
    }
    return codes;
}

// A mark on each of the eight cells that is a field attribute or a
// control (0x01 to 0x3F): the cells that end a run of plain text.  c and
// f are the eight characters and field attributes.
uint64_t MarkNotPlain(uint64_t c, uint64_t f) {
    return (MarkNonZero(c) & ~MarkFromBlank(c)) | (f & kByteHighBits);
}

bool IsPlain(const uint8_t* chars, const uint8_t* fa, int a) {
    return (chars[a] >= kEbcdicBlank || chars[a] == 0) &&
           !(fa[a] & kFieldAttributeMark);
}

// The print codes of the eight characters from c at text.
void PutEight(uint8_t* text, const uint8_t* printed, const uint8_t* c) {
    text[0] = printed[c[0]];
    text[1] = printed[c[1]];
    text[2] = printed[c[2]];
    text[3] = printed[c[3]];
    text[4] = printed[c[4]];
    text[5] = printed[c[5]];
    text[6] = printed[c[6]];
    text[7] = printed[c[7]];
}

// Where the plain cells from a on end, at stop at most.
int PlainEnd(const uint8_t* chars, const uint8_t* fa, int a, int stop) {
    int b = a;
    for (; stop - b >= 8; b += 8) {
        const uint64_t marks =
            MarkNotPlain(LoadEight(chars + b), LoadEight(fa + b));
        if (marks != 0) return b + FirstMarkedByte(marks);
    }
    if (b < stop && stop - a >= 8) {
        // The last few: the eight up to stop, of which those before b are
        // known to be plain.
        const uint64_t marks =
            MarkNotPlain(LoadEight(chars + stop - 8), LoadEight(fa + stop - 8));
        return marks != 0 ? stop - 8 + FirstMarkedByte(marks) : stop;
    }
    while (b < stop && IsPlain(chars, fa, b)) ++b;
    return b;
}

// Put out the plain cells from a on, up to stop at most, by table; returns
// where they end.  *shown is set when one of them does not print as NUL
// (and left set when it was).
int PlainRun(const uint8_t* chars, const uint8_t* fa, int a, int stop,
             const uint8_t* printed, const bool* empty, uint8_t* text,
             bool* shown) {
    const int b = PlainEnd(chars, fa, a, stop);
    const uint8_t* c = chars + a;
    const int n = b - a;
    int k = 0;
    for (; n - k >= 8; k += 8) PutEight(text + k, printed, c + k);
    if (k < n && n >= 8)
        PutEight(text + n - 8, printed, c + n - 8);   // the last eight again
    else
        for (; k < n; ++k) text[k] = printed[c[k]];
    if (!*shown)
        for (k = 0; k < n; ++k)
            if (!empty[c[k]]) {
                *shown = true;
                break;
            }
    return b;
}

// A form feed cell: *emitted tells whether the FF was put out; returns
// true when the cell is done, false when it is to print as a blank.
bool FormFeed(Lu3Output* o, bool* emitted) {
    *emitted = printColumn == 0 || profile.lu3AlwaysHonorFF;
    if (*emitted) {
        Put(o, '\f');
        o->lineStart = o->length;
        printColumn = 0;
        printLine = 0;
    }
    return profile.lu3ResetPositionOnFF != 0;
}

void Unformatted(PrinterSession* s, Lu3Output* o, int lineLength) {
    if (traceOn) tprintf("Unformatted output follows:\r\n");
    const uint8_t* chars = s->PrinterBuffer[kCharPlane];
    const uint8_t* fa = s->PrinterBuffer[kFieldAttrPlane];
    const PrintCodes& codes = CurrentPrintCodes();
    bool hidden = HiddenAtStart(s);
    const int cells = s->cells;
    for (int a = 0; a < cells; ++a) {
        o->lineStart = o->length;   // no line is ever taken back here
        MakeRoom(o);
        // The plain text up to the line's end in one go, as long as no
        // cell of it would need room made first (there is room for this
        // one, and each one after it takes one byte).
        if (printColumn < lineLength && IsPlain(chars, fa, a)) {
            const int room = kDecodedTextSize - kRoomPerCell - o->length + 1;
            int stop = a + (lineLength - printColumn);
            if (stop > cells) stop = cells;
            if (stop - a > room) stop = a + room;
            bool shown = true;          // no line is taken back here
            const int b = PlainRun(chars, fa, a, stop,
                                   hidden ? codes.hiddenOut : codes.out,
                                   codes.nul, o->text + o->length, &shown);
            o->length += b - a;
            printColumn += b - a;
            if (printColumn >= lineLength) NewLine(o);
            a = b - 1;
            continue;
        }
        uint8_t c = chars[a];
        if (fa[a] & kFieldAttributeMark) hidden = IsHiddenField(fa[a]);
        // A non-display field's characters print as blanks.
        if (hidden && c > kEbcdicBlank) c = kEbcdicBlank;
        if (c == kFormFeed) {
            bool emitted;
            if (FormFeed(o, &emitted)) continue;
            c = kEbcdicBlank;
        } else if (c == kCarriageReturn) {
            CarriageReturn(o);
            continue;
        } else if (c == kNewLine) {
            NewLine(o);
            continue;
        } else if (c == kEndOfMedium) {
            break;
        } else if (c != 0 && c < kEbcdicBlank) {
            continue;
        }
        // A position carried in from earlier output may already be past
        // the line length: end that line before the character.
        if (printColumn >= lineLength) NewLine(o);
        Put(o, codes.out[c]);
        ++printColumn;
        if (printColumn >= lineLength) NewLine(o);
    }
}

void Formatted(PrinterSession* s, Lu3Output* o, int lineLength) {
    if (traceOn) tprintf("Formatted output follows:\r\n");
    // Up to where the host's data ended; all of it when that wrapped to 0.
    int end = s->bufferAddress;
    if (end <= 0 || end > s->cells) end = s->cells;
    const uint8_t* chars = s->PrinterBuffer[kCharPlane];
    const uint8_t* fa = s->PrinterBuffer[kFieldAttrPlane];
    const PrintCodes& codes = CurrentPrintCodes();
    const bool printEmpty = profile.lu3PrintEmptyLines != 0;
    bool hidden = HiddenAtStart(s);
    // A line carried over from earlier output is never taken back.
    bool lineEmpty = printColumn == 0;
    // The column and the length are kept here and handed back around the
    // helpers, so that the loop does not reload them after each byte.
    int column = printColumn;
    int length = o->length;
    uint8_t* const text = o->text;
    for (int a = 0; a < end; ++a) {
        if (length + kRoomPerCell > kDecodedTextSize) {
            o->length = length;
            MakeRoom(o);
            length = o->length;
        }
        // The plain text of the line in one go: cells that are neither a
        // field attribute nor a control (NULs print as they are), up to
        // the line's end and the room there is.
        int b = a;
        if (IsPlain(chars, fa, a)) {
            int stop = a + (lineLength - column);
            if (stop > end) stop = end;
            if (stop - a > kDecodedTextSize - kRoomPerCell - length)
                stop = a + (kDecodedTextSize - kRoomPerCell - length);
            bool shown = !lineEmpty;
            b = PlainRun(chars, fa, a, stop,
                         hidden ? codes.hiddenOut : codes.out,
                         hidden ? codes.hiddenNul : codes.nul, text + length,
                         &shown);
            length += b - a;
            if (shown) lineEmpty = false;
            column += b - a;
        }
        if (b > a) {
            a = b - 1;                   // the last cell taken
        } else {
            // One cell that is a field attribute or a control (or plain
            // text where the line or the room ends).
            uint8_t c = chars[a];
            const uint8_t f = fa[a];
            if (f & kFieldAttributeMark) hidden = IsHiddenField(f);
            if (c < kEbcdicBlank) {
                if (c == kFormFeed) {
                    o->length = length;
                    printColumn = column;
                    bool emitted;
                    const bool done = FormFeed(o, &emitted);
                    length = o->length;
                    column = printColumn;
                    if (emitted) lineEmpty = true;
                    if (done) continue;
                }
                if (c != 0) c = kEbcdicBlank;
            } else if (hidden) {
                c = kEbcdicBlank;        // a non-display field's text
            }
            text[length++] = codes.out[c];
            ++column;
            if (!codes.nul[c]) lineEmpty = false;
        }
        if (column >= lineLength) {
            if (lineEmpty && !printEmpty) {
                length = o->lineStart;
                column = 0;
            } else {
                o->length = length;
                printColumn = column;
                NewLine(o);
                length = o->length;
                column = printColumn;
            }
            o->lineStart = length;
            lineEmpty = true;
        }
    }
    o->length = length;
    printColumn = column;
}

}  // namespace

int FormatLu3Print(PrinterSession* session) {
    if (cancelJob) return 1;
    activeLuType = 3;
    ShowStatus(IDS_PRINTING);
    if (HostPrintJob(3) == nullptr) {
        // The job's output failed: the record is answered so.
        decodeError = 1;
        decodeErrorCode = kJobFailedCode;
        return 0;
    }
    const bool keepPosition = profile.lu1HonorFormat == kKeepPositionFormat;
    if (!keepPosition) printColumn = printLine = 0;
    if (decodedText == nullptr || xlatTable == nullptr) return 0;

    Lu3Output o = {decodedText, 0, 0};
    const int lineLength = lu3LineLength > 0 ? lu3LineLength : 1;
    if (lu3Formatted)
        Formatted(session, &o, lineLength);
    else
        Unformatted(session, &o, lineLength);
    // The partial line ends here, unless the position carries over to the
    // next record.
    if (printColumn != 0 && !keepPosition) NewLine(&o);
    WritePrintJob(currentJob, o.text, o.length);
    if (jobFailed) {
        decodeError = 1;
        decodeErrorCode = kJobFailedCode;
    }
    return 0;
}

}  // namespace lx
