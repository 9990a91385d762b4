// The 32-bit test implementation of the thunk services: the kernel's
// entries over the real loader and DUDEVE32, simulated far memory, and
// switches that leave out KERNEL, any of its entries or the library.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "far_memory.h"

namespace zzwin {

struct Setup {
    bool kernelAbsent = false;
    std::set<std::string> missingKernelEntries;
    bool libraryAbsent = false;   // LoadLibraryEx32W finds nothing
};
extern Setup setup;

struct Record {
    int fixes = 0, unfixes = 0, depth = 0, maxDepth = 0;
    int badKernelEntry = 0;       // an entry called that was not handed out
    int badFixHandle = 0;         // a fix of a handle other than the instance
    zztest::ConversionReport conversion;
    std::vector<uint32_t> lastRaw;   // the last CallProc32W's parameters
    uint32_t lastMask = 0;
};
extern Record record;
extern uint16_t instance;   // the forwarder's own instance handle

}  // namespace zzwin
