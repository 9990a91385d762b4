// A recording fake of the 16-bit kernel's services for the native tests:
// a KERNEL whose entries can each be left out, a DUDEVE32 whose entries
// are test functions taking the converted parameters, simulated far
// memory, settings, a trace file held as text and a fixed clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "far_memory.h"

namespace fake {

using Entry32 = std::function<uint32_t(const std::vector<uintptr_t>& args)>;

struct Call32 {
    std::string entry;
    uint32_t mask = 0;
    std::vector<uint32_t> raw;    // as pushed
    std::vector<uintptr_t> flat;  // after conversion
};

struct FatalExit : std::runtime_error {
    using std::runtime_error::runtime_error;
};

extern bool kernelPresent;
extern std::set<std::string> missingKernelEntries;
extern bool libraryPresent;
extern std::map<std::string, Entry32> library;   // DUDEVE32's entries
extern std::map<std::string, std::string> settings;  // EHLLAPI.Settings
extern zztest::ConversionReport conversion;

extern std::vector<std::string> events;   // fix, unfix, lookup X, call X...
extern std::vector<Call32> calls;
extern int fixes, unfixes, unlocks;
extern int badKernelEntry;      // a kernel entry called that was not handed out
extern std::set<uint16_t> fixedHandles;
extern std::string trace;
extern std::string traceFileName;
extern bool traceWriteFails;

void Reset();   // every record, and the forwarder's state
// A mapped block of memory and its far pointer.
struct Block {
    std::vector<uint8_t> bytes;
    uint32_t far = 0;
};
Block& NewBlock(uint32_t size);
uint32_t NewWord(uint16_t value);   // far pointer to a fresh word
uint16_t Word(uint32_t far);        // the word behind it
// A default DUDEVE32: each of the five entries answers with result and
// stores rcStore into the return-code word when it has one.
void InstallLibrary(uint32_t result = 0, uint16_t rcStore = 0);

}  // namespace fake
