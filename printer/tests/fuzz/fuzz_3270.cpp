// libFuzzer target of the 3270 data stream decoder, its replies and the
// LU3 formatter: several records in a row against one session, with a
// random alternate screen model, reply mode and LU3 options.
//
// Input: 8 setup bytes, then records, each a 2-byte big-endian length
// (taken modulo what is left) followed by its bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ds3270.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"

namespace {

struct ScreenModel {
    int rows, columns;
};
const ScreenModel kModels[4] = {{24, 80}, {32, 80}, {43, 80}, {27, 132}};
const int kColumnsPerLine[4] = {132, 80, 1, 255};

uint8_t textBuffer[lx::kDecodedTextSize];
uint8_t table[512];

// Traps in every build, unlike assert, which NDEBUG removes.
void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Puts the session, Telnet block, job, table and decoder back to a start state before the setup
// bytes are applied, so that an input gives the same result whatever ran before it. The defaults
// must come first, or they could undo the options set below.
void StartInput(const uint8_t* setup) {
    lx::PrinterSession* s = lx::GetPrinterSession(0);
    lx::FreeSavedQuery(s);
    lx::SetSessionDefaults("PRINT", "USEnglish");
    lx::TelnetBlock* b = lx::GetTelnetBlock(0);
    lx::ResetTelnetBlock(b);
    lx::EndPrintJob();
    // 37 is odd, so each half of the table holds every byte value once, until entry 256 is changed
    // from 11 to 0.
    for (int i = 0; i < 512; ++i) table[i] = static_cast<uint8_t>(i * 37 + 11);
    table[256] = 0;
    lx::decodedText = textBuffer;
    lx::xlatTable = table;
    lx::ResetDecoderState();

    const ScreenModel& m = kModels[setup[0] & 3];
    s->alternateRows = m.rows;
    s->alternateColumns = m.columns;
    lx::traceOn = (setup[0] & 0x04) != 0;
    s->sscpLuMode = (setup[0] & 0x08) != 0;
    s->tn3270Mode = (setup[0] & 0x10) != 0;
    // Cancels only when all three top bits are set, one setup value in eight, so most inputs are
    // not run as cancelled jobs.
    lx::cancelJob = (setup[0] & 0xE0) == 0xE0;

    lx::ProfileSettings& p = lx::profile;
    p.lu3DoubleSpaced = setup[1] & 0x01;
    p.lu3UpperCase = (setup[1] >> 1) & 1;
    p.lu3ResetPositionOnFF = (setup[1] >> 2) & 1;
    p.lu3AlwaysHonorFF = (setup[1] >> 3) & 1;
    p.lu3PrintEmptyLines = (setup[1] >> 4) & 1;
    p.lu1HonorFormat = (setup[1] & 0x20) ? 310 : 309;
    p.columnsPerLine = kColumnsPerLine[(setup[1] >> 6) & 3];

    s->replyMode = static_cast<uint8_t>(setup[2] % 3);
    std::memcpy(s->replyAttributeTypes, setup + 3, 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kSetup = 8;
    if (size < kSetup) return 0;
    StartInput(data);
    lx::PrinterSession* s = lx::GetPrinterSession(0);

    size_t at = kSetup;
    while (at + 2 <= size) {
        size_t left = size - at - 2;
        // Taking the length modulo left + 1 keeps each record inside the input: with 10 bytes
        // left, a length field of 291 gives 291 % 11 = 5. With nothing left the result is 0, an
        // empty record.
        size_t length = ((static_cast<size_t>(data[at]) << 8) | data[at + 1]) % (left + 1);
        at += 2;
        // Cleared for each record, so that the check on the error code below concerns this record
        // alone. The rest of the session state carries over on purpose.
        lx::decodeError = lx::decodeErrorCode = 0;
        lx::Process3270Stream(s, data + at, static_cast<int>(length));
        at += length;

        // These must hold after any record, even a malformed one: the screen size fits the cell
        // limit and agrees with rows times columns, and both addresses point at a cell of the
        // current screen.
        Check(s->cells >= 1 && s->cells <= lx::kMaxCells);
        Check(s->cells == s->rows * s->columns);
        Check(s->bufferAddress >= 0 && s->bufferAddress < s->cells);
        Check(s->cursorAddress >= 0 && s->cursorAddress < s->cells);
        Check(lx::decodeError == 0 ||
              lx::decodeErrorCode == 0 || lx::decodeErrorCode == 2);
    }
    return 0;
}
