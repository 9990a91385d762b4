// Routines and state shared by the SCS decoder's own files.
#pragma once

#include <cstdint>

#include "lx_platform.h"
#include "scs.h"

namespace lx {

constexpr int kScsTabStops = 256;   // stops indexed by 0-based column / line

// The SCS format state (positions 0-based; printColumn and printLine are
// the program-wide print position).
struct ScsFormat {
    int32_t leftMargin;
    int32_t rightMargin;                 // kept, no effect on the output
    int32_t maxPresentationPosition;     // MPP
    uint8_t horizontalTabs[kScsTabStops];
    int32_t topMargin;
    int32_t bottomMargin;                // kept, no effect on the output
    int32_t maxPageLength;               // MPL
    uint8_t verticalTabs[kScsTabStops];
};
extern ScsFormat scsFormat;

// ---- output into decodedText (scs_output.cpp) ----
// Start a record's output at the start of decodedText.
void BeginScsOutput();
// Write what the buffer holds into currentJob and empty it.
void FlushScsOutput();
void ScsPut(uint8_t byte);
void ScsPutRun(uint8_t byte, int32_t count);
// The FF of a form feed or of a channel skip.

int ScsCarriageReturn();
int ScsFormFeed();
int ScsLineFeed();
int ScsNewLine();
// Print one graphic byte: through the EBCDIC-to-ASCII half when
// `translate`, else as it is.
void ScsPrintGraphic(uint8_t code, bool translate);
// Print `count` graphic bytes in a row, as ScsPrintGraphic does each.
void ScsPrintGraphics(const uint8_t* codes, int count, bool translate);

// ---- format controls (scs_controls.cpp) ----
void ScsHorizontalTab();
void ScsVerticalTab();
void ScsVerticalChannel(uint8_t channelByte);
void ScsBackspace();
// SHF and SVF with the parameters present (count - 1 at most).
void ScsSetHorizontalFormat(const uint8_t* parameters, int count);
void ScsSetVerticalFormat(const uint8_t* parameters, int count);

}  // namespace lx
