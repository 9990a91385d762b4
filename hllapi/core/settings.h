// The library's settings, read once at load from its private settings file.
#pragma once

#include <cstdint>

namespace hl {

constexpr const char* kSettingsFile = "VELDOR.INI";
constexpr const char* kSettingsSection = "EHLLAPI.Settings";

struct LibrarySettings {
    bool trace = false;
    char traceFile[128] = "C:\\EHLLAPI.TRC";
    bool returnExtraSessionInfo = false;
    bool startMinimized = true;
    bool autoUnload = false;
    bool autoSync = false;
    int autoStartDelay = 1;              // seconds
    bool convertNulls = true;
    char systemName[32] = "VELDOR";      // kept upper-cased
    bool updateScreenAfterCopy = false;
    char installedAtom[48] = "VELDOR-INSTALLED";
    uint16_t version = 0x0101;
};

extern LibrarySettings settings;

// Reads every key of the section (defaults for what is missing), upper-cases
// the System Name and builds the installed-atom name.
void LoadSettings();
// One On/Off key: defaultIndex 0 supplies "Off", 1 "On"; true for On.
bool ReadOnOffSetting(const char* section, const char* key, int defaultIndex,
                      const char* file);
// The length of a text the On/Off reader looks at.
constexpr int kOnOffTextMax = 31;

}  // namespace hl
