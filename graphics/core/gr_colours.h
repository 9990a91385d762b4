// The sixteen drawing colours.
#pragma once

#include "gr_types.h"

namespace gr {

constexpr int kColourTableSize = 16;
extern const GrRgb kColourTable[kColourTableSize];

}  // namespace gr
