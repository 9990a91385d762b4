// Session profiles of the settings file.
#include "session_profile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "hl_platform.h"
#include "settings.h"

namespace hl {

namespace {

// Finds a session's settings in two steps: the letter's key yields a section name, and that
// section yields the values. The readers build on each other, from the bare key, through the
// gateway test, to the full set of values.
constexpr ScreenModel kModels[] = {{24, 80}, {32, 80}, {43, 80}, {27, 132}};
constexpr int kDefaultTerminalType = 2;
constexpr int kDefaultSessionTerminalType = 1;

}  // namespace

ScreenModel ModelOfTerminalType(int terminalType) {
    // The range check protects the table index: type 5 reads row 3, 27 by 132, while 0 or 9 falls
    // back to type 2, 24 by 80.
    if (terminalType < 2 || terminalType > 5) terminalType = kDefaultTerminalType;
    return kModels[terminalType - 2];
}

int ReadProfileInt(const char* section, const char* key, int fallback) {
    char value[16], text[16];
    // The fallback travels as text so that a missing key takes the same path as a present one; 16
    // bytes hold any 32-bit integer.
    std::snprintf(value, sizeof value, "%d", fallback);
    PlatformProfileString(section, key, value, text, sizeof text, kSettingsFile);
    // Text that does not start with a number gives 0, not the fallback.
    return std::atoi(text);
}

bool ReadSessionProfileKey(char letter, char (&profile)[kProfileNameSize]) {
    // The key is upper case, so 'a' and 'A' name the same profile.
    const char key[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), 0};
    profile[0] = 0;
    return PlatformProfileString(kSettingsSection, key, "", profile, kProfileNameSize,
                                 kSettingsFile) > 0;
}

bool ReadSessionProfileName(char letter, char (&profile)[kProfileNameSize]) {
    if (!ReadSessionProfileKey(letter, profile)) return false;
    char gateway[16];
    return PlatformProfileString(profile, "Gateway Name", "", gateway, sizeof gateway,
                                 kSettingsFile) > 0;
}

int ReadSessionProfile(char letter, char (*name)[9], int* rows, int* cols,
                       int* sessionTerminalType) {
    char profile[kProfileNameSize];
    // On failure the outputs are left untouched; on success a null pointer means that value is not
    // wanted.
    if (!ReadSessionProfileName(letter, profile)) return 1;
    if (name) PlatformProfileString(profile, "Session Name", "", *name, 9, kSettingsFile);
    ScreenModel m = ModelOfTerminalType(
        ReadProfileInt(profile, "Terminal Type", kDefaultTerminalType));
    if (rows) *rows = m.rows;
    if (cols) *cols = m.cols;
    if (sessionTerminalType)
        *sessionTerminalType = ReadProfileInt(profile, "Session Terminal Type",
                                              kDefaultSessionTerminalType);
    return 0;
}

}  // namespace hl
