// The LU3 print formatter: the character plane of the print buffer turned
// into print lines, formatted (fixed line length) or unformatted (the
// buffer's own FF, NL, CR and EM).
#include <cstring>

#include "ds3270.h"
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
constexpr int kPrintingStatus = 64;
constexpr int kKeepPositionFormat = 310;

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
    for (int a = 0; a < s->cells; ++a) {
        o->lineStart = o->length;   // no line is ever taken back here
        MakeRoom(o);
        uint8_t c = chars[a];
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
        bool wasNul;
        Put(o, Translate(c, &wasNul));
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
    // A line carried over from earlier output is never taken back.
    bool lineEmpty = printColumn == 0;
    for (int a = 0; a < end; ++a) {
        MakeRoom(o);
        uint8_t c = chars[a];
        if (c == kFormFeed) {
            bool emitted;
            bool done = FormFeed(o, &emitted);
            if (emitted) lineEmpty = true;
            if (done) continue;
            c = kEbcdicBlank;
        } else if (c != 0 && c < kEbcdicBlank) {
            c = kEbcdicBlank;
        }
        bool wasNul;
        Put(o, Translate(c, &wasNul));
        ++printColumn;
        if (!wasNul) lineEmpty = false;
        if (printColumn >= lineLength) {
            if (lineEmpty && !profile.lu3PrintEmptyLines) {
                o->length = o->lineStart;
                printColumn = 0;
            } else {
                NewLine(o);
            }
            o->lineStart = o->length;
            lineEmpty = true;
        }
    }
}

}  // namespace

int FormatLu3Print(PrinterSession* session) {
    if (cancelJob) return 1;
    activeLuType = 3;
    ShowStatus(kPrintingStatus);
    if (currentJob == nullptr) currentJob = StartPrintJob(3);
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
    return 0;
}

}  // namespace lx
