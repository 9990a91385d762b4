// Simulated 16-bit memory for the forwarder's test implementations: a
// selector table that maps selector:offset far pointers onto blocks of
// flat memory.  Offsets of a block start at kFirstOffset, so the flat
// address of a far pointer never equals its raw value and a pointer passed
// on unconverted is caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zztest {

using FarPtr = uint32_t;

class FarMemory {
public:
    static const uint16_t kFirstOffset = 0x0010;

    // A far pointer to the start of the block (a new selector).
    FarPtr Map(void* block, uint32_t size);
    // The flat address of p when [p, p + bytes) lies in a mapped block,
    // else null.
    void* Flat(FarPtr p, uint32_t bytes) const;
    // The word at p; false when it lies outside the mapped blocks.
    bool ReadWord(FarPtr p, uint16_t* value) const;
    bool WriteWord(FarPtr p, uint16_t value) const;
    // True when the selector of value is one of the table's.
    bool IsMappedSelector(uint32_t value) const;
    void Clear() { blocks_.clear(); }

private:
    struct Block { uint16_t selector; uint8_t* base; uint32_t size; };
    std::vector<Block> blocks_;
};

// The simulated memory of the test implementations; the forwarder's
// ReadFarWord and WriteFarWord reach it.
extern FarMemory memory;

// Conversion as CallProc32W does it: parameter i (in push order) of count
// is a far pointer when bit (count - 1 - i) of mask is set.
struct ConversionReport {
    int nullConverted = 0;   // a null far pointer was given to convert
    int badPointer = 0;      // a masked value that maps to no memory
    int rawFarPointer = 0;   // an unmasked value that is a mapped far pointer
};
// Fills flat[0..count) (each pointer-sized); returns false when a masked
// value could not be converted.
bool ConvertParameters(const FarMemory& memory, const uint32_t* params,
                       int count, uint32_t mask, uintptr_t* flat,
                       ConversionReport* report);

// The value the test KERNEL hands out for one of its five thunk entries
// (LoadLibraryEx32W, FreeLibrary32W, GetProcAddress32W, GetVDMPointer32W,
// CallProc32W); 0 for any other name.
uint32_t KernelEntryValue(const char* name);
constexpr uint16_t kKernelModule = 0x0117;

}  // namespace zztest
