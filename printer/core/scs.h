// SCS (LU1) decoder.
#pragma once

#include <cstdint>

namespace lx {

// VcsChannelLines: target line of vertical channels 1 to 12.
extern const int32_t VcsChannelLines[13];

// ProcessScsStream (declared in telnet.h) decodes one record into
// decodedText and writes it into the open job.

// Reset the SCS format state (margins, MPP, tabs, page length, position).
void ResetScsFormat();
// Forget everything the decoder keeps from record to record: the format
// state that "LU1 Honor Format" 310 carries starts from the reset values.
void ResetScsState();

}  // namespace lx
