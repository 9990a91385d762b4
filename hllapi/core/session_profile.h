// The session profiles of the settings file: a key named by the session
// letter in "EHLLAPI.Settings" names the profile's section.
#pragma once

namespace hl {

constexpr int kProfileNameSize = 32;   // up to 31 characters
// The screen models of "Terminal Type" 2 to 5.
struct ScreenModel {
    int rows, cols;
};
ScreenModel ModelOfTerminalType(int terminalType);

// A key of the settings file read as an integer (missing: fallback).
int ReadProfileInt(const char* section, const char* key, int fallback);
// The section named by the letter's key, whether or not it is usable;
// false when the key is missing or empty.
bool ReadSessionProfileKey(char letter, char (&profile)[kProfileNameSize]);
// True when the letter names a profile with a non-empty "Gateway Name".
bool ReadSessionProfileName(char letter, char (&profile)[kProfileNameSize]);
// 1 when ReadSessionProfileName fails; else 0 with the values asked for
// (name: "Session Name", at most 8 characters and a NUL).
int ReadSessionProfile(char letter, char (*name)[9], int* rows, int* cols,
                       int* sessionTerminalType);

}  // namespace hl
