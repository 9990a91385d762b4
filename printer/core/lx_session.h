// The printer session record, the profile settings and the program-wide
// values that every part of the printer reads.  Portable: no windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lx {

constexpr int kMaxCells = 3564;          // 27 x 132, the largest screen
constexpr int kPlanes = 5;
constexpr int kDecodedTextSize = 16000;  // DecodedTextBuffer
constexpr int kProfilePathSize = 255;    // 254 characters and the NUL

// Plane numbers of PrinterBuffer (0-based index into planes[]).
enum Plane { kCharPlane = 0, kCharAttrPlane = 1, kFieldAttrPlane = 2,
             kCharExtPlane = 3, kFieldExtPlane = 4 };

struct PrinterSession {
    int32_t sessionIndex;
    void* mainWindow;                 // HWND on the platform side
    int32_t rows, columns, cells;
    int32_t alternateRows, alternateColumns;
    int32_t bufferAddress;
    int32_t cursorAddress;
    int32_t lastFieldAddress;
    int32_t sscpLuMode;
    int32_t tn3270Mode;
    int32_t queryReplied;
    uint8_t* savedQuery;              // owned copy of the last Read Partition SF
    int32_t savedQueryLength;
    uint8_t lastAid;
    uint8_t lastOrderWasSba;
    uint8_t wcc;
    uint8_t replyMode;
    uint8_t replyAttributeTypes[5];
    uint8_t PrinterBuffer[kPlanes][kMaxCells];
    char luName[16];
    char hostAddress[128];
    char hostName[128];
    char profilePath[kProfilePathSize];
    uint16_t tcpPort;
    int32_t connectedMark;
    int32_t connectTimeout;
};

// Print font as stored in the "Logfont" key (the fields that are kept).
struct LogfontValues {
    int32_t height, weight, italic, underline, charSet;
    int32_t outPrecision, clipPrecision, quality, pitchAndFamily;
    char faceName[32];
};

// The 24 numbers and two names of the "DevMode" key.
struct DevModeValues {
    uint16_t specVersion, driverVersion, size, driverExtra;
    uint32_t fields;
    int16_t orientation, paperSize, paperLength, paperWidth, scale, copies,
        defaultSource, printQuality, color, duplex, yResolution, ttOption,
        collate;
    uint16_t logPixels;
    uint32_t bitsPerPel, pelsWidth, pelsHeight, displayFlags,
        displayFrequency;
    char deviceName[32];
    char formName[32];
};

// Values of the session profile that are not fields of PrinterSession.
struct ProfileSettings {
    char language[32];
    int32_t linesPerPage;           // "Lines Per Page"
    int32_t columnsPerLine;         // "Columns Per Line"
    int32_t destination;            // 0 printer, 1-3 LPT1-3, 4 file
    int32_t units;                  // 0 inches, else millimetres
    int32_t pageLayoutMode;         // 501 or 502
    char pageInitString[256];
    char pageDeInitString[256];
    char printFilename[128];        // "Print Filename Prefix"
    int32_t minimizeOnConnect;
    int32_t hasWindowPosition, windowLeft, windowTop;
    double leftMargin, rightMargin, topMargin, bottomMargin;
    int32_t lu1DoubleSpaced, lu1UpperCase, lu1SuppressInitialFF,
        lu1AppendBlankPage, lu1DiscardTransparent, lu1IgnoreVcs,
        lu1TransparentIsAscii;
    int32_t lu1HonorFormat;         // 308, 309 or 310
    int32_t lu3DoubleSpaced, lu3UpperCase, lu3SuppressInitialFF,
        lu3AppendBlankPage, lu3ResetPositionOnFF, lu3AlwaysHonorFF,
        lu3PrintEmptyLines;
    int32_t bypassGdi;
    int32_t luMode;                 // 0 CONNECT, 1 ASSOCIATE
    int32_t orientation;            // 513 portrait, 514 landscape
    LogfontValues logfont;
};

// ---- program-wide values -------------------------------------------------
extern ProfileSettings profile;
extern bool traceOn;
extern bool dumpOn;
extern bool holdMode;
extern int32_t activeLuType;        // 0 none, 1 SCS, 3 LU3
extern bool cancelJob;
extern int32_t statusTextId;
extern uint8_t* decodedText;        // DecodedTextBuffer, kDecodedTextSize
extern uint8_t* xlatTable;          // XlatTable, 512 bytes

// Decoder outputs.
extern int32_t lu3LineLength;
extern int32_t lu3Formatted;
extern int32_t decodeError, decodeErrorCode;        // 3270 decoder
extern int32_t scsDecodeError, scsDecodeErrorCode;  // SCS decoder

// Print position shared by the SCS decoder and the LU3 formatter.
extern int32_t printColumn;
extern int32_t printLine;

PrinterSession* GetPrinterSession(int sessionIndex);

// Forget what the decoders keep from record to record (the print
// position, their results, the SCS format state, a failed job's mark).
void ResetDecoderState();

// Zero the session and set the defaults of the session record and of
// ProfileSettings (the print file name from the given start text).
void SetSessionDefaults(const char* printFileStart, const char* language);

// Copy text into a fixed field, always terminated, never past the field.
void CopyField(char* field, size_t fieldSize, const char* text);
template <size_t N>
inline void CopyField(char (&field)[N], const char* text) {
    CopyField(field, N, text);
}

}  // namespace lx
