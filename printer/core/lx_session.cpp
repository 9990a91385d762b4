/*
 * Owns the single session record and the program-wide values, and returns them to known states.
 * SetSessionDefaults zeroes the session and profile before filling in the values that are not
 * zero, using CopyField for the texts. ResetDecoderState is narrower: it clears what decoding
 * leaves behind and leaves the session and profile alone.
 */
#include "lx_session.h"

#include <cstring>

#include "lx_platform.h"
#include "profile_text.h"
#include "scs.h"

namespace lx {

namespace {
PrinterSession theSession;
}

ProfileSettings profile;
bool traceOn = false;
bool dumpOn = false;
bool holdMode = false;
int32_t activeLuType = 0;
bool cancelJob = false;
int32_t statusTextId = 63;
uint8_t* decodedText = nullptr;
uint8_t* xlatTable = nullptr;
PrintJob* currentJob = nullptr;

int32_t lu3LineLength = 132;
int32_t lu3Formatted = 1;
int32_t decodeError = 0, decodeErrorCode = 0;
int32_t scsDecodeError = 0, scsDecodeErrorCode = 0;
int32_t printColumn = 0;
int32_t printLine = 0;

// The index is ignored: each call gives the same record, never null.
PrinterSession* GetPrinterSession(int) { return &theSession; }

void ResetDecoderState() {
    printColumn = printLine = 0;
    // Goes back to 132 whatever profile.columnsPerLine holds.
    lu3LineLength = 132;
    lu3Formatted = 1;
    decodeError = decodeErrorCode = 0;
    scsDecodeError = scsDecodeErrorCode = 0;
    jobFailed = false;
    ResetScsState();
}

void CopyField(char* field, size_t fieldSize, const char* text) {
    if (fieldSize == 0) return;
    size_t n = 0;
    // Null text gives an empty field. A 4-byte field given "Ready" keeps "Rea" and the NUL.
    if (text) {
        while (n + 1 < fieldSize && text[n] != '\0') ++n;
        std::memmove(field, text, n);
    }
    field[n] = '\0';
}

void SetSessionDefaults(const char* printFileStart, const char* language) {
    PrinterSession& s = theSession;
    // Zeroing also drops savedQuery, so a held copy must be freed before this.
    std::memset(&s, 0, sizeof s);
    s.rows = 24;
    s.columns = 80;
    s.cells = 1920;
    s.alternateRows = 24;
    s.alternateColumns = 80;
    s.tcpPort = 23;
    s.connectTimeout = 30;
    statusTextId = 63;

    ProfileSettings& p = profile;
    std::memset(&p, 0, sizeof p);
    CopyField(p.language, language ? language : "USEnglish");
    p.linesPerPage = 66;
    p.columnsPerLine = 132;
    p.destination = 0;
    p.units = 0;
    p.pageLayoutMode = 502;
    CopyField(p.printFilename, printFileStart ? printFileStart : "");
    p.minimizeOnConnect = 1;
    p.leftMargin = p.rightMargin = p.topMargin = p.bottomMargin = 0.25;
    p.lu1SuppressInitialFF = 1;
    p.lu1HonorFormat = 309;
    p.lu3SuppressInitialFF = 1;
    p.lu3PrintEmptyLines = 1;
    p.orientation = 513;
    p.logfont = kDefaultLogfont;
    // Must follow the setting of columnsPerLine above.
    lu3LineLength = p.columnsPerLine;
}

}  // namespace lx
