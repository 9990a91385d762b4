// The sixteen drawing colours.
#include "gr_colours.h"

namespace gr {

// Fixed RGB values indexed by colour number. Entries 0 and 8 are both black, which is why labelled
// neutral text can switch to colour 8.
const GrRgb kColourTable[kColourTableSize] = {
    MakeRgb(0, 0, 0),       MakeRgb(255, 255, 255), MakeRgb(255, 0, 0),
    MakeRgb(0, 255, 0),     MakeRgb(0, 0, 255),     MakeRgb(0, 255, 255),
    MakeRgb(255, 0, 255),   MakeRgb(255, 255, 0),   MakeRgb(0, 0, 0),
    MakeRgb(0, 0, 128),     MakeRgb(255, 128, 0),   MakeRgb(128, 0, 128),
    MakeRgb(0, 128, 0),     MakeRgb(0, 128, 128),   MakeRgb(128, 128, 0),
    MakeRgb(128, 128, 128),
};

}  // namespace gr
