// Text forms of the profile values that are more than one number: the
// "Logfont" and "DevMode" keys, the On/Off texts and the default margins.
#include "profile_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lx {

const LogfontValues kDefaultLogfont = {-13, 400, 0, 0, 0, 3, 2, 1, 49,
                                       "Courier New"};

namespace {

// Number of fields of a "DevMode" text: 24 numbers and two names as this
// build writes it; 17 numbers and the device name as the 16-bit build does.
constexpr int kDevModeNumbers = 24;
constexpr int kDevModeNumbers16 = 17;

// The number at the start of a field (leading blanks and a sign allowed);
// 0 when the field does not start with one.  Values wrap to 32 bits, so
// 4294967295 and -1 read alike.
uint32_t FieldNumber(const char* field) {
    const char* p = field;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10u + static_cast<uint32_t>(*p - '0');
        ++p;
    }
    return negative ? 0u - value : value;
}

// Start of each comma-separated field of text (at most `maxFields`);
// returns the number of fields.
int SplitFields(const char* text, const char** starts, int maxFields) {
    int count = 0;
    const char* p = text;
    for (;;) {
        if (count < maxFields) starts[count] = p;
        ++count;
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return count;
}

// Copy [begin, end) into a fixed field, cut to the field.
void CopySpan(char* field, size_t fieldSize, const char* begin, const char* end) {
    size_t n = static_cast<size_t>(end - begin);
    if (n >= fieldSize) n = fieldSize - 1;
    std::memcpy(field, begin, n);
    field[n] = '\0';
}

uint32_t SignExtended(int16_t value) {
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

}  // namespace

void FormatLogfont(const LogfontValues& font, char* out, size_t outSize) {
    if (outSize == 0) return;
    char face[sizeof font.faceName];
    CopyField(face, font.faceName);
    std::snprintf(out, outSize, "%i,%i,%i,%i,%i,%i,%i,%i,%i,%s", font.height,
                  font.weight, font.italic, font.underline, font.charSet,
                  font.outPrecision, font.clipPrecision, font.quality,
                  font.pitchAndFamily, face);
}

void ParseLogfont(const char* text, LogfontValues* font) {
    if (!text || !font) return;
    const char* starts[9];
    int fields = SplitFields(text, starts, 9);
    int32_t* numbers[9] = {&font->height,        &font->weight,
                           &font->italic,        &font->underline,
                           &font->charSet,       &font->outPrecision,
                           &font->clipPrecision, &font->quality,
                           &font->pitchAndFamily};
    for (int i = 0; i < 9; ++i)
        *numbers[i] = i < fields ? static_cast<int32_t>(FieldNumber(starts[i])) : 0;
    const char* comma = std::strrchr(text, ',');
    CopyField(font->faceName, comma ? comma + 1 : text);
}

void FormatDevMode(const DevModeValues& dm, char* out, size_t outSize) {
    if (outSize == 0) return;
    char device[sizeof dm.deviceName];
    char form[sizeof dm.formName];
    CopyField(device, dm.deviceName);
    CopyField(form, dm.formName);
    std::snprintf(
        out, outSize,
        "%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,"
        "%s,%s",
        static_cast<unsigned>(dm.specVersion), static_cast<unsigned>(dm.driverVersion),
        static_cast<unsigned>(dm.size), static_cast<unsigned>(dm.driverExtra),
        static_cast<unsigned>(dm.fields),
        static_cast<unsigned>(SignExtended(dm.orientation)),
        static_cast<unsigned>(SignExtended(dm.paperSize)),
        static_cast<unsigned>(SignExtended(dm.paperLength)),
        static_cast<unsigned>(SignExtended(dm.paperWidth)),
        static_cast<unsigned>(SignExtended(dm.scale)),
        static_cast<unsigned>(SignExtended(dm.copies)),
        static_cast<unsigned>(SignExtended(dm.defaultSource)),
        static_cast<unsigned>(SignExtended(dm.printQuality)),
        static_cast<unsigned>(SignExtended(dm.color)),
        static_cast<unsigned>(SignExtended(dm.duplex)),
        static_cast<unsigned>(SignExtended(dm.yResolution)),
        static_cast<unsigned>(SignExtended(dm.ttOption)),
        static_cast<unsigned>(SignExtended(dm.collate)),
        static_cast<unsigned>(dm.logPixels), static_cast<unsigned>(dm.bitsPerPel),
        static_cast<unsigned>(dm.pelsWidth), static_cast<unsigned>(dm.pelsHeight),
        static_cast<unsigned>(dm.displayFlags),
        static_cast<unsigned>(dm.displayFrequency), device, form);
}

// The names are the texts after the last and the second-last comma.  A
// text of 17 to 24 commas is the 16-bit form: 17 numbers that mean the same
// as the first 17 here, then the device name and no form name; reading it
// by its last two commas would take a number for the device name.  Numbers
// that do not parse, and numbers the text does not have, read as 0.
bool IsSixteenBitDevMode(const char* text) {
    if (!text) return false;
    int commas = 0;
    for (const char* p = text; *p; ++p)
        if (*p == ',') ++commas;
    return commas >= kDevModeNumbers16 && commas <= kDevModeNumbers;
}

bool ParseDevMode(const char* text, DevModeValues* dm) {
    if (!text || !dm || text[0] == '\0') return false;
    std::memset(dm, 0, sizeof *dm);
    const char* starts[kDevModeNumbers + 1];
    int fields = SplitFields(text, starts, kDevModeNumbers + 1);
    bool sixteenBit = IsSixteenBitDevMode(text);
    int numbers = sixteenBit ? kDevModeNumbers16 : kDevModeNumbers;
    if (numbers > fields) numbers = fields;
    uint32_t value[kDevModeNumbers] = {};
    for (int i = 0; i < numbers; ++i) value[i] = FieldNumber(starts[i]);

    dm->specVersion = static_cast<uint16_t>(value[0]);
    dm->driverVersion = static_cast<uint16_t>(value[1]);
    dm->size = static_cast<uint16_t>(value[2]);
    dm->driverExtra = static_cast<uint16_t>(value[3]);
    dm->fields = value[4];
    int16_t* shorts[13] = {&dm->orientation,   &dm->paperSize,   &dm->paperLength,
                           &dm->paperWidth,    &dm->scale,       &dm->copies,
                           &dm->defaultSource, &dm->printQuality, &dm->color,
                           &dm->duplex,        &dm->yResolution, &dm->ttOption,
                           &dm->collate};
    for (int i = 0; i < 13; ++i) *shorts[i] = static_cast<int16_t>(value[5 + i]);
    dm->logPixels = static_cast<uint16_t>(value[18]);
    dm->bitsPerPel = value[19];
    dm->pelsWidth = value[20];
    dm->pelsHeight = value[21];
    dm->displayFlags = value[22];
    dm->displayFrequency = value[23];

    if (sixteenBit) {
        CopyField(dm->deviceName, starts[kDevModeNumbers16]);
        return true;
    }
    const char* last = std::strrchr(text, ',');
    if (last) {
        CopyField(dm->formName, last + 1);
        const char* second = last;
        while (second > text && second[-1] != ',') --second;
        if (second > text) CopySpan(dm->deviceName, sizeof dm->deviceName, second, last);
    }
    return true;
}

bool IsOnText(const char* text) {
    if (!text) return false;
    return std::tolower(static_cast<unsigned char>(text[0])) == 'o' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'n' && text[2] == '\0';
}

const char* DefaultMarginText(int units) { return units == 0 ? "0.25" : "5"; }

}  // namespace lx
