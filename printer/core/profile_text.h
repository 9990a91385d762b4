// Text forms of the "Logfont" and "DevMode" profile keys.
#pragma once

#include <cstddef>

#include "lx_session.h"

namespace lx {

extern const LogfontValues kDefaultLogfont;   // -13,400,...,Courier New

void FormatLogfont(const LogfontValues& font, char* out, size_t outSize);
// Parse the nine integers and the face name (text after the last comma).
void ParseLogfont(const char* text, LogfontValues* font);

void FormatDevMode(const DevModeValues& dm, char* out, size_t outSize);
// Parse the 24 numbers and the two names; false when the text is empty.
bool ParseDevMode(const char* text, DevModeValues* dm);
// True when a "DevMode" text is the 16-bit form (17 numbers and the device
// name): only its first 17 numbers and the device name mean anything.
bool IsSixteenBitDevMode(const char* text);

// "On"/"Off" ignoring case.
bool IsOnText(const char* text);
// Default margin text for the units: "0.25" for 0, else "5".
const char* DefaultMarginText(int units);

}  // namespace lx
