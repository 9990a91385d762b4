// Reading the library settings from "EHLLAPI.Settings" of its settings file.
#include "settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "hl_platform.h"

namespace hl {

// Fills one global settings object through the platform's profile reader. LoadSettings resets the
// object to its defaults, reads the On/Off, number and text keys, and derives the installed-atom
// name from the system name. Until it has run, the object holds the defaults of its type.
LibrarySettings settings;

bool ReadOnOffSetting(const char* section, const char* key, int defaultIndex,
                      const char* file) {
    char text[kOnOffTextMax + 1];
    PlatformProfileString(section, key, defaultIndex ? "On" : "Off", text,
                          sizeof text, file);
    // Only the exact word "on", in either case, counts: "ONE", "1" and "Yes" all give false,
    // whatever the default.
    return (text[0] == 'o' || text[0] == 'O') &&
           (text[1] == 'n' || text[1] == 'N') && text[2] == 0;
}

// A decimal number with an optional sign; a missing key gives fallback,
// text that does not start with a digit gives 0.
static int ReadIntSetting(const char* key, int fallback) {
    char text[32];
    if (PlatformProfileString(kSettingsSection, key, "", text, sizeof text,
                              kSettingsFile) == 0)
        return fallback;
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long value = 0;
    // The bound stops the loop before a 32-bit long can overflow: at most 99999999 * 10 + 9 is
    // reached. "123456789012" therefore yields 123456789.
    while (*p >= '0' && *p <= '9' && value < 100000000L)
        value = value * 10 + (*p++ - '0');
    return static_cast<int>(negative ? -value : value);
}

static bool OnOff(const char* key, int defaultIndex) {
    return ReadOnOffSetting(kSettingsSection, key, defaultIndex, kSettingsFile);
}

void LoadSettings() {
    LibrarySettings& s = settings;
    s = LibrarySettings();
    s.trace = OnOff("Trace", 0);
    PlatformProfileString(kSettingsSection, "Trace Filename", "C:\\EHLLAPI.TRC",
                          s.traceFile, sizeof s.traceFile, kSettingsFile);
    s.returnExtraSessionInfo = OnOff("Return Extra Session Info", 0);
    s.startMinimized = OnOff("Start Minimized", 1);
    s.autoUnload = OnOff("Auto Unload", 0);
    s.autoSync = OnOff("Auto Sync", 0);
    s.autoStartDelay = ReadIntSetting("Auto Start Delay", 1);
    s.convertNulls = OnOff("Convert Nulls", 1);
    PlatformProfileString(kSettingsSection, "System Name", "VELDOR",
                          s.systemName, sizeof s.systemName, kSettingsFile);
    // The cast matters because toupper is undefined for negative char values.
    for (char* p = s.systemName; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    // Must follow the upper-casing. At most 31 + 10 characters and the NUL are written, which fits
    // the 48 bytes.
    std::snprintf(s.installedAtom, sizeof s.installedAtom, "%.31s-INSTALLED",
                  s.systemName);
    s.updateScreenAfterCopy = OnOff("Update Screen After Copy", 0);
    s.version = 0x0101;
}

}  // namespace hl
