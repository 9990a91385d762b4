/*
 * Plays the kernel, DUDEVE32 and the platform for the forwarder and records what it asks of them.
 * A test calls Reset, fills library and settings, and runs LIBMAIN, which finds the entries
 * through GetProcAddress16. A forwarded call then passes through GetProcAddress32W, which hands
 * out a made-up address, and CallProc32W, which turns that address back into a name, converts the
 * parameters and runs the test function of that name. The order of the steps can be read from
 * events.
 */
#include "fake_thunks.h"

#include <cstring>
#include <memory>

#include "forwarder.h"
#include "hl_platform.h"
#include "settings.h"

namespace fake {

// False until Reset runs, like libraryPresent, so a test that skips Reset finds neither KERNEL nor
// DUDEVE32.
bool kernelPresent;
std::set<std::string> missingKernelEntries;
bool libraryPresent;
std::map<std::string, Entry32> library;
std::map<std::string, std::string> settings;
zztest::ConversionReport conversion;
std::vector<std::string> events;
std::vector<Call32> calls;
int fixes, unfixes, unlocks;
int badKernelEntry;
std::set<uint16_t> fixedHandles;
std::string trace;
std::string traceFileName;
bool traceWriteFails;

namespace {

const uint32_t kModule32 = 0x10000000;
// Held by pointer so that the references NewBlock returns stay valid when the vector grows.
std::vector<std::unique_ptr<Block>> blocks;
std::vector<std::string> entryNames;   // address - 0x7000 indexes it

// Counts a wrong entry instead of stopping, so the call still runs and the test checks
// badKernelEntry afterwards.
void CheckEntry(zz::FarProc entry, const char* name) {
    if (entry == 0 || entry != zztest::KernelEntryValue(name) ||
        missingKernelEntries.count(name))
        ++badKernelEntry;
}

}  // namespace

void Reset() {
    kernelPresent = true;
    missingKernelEntries.clear();
    libraryPresent = true;
    library.clear();
    settings.clear();
    // Selectors start again from the first value, so a far pointer kept from before Reset may
    // reach a new block.
    zztest::memory.Clear();
    conversion = {};
    events.clear();
    calls.clear();
    fixes = unfixes = unlocks = 0;
    badKernelEntry = 0;
    fixedHandles.clear();
    trace.clear();
    traceFileName.clear();
    traceWriteFails = false;
    blocks.clear();
    entryNames.clear();
    // Capabilities and module32 go back to 0, so LIBMAIN must run again before a call can be
    // forwarded.
    zz::forwarder = zz::ForwarderState();
    hl::settings = hl::LibrarySettings();
}

Block& NewBlock(uint32_t size) {
    blocks.push_back(std::make_unique<Block>());
    Block& b = *blocks.back();
    // The size is set before Map takes the address; resizing bytes later could move the storage
    // and leave the table pointing at the old place.
    b.bytes.assign(size, 0);
    b.far = zztest::memory.Map(b.bytes.data(), size);
    return b;
}

uint32_t NewWord(uint16_t value) {
    Block& b = NewBlock(2);
    // Low byte first: 0x1234 is stored as 34 12, the order in which a little-endian host reads it
    // back.
    b.bytes[0] = value & 0xFF;
    b.bytes[1] = value >> 8;
    return b.far;
}

uint16_t Word(uint32_t far) {
    uint16_t v = 0;
    zz::ReadFarWord(far, &v);
    return v;
}

void InstallLibrary(uint32_t result, uint16_t rcStore) {
    auto storeRc = [rcStore](uintptr_t p) {
        if (p) std::memcpy(reinterpret_cast<void*>(p), &rcStore, 2);
    };
    // The lambdas capture by value, as they run long after InstallLibrary has returned. The return
    // code is the last parameter, a[3] of four here and a[4] of five in the async entry, where the
    // window comes first.
    library["WinHLLAPI"] = [=](const std::vector<uintptr_t>& a) {
        storeRc(a[3]);
        return result;
    };
    library["WinHLLAPIAsync32"] = [=](const std::vector<uintptr_t>& a) {
        storeRc(a[4]);
        return result;
    };
    for (const char* name : {"WinHLLAPIStartup32", "WinHLLAPICleanup",
                             "WinHLLAPICancelAsyncRequest32"})
        library[name] = [=](const std::vector<uintptr_t>&) { return result; };
}

}  // namespace fake

namespace zz {

uint16_t GetModuleHandle16(const char* name) {
    fake::events.push_back(std::string("module ") + name);
    return fake::kernelPresent && std::strcmp(name, "KERNEL") == 0
               ? zztest::kKernelModule
               : 0;
}

FarProc GetProcAddress16(uint16_t module, const char* name) {
    fake::events.push_back(std::string("kernel ") + name);
    if (module != zztest::kKernelModule ||
        fake::missingKernelEntries.count(name))
        return 0;
    return zztest::KernelEntryValue(name);
}

uint32_t LoadLibraryEx32W(FarProc entry, const char* name, uint32_t file,
                          uint32_t flags) {
    fake::CheckEntry(entry, "LoadLibraryEx32W");
    fake::events.push_back(std::string("load ") + name);
    // The forwarder must pass 0 for both; anything else is counted with the bad entries.
    if (file != 0 || flags != 0) ++fake::badKernelEntry;
    return fake::libraryPresent && std::strcmp(name, "DUDEVE32.DLL") == 0
               ? fake::kModule32
               : 0;
}

uint32_t FreeLibrary32W(FarProc entry, uint32_t module) {
    fake::CheckEntry(entry, "FreeLibrary32W");
    fake::events.push_back("free " + std::to_string(module));
    return module == fake::kModule32;
}

uint32_t GetProcAddress32W(FarProc entry, uint32_t module, const char* name) {
    fake::CheckEntry(entry, "GetProcAddress32W");
    fake::events.push_back(std::string("lookup ") + name);
    if (module != fake::kModule32 || !fake::library.count(name)) return 0;
    // Each successful lookup gets a new address, even for a repeated name: 0x7000, then 0x7001. An
    // address therefore leads back to the one lookup that gave it.
    fake::entryNames.push_back(name);
    return 0x7000u + static_cast<uint32_t>(fake::entryNames.size() - 1);
}

uint32_t CallProc32W(FarProc entry, const uint32_t* params, int count,
                     uint32_t proc32, uint32_t mask) {
    fake::CheckEntry(entry, "CallProc32W");
    // An address below 0x7000 wraps to a large unsigned index, so the one test below rejects
    // values on both sides of the range.
    uint32_t index = proc32 - 0x7000u;
    if (index >= fake::entryNames.size()) {
        ++fake::badKernelEntry;
        return 0;
    }
    fake::Call32 call;
    call.entry = fake::entryNames[index];
    call.mask = mask;
    call.raw.assign(params, params + count);
    call.flat.assign(count, 0);
    fake::events.push_back("call " + call.entry);
    bool ok = zztest::ConvertParameters(zztest::memory, params, count, mask,
                                        call.flat.data(), &fake::conversion);
    // Recorded before the result of the conversion is acted on, so a test can still inspect a call
    // whose bad pointer kept the entry from running.
    fake::calls.push_back(call);
    if (!ok) return 0;
    return fake::library[call.entry](call.flat);
}

void GlobalFix16(uint16_t handle) {
    ++fake::fixes;
    fake::fixedHandles.insert(handle);
    fake::events.push_back("fix");
}

void GlobalUnfix16(uint16_t handle) {
    ++fake::unfixes;
    // Goes into the same set as in GlobalFix16, so the set holds a single handle only when both
    // calls were given the same one.
    fake::fixedHandles.insert(handle);
    fake::events.push_back("unfix");
}

void UnlockData16() { ++fake::unlocks; }

}  // namespace zz

// The library platform calls the forwarder shares.
namespace hl {

int PlatformProfileString(const char* section, const char* key,
                          const char* defaultText, char* out, int size,
                          const char* file) {
    std::string value = defaultText;
    if (std::strcmp(section, "EHLLAPI.Settings") == 0 &&
        std::strcmp(file, "CORVAN.INI") == 0 && fake::settings.count(key))
        value = fake::settings[key];
    if (size <= 0) return 0;
    // Leaves room for the terminator: with size 4, a value of five characters is cut to three and
    // 3 is returned.
    size_t n = value.size() < static_cast<size_t>(size - 1) ? value.size()
                                                            : size - 1;
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

void PlatformTimeOfDay(int* h, int* m, int* s) {
    *h = 9;
    *m = 5;
    *s = 7;
}

int PlatformAppendFile(const char* path, const char* bytes, int length) {
    fake::events.push_back("trace");
    // A failed write still leaves its event, but the trace text and file name stay as they were.
    if (fake::traceWriteFails) return -1;
    fake::traceFileName = path;
    fake::trace.append(bytes, length);
    return length;
}

// Throwing keeps control from returning to the caller, as after a real exit, while letting the
// test catch it and read the text.
void PlatformFatalExit(const char* text) { throw fake::FatalExit(text); }

}  // namespace hl
