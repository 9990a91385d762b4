/*
 * Turns selector:offset values into flat addresses by searching a table of mapped blocks, and
 * builds word access and parameter conversion on that one lookup. Map adds a block, Flat checks
 * the range and finds the address, and ReadWord, WriteWord and ConvertParameters go through Flat.
 * The zz functions at the end lead the forwarder's own word access to the shared memory object.
 */
#include "far_memory.h"

#include <cstring>

#include "thunk_services.h"

namespace zztest {

FarMemory memory;

// The first block gets 0x2A370010, the second 0x2A3F0010. Only the address is kept, so the caller
// owns the block and must keep it in place while it is mapped.
FarPtr FarMemory::Map(void* block, uint32_t size) {
    // Selectors as a local descriptor table hands them out (TI and RPL 3).
    uint16_t selector = static_cast<uint16_t>(0x2A37 + 8 * blocks_.size());
    blocks_.push_back({selector, static_cast<uint8_t*>(block), size});
    return (uint32_t{selector} << 16) | kFirstOffset;
}

void* FarMemory::Flat(FarPtr p, uint32_t bytes) const {
    uint16_t selector = static_cast<uint16_t>(p >> 16);
    uint32_t offset = p & 0xFFFF;
    for (const Block& b : blocks_) {
        if (b.selector != selector) continue;
        if (offset < kFirstOffset) return nullptr;
        uint32_t at = offset - kFirstOffset;
        // Testing at first keeps the subtraction from wrapping. In a 2-byte block, offset 0x11
        // gives at 1, and a word there fails because 2 > 1.
        if (at > b.size || bytes > b.size - at) return nullptr;
        return b.base + at;
    }
    return nullptr;
}

bool FarMemory::ReadWord(FarPtr p, uint16_t* value) const {
    void* flat = Flat(p, 2);
    if (!flat) return false;
    std::memcpy(value, flat, 2);
    return true;
}

bool FarMemory::WriteWord(FarPtr p, uint16_t value) const {
    void* flat = Flat(p, 2);
    if (!flat) return false;
    std::memcpy(flat, &value, 2);
    return true;
}

uint32_t KernelEntryValue(const char* name) {
    static const char* const kEntries[] = {
        "LoadLibraryEx32W", "FreeLibrary32W", "GetProcAddress32W",
        "GetVDMPointer32W", "CallProc32W"};
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(kEntries[i], name) == 0)
            return (uint32_t{kKernelModule} << 16) |
                   static_cast<uint32_t>(0x10 * (i + 1));
    return 0;
}

bool FarMemory::IsMappedSelector(uint32_t value) const {
    for (const Block& b : blocks_)
        if (b.selector == (value >> 16)) return true;
    return false;
}

bool ConvertParameters(const FarMemory& memory, const uint32_t* params,
                       int count, uint32_t mask, uintptr_t* flat,
                       ConversionReport* report) {
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        // With count 5 and mask 0xF, parameter 0 tests bit 4 and stays raw, while parameters 1 to
        // 4 are converted.
        bool isPointer = (mask >> (count - 1 - i)) & 1;
        if (!isPointer) {
            if (memory.IsMappedSelector(params[i])) ++report->rawFarPointer;
            flat[i] = params[i];
            continue;
        }
        if (params[i] == 0) {
            ++report->nullConverted;
            flat[i] = 0;
            continue;
        }
        // Zero bytes are asked for because the length behind a pointer is not known here; only the
        // place it points to is checked.
        void* p = memory.Flat(params[i], 0);
        if (!p) { ++report->badPointer; ok = false; }
        flat[i] = reinterpret_cast<uintptr_t>(p);
    }
    return ok;
}

}  // namespace zztest

namespace zz {

bool ReadFarWord(FarPtr p, uint16_t* value) {
    return zztest::memory.ReadWord(p, value);
}

bool WriteFarWord(FarPtr p, uint16_t value) {
    return zztest::memory.WriteWord(p, value);
}

}  // namespace zz
