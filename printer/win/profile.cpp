// Session profiles: every key of section "System.Settings" loaded and
// saved, the Open and Save dialogs, and the printer setup kept in the
// profile.  A profile is outside input: nothing read from it sizes a copy.
#include "lx_win.h"

#include <commdlg.h>
#include <winspool.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "profile_text.h"
#include "trace.h"

namespace lx {

namespace {

// The single-key helpers below read and write in this section. The on/off, integer and printer
// setup functions take the section as a parameter, so a caller may keep the same keys under
// another one.
const char* const kSection = kSystemSection;
const char kMissing[] = "\x01";        // default that no written value has

// These sizes count the closing NUL, so a printer name holds at most 255 characters.
// ReadTextSetting uses the same size for its buffers, which cuts every text key at 255 characters
// even if the field is larger.
constexpr int kPrinterNameSize = 256;  // "Driver", "Device", "Output"
constexpr int kDevModeTextSize = 1000; // "DevMode": at most 999 characters
constexpr int kLogfontTextSize = 512;  // "Logfont": at most 511 characters

// The decimal number at the start of text (blanks and a sign allowed);
// 0 when there is none.  Beyond 32 bits it stops at the largest value.
int32_t LeadingNumber(const char* text, const char** end) {
    // Callers walk through a list by passing the same pointer as text and end. The start is kept
    // in text, so the "no number" case below can put the position back before the skipped blanks.
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    char* stop = nullptr;
    // strtoll stops at the limits of long long by itself, so twenty nines come back as its largest
    // value and the tests below then bring that down to 2147483647.
    long long value = std::strtoll(p, &stop, 10);
    if (stop == p) {
        if (end) *end = text;
        return 0;
    }
    // Set before the limits are applied, so the position passes the whole number even when the
    // value is cut: "99999999999 20" gives 2147483647, and the next call gives 20.
    if (end) *end = stop;
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}

// An integer key: `missing` when it is not in the file, 0 when it does not
// parse.
int32_t ReadIntSetting(const char* section, const char* key, int32_t missing,
                       const char* file) {
    char text[64];
    // The marker as default tells a missing key from an empty one. With "Lines Per Page=" the text
    // comes back empty and the result is 0, while without the line the caller's 66 is returned.
    GetPrivateProfileStringA(section, key, kMissing, text, sizeof text, file);
    if (std::strcmp(text, kMissing) == 0) return missing;
    return LeadingNumber(text, nullptr);
}

// A text key into a fixed field; `missing` (may be the field itself) when
// it is not in the file.
void ReadTextSetting(const char* section, const char* key, const char* missing,
                     char* field, size_t fieldSize, const char* file) {
    // The default goes into a local buffer and the field is written only by the last CopyField.
    // That is why a caller can pass the field itself as the default and have it keep its value
    // when the key is absent.
    char fallback[kPrinterNameSize];
    CopyField(fallback, missing);
    char text[kPrinterNameSize];
    // The count includes the NUL, so a 16-byte field takes at most 15 characters. The smaller of
    // the two sizes keeps the read within the local buffer as well.
    DWORD size = static_cast<DWORD>(fieldSize < sizeof text ? fieldSize : sizeof text);
    GetPrivateProfileStringA(section, key, fallback, text, size, file);
    CopyField(field, fieldSize, text);
}

// N is deduced from the array, so the size cannot disagree with the field. A plain char pointer
// does not compile here; use ReadTextSetting with an explicit size for that.
template <size_t N>
void ReadText(const char* key, const char* missing, char (&field)[N],
              const char* file) {
    ReadTextSetting(kSection, key, missing, field, N, file);
}

// The value must not be null: Windows takes a null value as a request to delete the key. An empty
// string keeps the key with nothing after the equals sign.
void WriteText(const char* key, const char* value, const char* file) {
    WritePrivateProfileStringA(kSection, key, value, file);
}

// A margin: read as text with the default for the units; a value that does
// not parse (or is not a finite number) keeps the previous one.
void ReadMargin(const char* key, double* margin, const char* file) {
    char text[64];
    // The default depends on profile.units, so "Units" must be read before the margins, as
    // LoadProfile does. Read the other way round, a missing margin would get the default of the
    // previous units.
    GetPrivateProfileStringA(kSection, key, DefaultMarginText(profile.units), text,
                             sizeof text, file);
    double value = 0;
    // %lf also accepts "inf" and "nan", hence the second test. Text after the number is ignored,
    // so "1.5 x" gives 1.5.
    if (std::sscanf(text, "%lf", &value) == 1 && std::isfinite(value)) *margin = value;
}

void WriteMargin(const char* key, double margin, const char* file) {
    char text[64];
    // %lf prints six decimals, so 0.25 is written as "0.250000" and finer digits are lost from one
    // save to the next load.
    std::snprintf(text, sizeof text, "%lf", margin);
    WriteText(key, text, file);
}

// "Window Position": when present, move the main window there (size and
// z-order kept).
void ReadWindowPosition(const char* file) {
    char text[64];
    GetPrivateProfileStringA(kSection, "Window Position", "", text, sizeof text, file);
    if (text[0] == '\0') return;
    const char* rest = text;
    // Each call moves rest past the number it read: "100 -20" gives left 100 and top -20. Only
    // blanks may separate them; after "100" alone or "100,20" the second call finds no number and
    // top is 0.
    int32_t left = LeadingNumber(rest, &rest);
    int32_t top = LeadingNumber(rest, &rest);
    // The position is kept in the profile even when there is no main window to move, so
    // WriteWindowPosition can still write it back.
    profile.hasWindowPosition = 1;
    profile.windowLeft = left;
    profile.windowTop = top;
    if (mainWindow)
        SetWindowPos(mainWindow, nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WriteWindowPosition(const char* file) {
    // The live window takes precedence over the loaded position, and the profile is updated along
    // the way. If there is no window or its rectangle cannot be had, the position loaded earlier
    // is written instead.
    if (mainWindow) {
        RECT rect;
        if (GetWindowRect(mainWindow, &rect)) {
            profile.hasWindowPosition = 1;
            profile.windowLeft = rect.left;
            profile.windowTop = rect.top;
        }
    }
    // With no position known the key is left as it is in the file; no "0 0" is written that a
    // later load would take for a real place.
    if (!profile.hasWindowPosition) return;
    char text[64];
    std::snprintf(text, sizeof text, "%i %i", static_cast<int>(profile.windowLeft),
                  static_cast<int>(profile.windowTop));
    WriteText("Window Position", text, file);
}

// ---- printer setup ----------------------------------------------------------

// Name at `offset` of a names block of `size` bytes, cut to the output.
void DevNamesText(const DEVNAMES* names, SIZE_T size, WORD offset, char* out,
                  size_t outSize) {
    // Cleared first, so a refused offset leaves an empty string that the caller can test.
    out[0] = '\0';
    // An offset below the header size would read the offsets themselves as text, and one at or
    // past the block's end would read foreign memory. Zero, an unset offset, fails the first test.
    if (offset < sizeof(DEVNAMES) || offset >= size) return;
    const char* text = reinterpret_cast<const char*>(names) + offset;
    // The count stops at the output size, the block's end or a NUL, whichever comes first. In a
    // block of 40 bytes, a name at offset 36 without a NUL gives 4 characters.
    size_t n = 0;
    while (n + 1 < outSize && offset + n < size && text[n] != '\0') ++n;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The names copied out of a global block, so they stay usable after the block is unlocked or
// freed. LoadPrinterSetup relies on this when it compares the old device with the stored one.
struct PrinterNames {
    char driver[kPrinterNameSize];
    char device[kPrinterNameSize];
    char output[kPrinterNameSize];
};

bool ReadDevNames(HGLOBAL block, PrinterNames* names) {
    // Done before the first return, because both callers ignore the result: after a null handle or
    // a failed lock they find three empty strings.
    names->driver[0] = names->device[0] = names->output[0] = '\0';
    if (!block) return false;
    // The size comes from the allocation and not from the contents. It is the bound for each name
    // below.
    SIZE_T size = GlobalSize(block);
    const DEVNAMES* dn = static_cast<const DEVNAMES*>(GlobalLock(block));
    if (!dn) return false;
    if (size >= sizeof(DEVNAMES)) {
        DevNamesText(dn, size, dn->wDriverOffset, names->driver, sizeof names->driver);
        DevNamesText(dn, size, dn->wDeviceOffset, names->device, sizeof names->device);
        DevNamesText(dn, size, dn->wOutputOffset, names->output, sizeof names->output);
    }
    GlobalUnlock(block);
    return true;
}

// A new names block of the size the three names need.
HGLOBAL BuildDevNames(const PrinterNames& names) {
    size_t driver = std::strlen(names.driver) + 1;
    size_t device = std::strlen(names.device) + 1;
    size_t output = std::strlen(names.output) + 1;
    // With "winspool", "Office" and "LPT1:" this is 8 + 9 + 7 + 6 = 30 bytes, and the names start
    // at offsets 8, 17 and 24. Three names of 255 characters need 776 bytes, so the offsets fit a
    // WORD.
    size_t size = sizeof(DEVNAMES) + driver + device + output;
    // GHND makes the block movable and zeroed, the form in which the Windows print dialogs pass
    // these handles. The caller owns the result and releases it with GlobalFree.
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return nullptr;
    char* base = static_cast<char*>(GlobalLock(block));
    if (!base) {
        GlobalFree(block);
        return nullptr;
    }
    DEVNAMES* dn = reinterpret_cast<DEVNAMES*>(base);
    dn->wDriverOffset = static_cast<WORD>(sizeof(DEVNAMES));
    dn->wDeviceOffset = static_cast<WORD>(dn->wDriverOffset + driver);
    dn->wOutputOffset = static_cast<WORD>(dn->wDeviceOffset + device);
    dn->wDefault = 0;
    std::memcpy(base + dn->wDriverOffset, names.driver, driver);
    std::memcpy(base + dn->wDeviceOffset, names.device, device);
    std::memcpy(base + dn->wOutputOffset, names.output, output);
    GlobalUnlock(block);
    return block;
}

// Bytes of the settings record's public part that may be read or written:
// what it says of itself, bounded by its block.
size_t PublicSize(HGLOBAL block, const DEVMODEA* dm) {
    size_t size = GlobalSize(block);
    // dmSize itself may be read only if the block reaches past it. The 0 returned otherwise makes
    // every LX_HAS_FIELD test fail, so no field is touched.
    if (size < offsetof(DEVMODEA, dmSize) + sizeof dm->dmSize) return 0;
    size_t own = dm->dmSize;
    // A record that says 156 in a block of 1000 bytes gives 156; one that says 156 in a block of
    // 100 gives 100. The driver's own data after the public part is never included.
    return own < size ? own : size;
}

// A field counts only when it lies wholly inside the limit. dmOrientation takes bytes 44 and 45,
// so it needs a limit of at least 46; with 45 it is skipped. Records of older drivers, which end
// earlier, are handled this way without a version test.
#define LX_HAS_FIELD(limit, field) \
    (offsetof(DEVMODEA, field) + sizeof(DEVMODEA::field) <= (limit))

// DEVMODEA declares its two names as BYTE arrays; the cast lets them go through the same bounded
// copy as other text.
void CopyDeviceText(BYTE* field, size_t fieldSize, const char* text) {
    CopyField(reinterpret_cast<char*>(field), fieldSize, text);
}

// The settings record's values as the "DevMode" key holds them; fields the
// record does not have read as 0.
void DevModeToValues(const DEVMODEA* dm, size_t limit, DevModeValues* v) {
    std::memset(v, 0, sizeof *v);
    if (LX_HAS_FIELD(limit, dmDeviceName)) {
        // A device name may fill its whole field without a NUL. The buffer is one byte longer so
        // that the text is always ended before CopyField reads it.
        char name[CCHDEVICENAME + 1];
        std::memcpy(name, dm->dmDeviceName, CCHDEVICENAME);
        name[CCHDEVICENAME] = '\0';
        CopyField(v->deviceName, name);
    }
#define LX_GET(field, member) \
    if (LX_HAS_FIELD(limit, field)) v->member = dm->field
    // The header values are written to the key too, though ApplyDevModeValues does not store them
    // back into a record.
    LX_GET(dmSpecVersion, specVersion);
    LX_GET(dmDriverVersion, driverVersion);
    LX_GET(dmSize, size);
    LX_GET(dmDriverExtra, driverExtra);
    LX_GET(dmFields, fields);
    LX_GET(dmOrientation, orientation);
    LX_GET(dmPaperSize, paperSize);
    LX_GET(dmPaperLength, paperLength);
    LX_GET(dmPaperWidth, paperWidth);
    LX_GET(dmScale, scale);
    LX_GET(dmCopies, copies);
    LX_GET(dmDefaultSource, defaultSource);
    LX_GET(dmPrintQuality, printQuality);
    LX_GET(dmColor, color);
    LX_GET(dmDuplex, duplex);
    LX_GET(dmYResolution, yResolution);
    LX_GET(dmTTOption, ttOption);
    LX_GET(dmCollate, collate);
    LX_GET(dmLogPixels, logPixels);
    LX_GET(dmBitsPerPel, bitsPerPel);
    LX_GET(dmPelsWidth, pelsWidth);
    LX_GET(dmPelsHeight, pelsHeight);
    LX_GET(dmDisplayFlags, displayFlags);
    LX_GET(dmDisplayFrequency, displayFrequency);
#undef LX_GET
    if (LX_HAS_FIELD(limit, dmFormName)) {
        // As with the device name, the extra byte ends a form name that fills its field.
        char name[CCHFORMNAME + 1];
        std::memcpy(name, dm->dmFormName, CCHFORMNAME);
        name[CCHFORMNAME] = '\0';
        CopyField(v->formName, name);
    }
}

// Store the public fields of a "DevMode" value into a live settings
// record.  Its header (spec and driver version, size, driver extra)
// describes the driver's own record and is never taken from the profile;
// a 16-bit value sets only the fields that it has.
void ApplyDevModeValues(const DevModeValues& v, bool sixteenBit, DEVMODEA* dm,
                        size_t limit) {
    if (LX_HAS_FIELD(limit, dmDeviceName))
        CopyDeviceText(dm->dmDeviceName, sizeof dm->dmDeviceName, v.deviceName);
#define LX_SET(field, member) \
    if (LX_HAS_FIELD(limit, field)) dm->field = v.member
    // dmFields tells the driver which of the other members are in use, so it comes from the same
    // value as the members that follow.
    LX_SET(dmFields, fields);
    LX_SET(dmOrientation, orientation);
    LX_SET(dmPaperSize, paperSize);
    LX_SET(dmPaperLength, paperLength);
    LX_SET(dmPaperWidth, paperWidth);
    LX_SET(dmScale, scale);
    LX_SET(dmCopies, copies);
    LX_SET(dmDefaultSource, defaultSource);
    LX_SET(dmPrintQuality, printQuality);
    LX_SET(dmColor, color);
    LX_SET(dmDuplex, duplex);
    LX_SET(dmYResolution, yResolution);
    LX_SET(dmTTOption, ttOption);
    // What follows, the form name included, keeps what the driver's record already holds.
    if (sixteenBit) return;
    LX_SET(dmCollate, collate);
    LX_SET(dmLogPixels, logPixels);
    LX_SET(dmBitsPerPel, bitsPerPel);
    LX_SET(dmPelsWidth, pelsWidth);
    LX_SET(dmPelsHeight, pelsHeight);
    LX_SET(dmDisplayFlags, displayFlags);
    LX_SET(dmDisplayFrequency, displayFrequency);
#undef LX_SET
    if (LX_HAS_FIELD(limit, dmFormName))
        CopyDeviceText(dm->dmFormName, sizeof dm->dmFormName, v.formName);
}

// A settings record of the device's driver as it stands (its own size and
// driver-specific part), or none when the driver cannot be asked.
HGLOBAL QueryDriverSettings(const char* device) {
    HANDLE printer = nullptr;
    // The casts on the device name are there because the API takes a non-const pointer.
    if (!OpenPrinterA(const_cast<char*>(device), &printer, nullptr)) return nullptr;
    HGLOBAL block = nullptr;
    // Called with no buffer and mode 0, this returns the bytes the driver needs, its private part
    // included, or a negative number on failure.
    LONG size = DocumentPropertiesA(mainWindow, printer, const_cast<char*>(device),
                                    nullptr, nullptr, 0);
    // The cast keeps the comparison signed; against an unsigned offset a result of -1 would count
    // as huge. The minimum also makes sure that dmSize and dmDriverExtra, read below, lie inside
    // the block.
    if (size >= static_cast<LONG>(offsetof(DEVMODEA, dmFields))) {
        block = GlobalAlloc(GHND, static_cast<SIZE_T>(size));
        DEVMODEA* dm = block ? static_cast<DEVMODEA*>(GlobalLock(block)) : nullptr;
        // The order matters: the sizes are looked at only after the driver has filled the record.
        // A public and a driver part that together exceed the block, such as 156 + 900 in 1000
        // bytes, make the record unusable.
        bool good = dm && DocumentPropertiesA(mainWindow, printer,
                                              const_cast<char*>(device), dm,
                                              nullptr, DM_OUT_BUFFER) == IDOK &&
                    static_cast<LONG>(dm->dmSize) + dm->dmDriverExtra <= size;
        // Unlocked in the good and the bad case alike, and before the block may be freed. A good
        // block goes to the caller unlocked, and the caller owns it.
        if (dm) GlobalUnlock(block);
        if (!good && block) {
            GlobalFree(block);
            block = nullptr;
        }
    }
    ClosePrinter(printer);
    return block;
}

// The default printer's names and settings, asked without showing the
// print dialog.  The current setup is kept when there is none.
void UseDefaultPrinter(HGLOBAL* names, HGLOBAL* settings) {
    PRINTDLGA dialog;
    // PD_RETURNDEFAULT requires both handles to be null on entry, which the clearing provides. The
    // current handles must therefore not be put in here.
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = mainWindow;
    dialog.Flags = PD_RETURNDEFAULT;
    if (!PrintDlgA(&dialog)) return;
    // The old blocks are released only after the call has succeeded; the caller's variables then
    // take over the new ones. Either handle may still be null, as before the first setup.
    if (*names) GlobalFree(*names);
    if (*settings) GlobalFree(*settings);
    *names = dialog.hDevNames;
    *settings = dialog.hDevMode;
}

}  // namespace

// ---- settings of one key ----------------------------------------------------

int ReadOnOffSetting(const char* section, const char* key, int defaultOn,
                     const char* file) {
    char text[32];
    // The default is given as text, so a missing key passes through the same IsOnText test as a
    // written one.
    GetPrivateProfileStringA(section, key, defaultOn ? "On" : "Off", text, sizeof text,
                             file);
    return IsOnText(text) ? 1 : 0;
}

void WriteOnOffSetting(const char* section, const char* key, int on, const char* file) {
    WritePrivateProfileStringA(section, key, on ? "On" : "Off", file);
}

void WriteIntSetting(const char* section, const char* key, int value, const char* file) {
    // The longest value, -2147483648, needs 11 characters and the NUL, so 16 bytes hold every
    // 32-bit number.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA(section, key, text, file);
}

void ReadLogfont(const char* file) {
    char fallback[kLogfontTextSize];
    // The default font is turned into the key's own text form, so a missing "Logfont" is parsed by
    // the same code as a stored one.
    FormatLogfont(kDefaultLogfont, fallback, sizeof fallback);
    char text[kLogfontTextSize];
    GetPrivateProfileStringA(kSection, "Logfont", fallback, text, sizeof text, file);
    ParseLogfont(text, &profile.logfont);
}

void WriteLogfont(const char* file) {
    char text[kLogfontTextSize];
    FormatLogfont(profile.logfont, text, sizeof text);
    WriteText("Logfont", text, file);
}

// The printer setup keys into the print setup's names and settings
// records.  Both records are replaced, never written past: the names block
// is built anew for the names read, and the settings keep the size and
// driver-specific part of the driver they belong to.
void LoadPrinterSetup(HGLOBAL* devNames, HGLOBAL* devMode, const char* section,
                      const char* file) {
    PrinterNames stored;
    // An empty default makes a missing key and an empty one look the same; both lead to the
    // default printer below.
    ReadTextSetting(section, "Driver", "", stored.driver, sizeof stored.driver, file);
    ReadTextSetting(section, "Device", "", stored.device, sizeof stored.device, file);
    ReadTextSetting(section, "Output", "", stored.output, sizeof stored.output, file);
    char text[kDevModeTextSize];
    GetPrivateProfileStringA(section, "DevMode", "", text, sizeof text, file);
    DevModeValues values;
    bool haveDevMode = ParseDevMode(text, &values);

    if (!devNames || !devMode || !*devNames || !*devMode || !haveDevMode ||
        !stored.driver[0] || !stored.device[0] || !stored.output[0]) {
        // One missing part is enough: the stored names and settings are used only as a complete
        // set, and only over records that already exist. If either handle is still null, the
        // default printer supplies both.
        if (devNames && devMode) UseDefaultPrinter(devNames, devMode);
        return;
    }

    PrinterNames current;
    // Read before the old names block is freed, since the device comparison further down needs the
    // previous name.
    ReadDevNames(*devNames, &current);
    HGLOBAL names = BuildDevNames(stored);
    // The new block is built before the old one goes, so a failed allocation leaves the current
    // setup complete and unchanged.
    if (!names) return;
    GlobalFree(*devNames);
    *devNames = names;

    // The settings record of the stored device: the current one when it is
    // that device's, else what its driver gives now.
    if (lstrcmpiA(current.device, stored.device) != 0) {
        HGLOBAL fresh = QueryDriverSettings(stored.device);
        if (fresh) {
            // The old settings are freed only once the new record is in hand; without one *devMode
            // stays valid for the lock below.
            GlobalFree(*devMode);
            *devMode = fresh;
        }
    }
    DEVMODEA* dm = static_cast<DEVMODEA*>(GlobalLock(*devMode));
    if (!dm) return;
    // The raw text is passed on for the 16-bit test. The limit is taken from the record that was
    // just locked, which may be the fresh one, so it must be worked out here and not earlier.
    ApplyDevModeValues(values, IsSixteenBitDevMode(text), dm, PublicSize(*devMode, dm));
    GlobalUnlock(*devMode);
}

void SavePrinterSetup(HGLOBAL devNames, HGLOBAL devMode, const char* section,
                      const char* file) {
    // Starts empty, so with no settings record an empty "DevMode" is written and replaces an older
    // value that would not belong to the names saved below.
    char text[kDevModeTextSize] = "";
    const DEVMODEA* dm = devMode ? static_cast<const DEVMODEA*>(GlobalLock(devMode))
                                 : nullptr;
    if (dm) {
        DevModeValues values;
        DevModeToValues(dm, PublicSize(devMode, dm), &values);
        // The values are a copy by now, so the record need not stay locked while they are
        // formatted and written.
        GlobalUnlock(devMode);
        FormatDevMode(values, text, sizeof text);
    }
    WritePrivateProfileStringA(section, "DevMode", text, file);
    PrinterNames names;
    // A null handle gives empty names. They are written all the same, and LoadPrinterSetup answers
    // them with the default printer.
    ReadDevNames(devNames, &names);
    WritePrivateProfileStringA(section, "Driver", names.driver, file);
    WritePrivateProfileStringA(section, "Device", names.device, file);
    WritePrivateProfileStringA(section, "Output", names.output, file);
}

// ---- the whole profile ------------------------------------------------------

bool LoadProfile(const char* file) {
    if (!file) return false;
    PrinterSession* session = GetPrinterSession(0);
    ProfileSettings& p = profile;
    // The current host is passed as default, so a profile without the key keeps it. "Language"
    // works likewise, while "LU Name" and the page strings are emptied.
    ReadText("Host Name", session->hostName, session->hostName, file);
    // A port outside 1-65535 is refused as the Connect dialog refuses it;
    // the session is not connected with it.
    const int32_t port = ReadIntSetting(kSection, "TCP Port", 23, file);
    // Tested as 32 bits before the narrowing: 70000 would otherwise turn into port 4464. A missing
    // key gives 23, but an empty or unreadable one gives 0 and is refused.
    const bool portOk = port >= 1 && port <= 65535;
    session->tcpPort = static_cast<uint16_t>(portOk ? port : 0);
    ReadText("Language", p.language, p.language, file);
    // These numbers are stored as read, zero and negative ones included. Code that sizes something
    // by them must bound them itself, as BuildTestPage does with the columns.
    p.linesPerPage = ReadIntSetting(kSection, "Lines Per Page", 66, file);
    p.columnsPerLine = ReadIntSetting(kSection, "Columns Per Line", 132, file);
    p.destination = ReadIntSetting(kSection, "Destination", 0, file);
    // Must stay ahead of the four margins, whose defaults depend on it.
    p.units = ReadIntSetting(kSection, "Units", 0, file);
    p.pageLayoutMode = ReadIntSetting(kSection, "Page Layout Mode", IDC_MODE_FIT, file);
    ReadText("Page Init String", "", p.pageInitString, file);
    ReadText("Page DeInit String", "", p.pageDeInitString, file);
    ReadText("Print Filename Prefix", "C:\\PRINT.TXT", p.printFilename, file);
    p.minimizeOnConnect = ReadOnOffSetting(kSection, "Minimize On Connect", 1, file);
    ReadWindowPosition(file);
    ReadMargin("Left Margin", &p.leftMargin, file);
    ReadMargin("Right Margin", &p.rightMargin, file);
    ReadMargin("Top Margin", &p.topMargin, file);
    ReadMargin("Bottom Margin", &p.bottomMargin, file);
    session->connectTimeout = ReadIntSetting(kSection, "Connect Timeout", 30, file);
    p.lu1DoubleSpaced = ReadOnOffSetting(kSection, "LU1 Double Spaced", 0, file);
    p.lu1UpperCase = ReadOnOffSetting(kSection, "LU1 Upper Case", 0, file);
    p.lu1SuppressInitialFF = ReadOnOffSetting(kSection, "LU1 Suppress Initial FF", 1, file);
    p.lu1AppendBlankPage = ReadOnOffSetting(kSection, "LU1 Append Blank Page", 0, file);
    p.lu1DiscardTransparent = ReadOnOffSetting(kSection, "LU1 Discard Transparent", 0, file);
    p.lu1IgnoreVcs = ReadOnOffSetting(kSection, "LU1 Ignore VCS", 0, file);
    p.lu1TransparentIsAscii = ReadOnOffSetting(kSection, "LU1 Transparent Is Ascii", 0, file);
    p.lu1HonorFormat =
        ReadIntSetting(kSection, "LU1 Honor Format", IDC_LU1_HONOR309, file);
    p.lu3DoubleSpaced = ReadOnOffSetting(kSection, "LU3 Double Spaced", 0, file);
    p.lu3UpperCase = ReadOnOffSetting(kSection, "LU3 Upper Case", 0, file);
    p.lu3SuppressInitialFF = ReadOnOffSetting(kSection, "LU3 Suppress Initial FF", 1, file);
    p.lu3AppendBlankPage = ReadOnOffSetting(kSection, "LU3 Append Blank Page", 0, file);
    p.lu3ResetPositionOnFF = ReadOnOffSetting(kSection, "LU3 Reset Position on FF", 0, file);
    p.lu3AlwaysHonorFF = ReadOnOffSetting(kSection, "LU3 Always Honor FF", 0, file);
    p.lu3PrintEmptyLines = ReadOnOffSetting(kSection, "LU3 Print Empty Lines", 1, file);
    p.bypassGdi = ReadOnOffSetting(kSection, "Bypass GDI", 0, file);
    p.luMode = ReadIntSetting(kSection, "LU Mode", 0, file);
    p.orientation = ReadIntSetting(kSection, "Orientation", IDC_PORTRAIT, file);
    ReadText("LU Name", "", session->luName, file);
    ReadLogfont(file);
    // Passed by address because both handles may be freed and replaced. A copy of either one taken
    // before this call must not be used afterwards.
    LoadPrinterSetup(&printSetup.hDevNames, &printSetup.hDevMode, kSection, file);
    LoadXlatDifferences(file);
    // Reported last, so a bad port does not keep the rest of the profile from being loaded. The
    // false result tells the caller not to connect.
    if (!portOk) {
        if (traceOn) tprintf("Profile %s: TCP Port %i refused.\r\n", file, port);
        char text[128];
        CopyField(text, LoadNlsString(IDS_BAD_PORT));
        MessageBoxA(mainWindow, text, appCaption, MB_OK | MB_ICONERROR);
    }
    return portOk;
}

void SaveProfile(const char* file) {
    if (!file) return;
    PrinterSession* session = GetPrinterSession(0);
    const ProfileSettings& p = profile;
    // Key names and on/off or number forms must match those in LoadProfile; a key spelled
    // differently here would silently come back as its default.
    WriteText("Host Name", session->hostName, file);
    WriteIntSetting(kSection, "TCP Port", session->tcpPort, file);
    WriteText("Language", p.language, file);
    WriteIntSetting(kSection, "Lines Per Page", p.linesPerPage, file);
    WriteIntSetting(kSection, "Columns Per Line", p.columnsPerLine, file);
    WriteIntSetting(kSection, "Destination", p.destination, file);
    WriteIntSetting(kSection, "Units", p.units, file);
    WriteIntSetting(kSection, "Page Layout Mode", p.pageLayoutMode, file);
    WriteText("Page Init String", p.pageInitString, file);
    WriteText("Page DeInit String", p.pageDeInitString, file);
    WriteText("Print Filename Prefix", p.printFilename, file);
    WriteOnOffSetting(kSection, "Minimize On Connect", p.minimizeOnConnect, file);
    // This may change the window fields of profile, the object p refers to, so that they match
    // what was written.
    WriteWindowPosition(file);
    WriteMargin("Left Margin", p.leftMargin, file);
    WriteMargin("Right Margin", p.rightMargin, file);
    WriteMargin("Top Margin", p.topMargin, file);
    WriteMargin("Bottom Margin", p.bottomMargin, file);
    WriteIntSetting(kSection, "Connect Timeout", session->connectTimeout, file);
    WriteOnOffSetting(kSection, "LU1 Double Spaced", p.lu1DoubleSpaced, file);
    WriteOnOffSetting(kSection, "LU1 Upper Case", p.lu1UpperCase, file);
    WriteOnOffSetting(kSection, "LU1 Suppress Initial FF", p.lu1SuppressInitialFF, file);
    WriteOnOffSetting(kSection, "LU1 Append Blank Page", p.lu1AppendBlankPage, file);
    WriteOnOffSetting(kSection, "LU1 Discard Transparent", p.lu1DiscardTransparent, file);
    WriteOnOffSetting(kSection, "LU1 Ignore VCS", p.lu1IgnoreVcs, file);
    WriteOnOffSetting(kSection, "LU1 Transparent Is Ascii", p.lu1TransparentIsAscii, file);
    WriteIntSetting(kSection, "LU1 Honor Format", p.lu1HonorFormat, file);
    WriteOnOffSetting(kSection, "LU3 Double Spaced", p.lu3DoubleSpaced, file);
    WriteOnOffSetting(kSection, "LU3 Upper Case", p.lu3UpperCase, file);
    WriteOnOffSetting(kSection, "LU3 Suppress Initial FF", p.lu3SuppressInitialFF, file);
    WriteOnOffSetting(kSection, "LU3 Append Blank Page", p.lu3AppendBlankPage, file);
    WriteOnOffSetting(kSection, "LU3 Reset Position on FF", p.lu3ResetPositionOnFF, file);
    WriteOnOffSetting(kSection, "LU3 Always Honor FF", p.lu3AlwaysHonorFF, file);
    WriteOnOffSetting(kSection, "LU3 Print Empty Lines", p.lu3PrintEmptyLines, file);
    WriteOnOffSetting(kSection, "Bypass GDI", p.bypassGdi, file);
    WriteIntSetting(kSection, "LU Mode", p.luMode, file);
    WriteIntSetting(kSection, "Orientation", p.orientation, file);
    WriteText("LU Name", session->luName, file);
    WriteLogfont(file);
    // The handles are passed by value: saving reads both records and leaves their ownership with
    // printSetup.
    SavePrinterSetup(printSetup.hDevNames, printSetup.hDevMode, kSection, file);
    SaveXlatDifferences(file);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);   // flush
}

// ---- the Open and Save commands ---------------------------------------------

namespace {

// The file dialog of both commands; true when the operator chose a file,
// which is then in profilePath.
bool RunProfileDialog(bool save) {
    PrinterSession* session = GetPrinterSession(0);
    char filter[260];
    std::memset(filter, 0, sizeof filter);
    // The dialog wants a list of strings closed by two NULs. The buffer is zeroed and its last
    // byte kept out of the copy, so the list is closed even when the text is cut.
    CopyField(filter, sizeof filter - 1, LoadNlsString(IDS_PROFILE_FILTER));
    CrToNul(filter);
    char title[128];
    CopyField(title, LoadNlsString(save ? IDS_SAVE_PROFILE : IDS_OPEN_PROFILE));

    OPENFILENAMEA dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = mainWindow;
    dialog.lpstrFilter = filter;
    // Counted from 1, so the second entry of the filter text is preselected.
    dialog.nFilterIndex = 2;
    // The dialog starts from the session's current path and writes the chosen one into the same
    // buffer; both commands then pass that buffer on as the file name.
    dialog.lpstrFile = session->profilePath;
    dialog.nMaxFile = sizeof session->profilePath;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = "LXP";
    // Saving may name a new file in an existing folder and asks before replacing one; opening
    // accepts only a file that exists.
    dialog.Flags = OFN_HIDEREADONLY |
                   (save ? OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chosen = save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    session->profilePath[sizeof session->profilePath - 1] = '\0';
    return chosen != FALSE;
}

}  // namespace

void OpenProfileDialog() {
    // The result is not needed here, as LoadProfile shows its own message for a refused port. A
    // cancelled dialog changes no settings.
    if (RunProfileDialog(false)) LoadProfile(GetPrinterSession(0)->profilePath);
}

void SaveProfileDialog() {
    if (RunProfileDialog(true)) SaveProfile(GetPrinterSession(0)->profilePath);
}

}  // namespace lx
