/*
 * Drives the forwarder's 16-bit exports over a fake of the thunk services and checks what reaches
 * the 32-bit side, what comes back and what is traced. A test usually sets fake settings, library
 * entries or missing parts first and then calls LIBMAIN, because the forwarder picks them up
 * during load. The exports get far pointers into fake memory, and the fake's lists of events,
 * calls and trace text are compared afterwards. That state is global, so the fixture resets it
 * before each test, and loops that load again reset it for each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_thunks.h"
#include "forwarder.h"
#include "settings.h"

namespace {

const uint16_t kInstance = 0x1237;

// Loads the forwarder over the fake with tracing on.
void Load(bool trace = true) {
    // The setting has to be in place before LIBMAIN, which reads it during load. With trace false
    // nothing is stored, and an absent setting counts as off.
    if (trace) fake::settings["Trace"] = "On";
    zz::LIBMAIN(kInstance, 0x1236, 0x400, 0);
}

// Far pointers to the words of one call, as the exports take them. The rc word carries the
// position in and the return code out.
struct CallBlock {
    uint32_t function, data, length, rc;
    fake::Block* bytes;
};

// The length word does not depend on the text, so a test can pass 80 with an empty text. The text
// must fit the 64-byte block, since it is copied without a check.
CallBlock NewCall(uint16_t function, const char* text, uint16_t length,
                  uint16_t position) {
    CallBlock c;
    c.function = fake::NewWord(function);
    c.bytes = &fake::NewBlock(64);
    std::memcpy(c.bytes->bytes.data(), text, std::strlen(text));
    c.data = c.bytes->far;
    c.length = fake::NewWord(length);
    c.rc = fake::NewWord(position);
    return c;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + 1))
        ++n;
    return n;
}

class Forwarder : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }
    // Runs after each test, so they all also check that fixes and unfixes balance, that the fake
    // counted no wrong kernel entry or pointer conversion, and that the fixed handle was the one
    // given to LIBMAIN.
    void TearDown() override {
        EXPECT_EQ(fake::fixes, fake::unfixes);
        EXPECT_EQ(fake::badKernelEntry, 0);
        EXPECT_EQ(fake::conversion.nullConverted, 0);
        EXPECT_EQ(fake::conversion.badPointer, 0);
        EXPECT_EQ(fake::conversion.rawFarPointer, 0);
        for (uint16_t h : fake::fixedHandles) EXPECT_EQ(h, kInstance);
    }
};

// ---- load ----

TEST_F(Forwarder, LoadReadsTraceSettingsFromCorvanIni) {
    // The match ignores case but takes the whole value: "ON" turns tracing on, "Onn" does not. The
    // null row leaves the setting out altogether.
    struct { const char* value; bool on; } cases[] = {
        {"On", true}, {"on", true}, {"ON", true}, {"1", false},
        {"yes", false}, {"", false}, {"Onn", false}, {nullptr, false}};
    for (auto& c : cases) {
        // Without the reset, the load line traced for "ON" would still be there when "1" expects
        // an empty trace.
        fake::Reset();
        if (c.value) fake::settings["Trace"] = c.value;
        zz::LIBMAIN(kInstance, 0, 0, 0);
        EXPECT_EQ(hl::settings.trace, c.on) << (c.value ? c.value : "none");
        EXPECT_EQ(fake::trace.empty(), !c.on);
    }
    fake::Reset();
    Load();
    EXPECT_EQ(fake::traceFileName, "C:\\EHLLAPI.TRC");
    fake::Reset();
    fake::settings["Trace Filename"] = "D:\\LOGS\\FWD.TRC";
    Load();
    EXPECT_EQ(fake::traceFileName, "D:\\LOGS\\FWD.TRC");
}

// The third LIBMAIN argument decides: 0 leaves the count at 0, 0x400 raises it to 1. There is no
// reset in between, so the 1 comes from the second load alone.
TEST_F(Forwarder, LoadUnlocksDataOnlyWithAHeap) {
    zz::LIBMAIN(kInstance, 0, 0, 0);
    EXPECT_EQ(fake::unlocks, 0);
    zz::LIBMAIN(kInstance, 0, 0x400, 0);
    EXPECT_EQ(fake::unlocks, 1);
    EXPECT_EQ(zz::forwarder.instance, kInstance);
}

TEST_F(Forwarder, LoadLooksKernelEntriesUpInOrderAndLoadsTheLibrary) {
    Load();
    // The order matters: the lookups need the module handle, the library is loaded after all five
    // of them, and the trace line comes last because it reports the module and the capability
    // bits.
    std::vector<std::string> expected = {
        "module KERNEL",           "kernel LoadLibraryEx32W",
        "kernel FreeLibrary32W",   "kernel GetProcAddress32W",
        "kernel GetVDMPointer32W", "kernel CallProc32W",
        "load DUDEVE32.DLL",       "trace"};
    EXPECT_EQ(fake::events, expected);
    EXPECT_EQ(zz::forwarder.capabilities, 0x7Fu);
    EXPECT_EQ(fake::trace, "09:05:07 ZIZAZOD16 - Loaded DUDEVE32.DLL - "
                           "hInst32: 10000000, CapBits 7f\r\n");
}

// Each kernel entry missing in turn: its bit stays clear, and what needs
// it gives the missing-entry results.
TEST_F(Forwarder, EachKernelEntryMissingInTurn) {
    // The masks show which bit belongs to which entry: 0x7F less bit 0 is 0x7E for
    // LoadLibraryEx32W, less bit 3 is 0x77 for CallProc32W, less bit 4 is 0x6F for
    // GetVDMPointer32W. Without KERNEL all five entry bits go, which leaves 0x60.
    struct {
        const char* entry;
        uint32_t caps;
        bool loaded, forwards, freed;
    } cases[] = {
        {"LoadLibraryEx32W", 0x7E, false, false, false},
        {"FreeLibrary32W", 0x7D, true, true, false},
        {"GetProcAddress32W", 0x7B, true, false, true},
        {"GetVDMPointer32W", 0x6F, true, true, true},
        {"CallProc32W", 0x77, true, false, true},
        {"KERNEL", 0x60, false, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.entry);
        fake::Reset();
        if (std::strcmp(c.entry, "KERNEL") == 0)
            fake::kernelPresent = false;
        else
            fake::missingKernelEntries.insert(c.entry);
        // The entries return 0x00010000, whose low word is 0, so the forwarded startup below
        // expects 0.
        fake::InstallLibrary(0x00010000, 0);
        Load();
        EXPECT_EQ(zz::forwarder.capabilities, c.caps);
        EXPECT_EQ(zz::forwarder.module32 != 0, c.loaded);
        EXPECT_EQ(Count(fake::trace, "Unable to load DUDEVE32.DLL"),
                  c.loaded ? 0 : 1);

        // Forwarding needs a loaded module, a lookup and a call, so losing any one of these ends
        // in return code 9. The word starts at 0x55, so both 0 and 9 show that it was written.
        CallBlock b = NewCall(1, "A", 1, 0x55);
        zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
        EXPECT_EQ(fake::Word(b.rc), c.forwards ? 0 : 9);
        EXPECT_EQ(zz::WINHLLAPISTARTUP(0x0101, fake::NewBlock(130).far),
                  c.forwards ? 0 : 0xF003);
        EXPECT_EQ(fake::calls.size(), c.forwards ? 2u : 0u);
        EXPECT_EQ(Count(fake::trace, "Unable to retrieve"),
                  c.forwards ? 0 : 2);
        zz::WEP(0);
        bool freed = false;
        // With position 0, rfind tests just the start of the event, so the lookup "kernel
        // FreeLibrary32W" does not count as a free.
        for (auto& e : fake::events) freed |= e.rfind("free ", 0) == 0;
        EXPECT_EQ(freed, c.freed);
    }
}

// ---- forwarding ----

TEST_F(Forwarder, EveryExportPassesItsEntryCountAndMask) {
    fake::InstallLibrary(0x12340005, 0);
    Load();
    fake::Block& hllData = fake::NewBlock(130);
    CallBlock b = NewCall(8, "", 80, 1);
    // raw lists the parameters as CallProc32W should get them. The window handle 0x2C4 is expected
    // as 0xFFFF02C4, and the 32-bit result 0x12340005 comes back as its low word, 5. WINHLLAPI
    // answers through the rc word, so its lambda supplies a plain 0.
    struct {
        std::function<uint16_t()> run;
        const char* entry;
        uint32_t mask;
        std::vector<uint32_t> raw;
        uint16_t result;
    } cases[] = {
        {[&] { zz::WINHLLAPI(b.function, b.data, b.length, b.rc); return 0; },
         "WinHLLAPI", 0xF, {b.function, b.data, b.length, b.rc}, 0},
        {[&] { return zz::WINHLLAPIASYNC(0x2C4, b.function, b.data, b.length,
                                         b.rc); },
         "WinHLLAPIAsync32", 0xF,
         {0xFFFF02C4, b.function, b.data, b.length, b.rc}, 5},
        {[&] { return zz::WINHLLAPISTARTUP(0x0101, hllData.far); },
         "WinHLLAPIStartup32", 0x1, {0x0101, hllData.far}, 5},
        {[&] { return zz::WINHLLAPICLEANUP(); }, "WinHLLAPICleanup", 0x0, {},
         5},
        {[&] { return zz::WINHLLAPICANCELASYNCREQUEST(0xFFFE, 0x8004); },
         "WinHLLAPICancelAsyncRequest32", 0x0, {0xFFFE, 0x8004}, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Clears what Load and the previous case recorded, so that calls[0] and the event list
        // belong to this export.
        fake::calls.clear();
        fake::events.clear();
        EXPECT_EQ(c.run(), c.result);
        ASSERT_EQ(fake::calls.size(), 1u);
        const fake::Call32& call = fake::calls[0];
        EXPECT_EQ(call.entry, c.entry);
        EXPECT_EQ(call.mask, c.mask);
        EXPECT_EQ(call.raw, c.raw);
        // Converted pointers reach the caller's memory; others pass as is.
        for (size_t i = 0; i < c.raw.size(); ++i) {
            // The last parameter has bit 0. For startup, with two parameters and mask 0x1, the
            // version at i = 0 looks at bit 1 and passes as is, while the pointer at i = 1 looks
            // at bit 0 and is converted.
            bool pointer = (c.mask >> (c.raw.size() - 1 - i)) & 1;
            uintptr_t want = pointer ? reinterpret_cast<uintptr_t>(
                                           zztest::memory.Flat(c.raw[i], 0))
                                     : c.raw[i];
            EXPECT_EQ(call.flat[i], want) << i;
        }
        // Fixed around a fresh lookup and the call, nothing cached.
        std::vector<std::string> core;
        for (auto& e : fake::events)
            if (e != "trace") core.push_back(e);
        std::vector<std::string> expected = {
            "fix", std::string("lookup ") + c.entry,
            std::string("call ") + c.entry, "unfix"};
        EXPECT_EQ(core, expected);
    }
}

TEST_F(Forwarder, ConvertedPointersReachTheCallersWords) {
    // This entry writes through the flat pointers and the test reads back through the far ones.
    // Length goes from 80 to 5 and the return code from 1 to 0, so an entry that worked on copies
    // would fail.
    fake::library["WinHLLAPI"] = [](const std::vector<uintptr_t>& a) {
        uint16_t* length = reinterpret_cast<uint16_t*>(a[2]);
        char* data = reinterpret_cast<char*>(a[1]);
        std::memcpy(data, "HELLO", 5);
        *length = 5;
        uint16_t rc = 0;
        std::memcpy(reinterpret_cast<void*>(a[3]), &rc, 2);
        return 0u;
    };
    Load();
    CallBlock b = NewCall(8, "", 80, 1);
    zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
    EXPECT_EQ(std::string(b.bytes->bytes.begin(), b.bytes->bytes.begin() + 5),
              "HELLO");
    EXPECT_EQ(fake::Word(b.length), 5);
    EXPECT_EQ(fake::Word(b.rc), 0);
}

TEST_F(Forwarder, NullFarPointersPassAsNullUnconverted) {
    fake::InstallLibrary(3, 0);
    Load();
    uint32_t fn = fake::NewWord(2), len = fake::NewWord(0);
    uint32_t rc = fake::NewWord(0);
    zz::WINHLLAPI(fn, 0, len, rc);
    zz::WINHLLAPIASYNC(0x44, fn, 0, 0, rc);
    EXPECT_EQ(zz::WINHLLAPISTARTUP(0x0101, 0), 3);
    ASSERT_EQ(fake::calls.size(), 3u);
    // Data is null and is the second of four parameters, so bit 2 is cleared and 1111 becomes
    // 1011, or 0xB. In the async call the third and fourth of five are null, which gives 01001, or
    // 0x9.
    EXPECT_EQ(fake::calls[0].mask, 0xBu);
    EXPECT_EQ(fake::calls[0].flat[1], 0u);
    EXPECT_EQ(fake::calls[1].mask, 0x9u);
    EXPECT_EQ(fake::calls[1].flat[2], 0u);
    EXPECT_EQ(fake::calls[1].flat[3], 0u);
    EXPECT_EQ(fake::calls[2].mask, 0x0u);
    EXPECT_EQ(fake::calls[2].flat[1], 0u);
    EXPECT_NE(Count(fake::trace, "Data: 0, Len 0"), 0);
}

// Sets the bits directly instead of loading, to test each thunk's own guard. 0x3F lacks bit 6, so
// the handle becomes 0; 0x77 lacks bit 3 and 0x7B bit 2, so those thunks return 0 without reaching
// the kernel, as the empty event list shows.
TEST_F(Forwarder, WindowHandleWidenedOnlyWithItsCapabilityBit) {
    zz::forwarder.capabilities = 0x7F;
    EXPECT_EQ(zz::ThunkHwnd(0x1234), 0xFFFF1234u);
    zz::forwarder.capabilities = 0x3F;
    EXPECT_EQ(zz::ThunkHwnd(0x1234), 0u);
    zz::forwarder.capabilities = 0x77;
    EXPECT_EQ(zz::ThunkCallProc32(0x7000, 0, 0, nullptr), 0u);
    zz::forwarder.capabilities = 0x7B;
    EXPECT_EQ(zz::CallGetProcAddress32W(0x10000000, "WinHLLAPI"), 0u);
    EXPECT_TRUE(fake::events.empty());
}

// ---- missing entries ----

// DUDEVE32 absent: every export gives the table's result and line, and
// nothing is looked up in a module that is not there.
TEST_F(Forwarder, LibraryAbsent) {
    fake::libraryPresent = false;
    // The entries are installed even so, which leaves the absent module as the sole reason for the
    // failures below.
    fake::InstallLibrary();
    Load();
    EXPECT_EQ(fake::trace,
              "09:05:07 ZIZAZOD16 - Unable to load DUDEVE32.DLL\r\n");
    fake::trace.clear();
    CallBlock b = NewCall(1, "A", 1, 0);
    zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
    EXPECT_EQ(fake::Word(b.rc), 9);
    // The trace prints the far data pointer, whose value comes from the fake, so the expected text
    // has to be built at run time.
    char expect[200];
    std::snprintf(expect, sizeof expect,
                  "09:05:07 ZIZAZOD16 (1) Call Connect PS, Data: %x, Len 1, "
                  "PsPos 0\r\n"
                  "09:05:07 ZIZAZOD16 - Unable to retrieve lpfnWHLLAPI!\r\n"
                  "09:05:07 ZIZAZOD16 (1) Exit Connect PS, Data: %x, Len 1, "
                  "Rc 9\r\n",
                  b.data, b.data);
    EXPECT_EQ(fake::trace, expect);

    fake::trace.clear();
    CallBlock w = NewCall(4, "", 0, 0);
    EXPECT_EQ(zz::WINHLLAPIASYNC(0x22, w.function, w.data, w.length, w.rc), 0);
    EXPECT_EQ(fake::Word(w.rc), 9);
    // Async functions are traced with 1000 added to their number, so function 4 shows as 1004.
    EXPECT_EQ(Count(fake::trace, "(1004) Call Async Wait"), 1);
    EXPECT_EQ(Count(fake::trace, "lpfnWinHLLAPIAsync32!"), 1);
    EXPECT_EQ(Count(fake::trace, "(1004) Exit Async Wait"), 1);
    EXPECT_EQ(Count(fake::trace, "Rc 9"), 1);

    // The missing result differs by export: cleanup gives 0, startup and cancel give 0xF003. These
    // three trace a single line, without the Call and Exit lines seen above.
    struct { std::function<uint16_t()> run; uint16_t result; const char* line; }
    cases[] = {
        {[] { return zz::WINHLLAPISTARTUP(0x0101, fake::NewBlock(130).far); },
         0xF003, "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPIStartup32!\r\n"},
        {[] { return zz::WINHLLAPICLEANUP(); }, 0,
         "ZIZAZOD16 - Unable to retrieve lpfnWinHLLAPICleanup!\r\n"},
        {[] { return zz::WINHLLAPICANCELASYNCREQUEST(1, 4); }, 0xF003,
         "ZIZAZOD16 - Unable to retrieve "
         "lpfnWinHLLAPICancelAsyncRequest32!\r\n"},
    };
    for (auto& c : cases) {
        fake::trace.clear();
        EXPECT_EQ(c.run(), c.result) << c.line;
        EXPECT_EQ(fake::trace, std::string("09:05:07 ") + c.line);
    }
    for (auto& e : fake::events) EXPECT_NE(e.rfind("lookup", 0), 0u) << e;
    EXPECT_TRUE(fake::calls.empty());
}

// DUDEVE32 loaded but without one entry: that export alone gives its
// missing result; the others still forward.
TEST_F(Forwarder, EachEntryMissingInTurn) {
    for (int i = 0; i < zz::kFwdEntries; ++i) {
        const zz::ForwardedEntry& e = zz::kForwardedEntries[i];
        SCOPED_TRACE(e.entryName);
        fake::Reset();
        fake::InstallLibrary(0x00AA0042, 0x1111);
        // InstallLibrary fills in the entries, so the erase has to follow it.
        fake::library.erase(e.entryName);
        Load();
        CallBlock b = NewCall(4, "", 0, 0);
        // Braces evaluate from left to right, so the first lambda reads the rc word before the
        // async call can change it. The slots must follow the order of kForwardedEntries, because
        // the loop below compares them by index.
        uint16_t results[] = {
            [&] { zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
                  return fake::Word(b.rc); }(),
            zz::WINHLLAPIASYNC(0x22, b.function, b.data, b.length, b.rc),
            zz::WINHLLAPISTARTUP(0x0101, fake::NewBlock(130).far),
            zz::WINHLLAPICLEANUP(),
            zz::WINHLLAPICANCELASYNCREQUEST(1, 4),
        };
        for (int j = 0; j < zz::kFwdEntries; ++j) {
            // Slot 0 holds the rc word, where the library entry put 0x1111; the others hold the
            // low word of 0x00AA0042. When its own entry is missing, slot 0 expects 9 and the
            // others expect the table's missingResult.
            uint16_t want = j == 0 ? 0x1111 : 0x0042;
            if (j == i)
                want = i == 0 ? 9 : zz::kForwardedEntries[j].missingResult;
            EXPECT_EQ(results[j], want) << j;
        }
        if (i == zz::kFwdAsync) {
            EXPECT_EQ(fake::Word(b.rc), 9);
        }
        // Five exports ran and one had no entry, which leaves four calls.
        EXPECT_EQ(fake::calls.size(), 4u);
        EXPECT_EQ(Count(fake::trace, e.missingLine), 1);
        EXPECT_EQ(Count(fake::trace, "Unable to retrieve"), 1);
    }
}

TEST_F(Forwarder, BlockingHookExportsAnswerAtOnce) {
    fake::InstallLibrary(7, 0);
    // Gives the library a non-zero hook result to find, so the zeros below, with no event and no
    // call, show that these exports answer without it.
    fake::library["WinHLLAPISetBlockingHook"] =
        [](const std::vector<uintptr_t>&) { return 0x11112222u; };
    Load();
    fake::events.clear();
    EXPECT_EQ(zz::WINHLLAPIISBLOCKING(), 0);
    EXPECT_EQ(zz::WINHLLAPISETBLOCKINGHOOK(fake::NewBlock(4).far), 0u);
    EXPECT_EQ(zz::WINHLLAPIUNHOOKBLOCKINGHOOK(), 0);
    EXPECT_EQ(zz::WINHLLAPICANCELBLOCKINGCALL(), 0);
    EXPECT_TRUE(fake::events.empty());
    EXPECT_TRUE(fake::calls.empty());
}

TEST_F(Forwarder, UnloadFreesTheLibraryOnce) {
    Load();
    fake::events.clear();
    EXPECT_EQ(zz::WEP(0), 1);
    EXPECT_EQ(zz::WEP(0), 1);
    // 268435456 is 0x10000000, the module value in the load line. The second WEP still returns 1
    // and traces, but frees nothing.
    std::vector<std::string> expected = {"free 268435456", "trace", "trace"};
    EXPECT_EQ(fake::events, expected);
    EXPECT_EQ(Count(fake::trace, "09:05:07 ZIZAZOD16 - Unloading DLL\r\n"), 2);
}

// ---- trace lines ----

TEST_F(Forwarder, CallAndExitLines) {
    // Changes both words so that the two trace lines differ: Len 3 and PsPos 12 go in, Len 7 and
    // Rc 24 come out. The null checks serve the last call of this test, which passes null for
    // both.
    fake::library["WinHLLAPI"] = [](const std::vector<uintptr_t>& a) {
        uint16_t rc = 24, len = 7;
        if (a[3]) std::memcpy(reinterpret_cast<void*>(a[3]), &rc, 2);
        if (a[2]) std::memcpy(reinterpret_cast<void*>(a[2]), &len, 2);
        return 0u;
    };
    // Changes the return code but not the length, so the async exit line keeps Len 3. The result
    // 0x00030002 comes back as 2.
    fake::library["WinHLLAPIAsync32"] = [](const std::vector<uintptr_t>& a) {
        uint16_t rc = 0;
        std::memcpy(reinterpret_cast<void*>(a[4]), &rc, 2);
        return 0x00030002u;
    };
    Load();
    struct {
        uint16_t fn;
        bool async;
        const char* name;
        int traced;
    } cases[] = {
        {6, false, "Search PS", 6},
        {52, false, "Unknown HLLAPI Function", 52},
        {201, false, "Unknown HLLAPI Function", 201},
        {4, true, "Async Wait", 1004},   {90, true, "Async Send File", 1090},
        {8, true, "Unknown HLLAPI Function", 1008},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake::trace.clear();
        CallBlock b = NewCall(c.fn, "ABC", 3, 12);
        if (c.async) {
            EXPECT_EQ(zz::WINHLLAPIASYNC(0x30, b.function, b.data, b.length,
                                         b.rc), 2);
        } else {
            zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
        }
        char expect[300];
        std::snprintf(expect, sizeof expect,
                      "09:05:07 ZIZAZOD16 (%d) Call %s, Data: %x, Len 3, "
                      "PsPos 12\r\n"
                      "09:05:07 ZIZAZOD16 (%d) Exit %s, Data: %x, Len %d, "
                      "Rc %d\r\n",
                      c.traced, c.name, b.data, c.traced, c.name, b.data,
                      c.async ? 3 : 7, c.async ? 0 : 24);
        EXPECT_EQ(fake::trace, expect);
    }
    // Null length and return-code pointers print as 0.
    fake::trace.clear();
    zz::WINHLLAPI(fake::NewWord(7), 0, 0, 0);
    EXPECT_EQ(fake::trace,
              "09:05:07 ZIZAZOD16 (7) Call Query Cursor, Data: 0, Len 0, "
              "PsPos 0\r\n"
              "09:05:07 ZIZAZOD16 (7) Exit Query Cursor, Data: 0, Len 0, "
              "Rc 0\r\n");
}

TEST_F(Forwarder, NoTraceLinesWhenTracingIsOff) {
    // The absent library makes these calls fail, so there would be lines to write if tracing were
    // on. The 9 shows that the result does not depend on tracing.
    fake::libraryPresent = false;
    Load(false);
    CallBlock b = NewCall(1, "A", 1, 0);
    zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
    zz::WINHLLAPIASYNC(1, b.function, b.data, b.length, b.rc);
    zz::WINHLLAPISTARTUP(0x101, 0);
    zz::WEP(0);
    EXPECT_EQ(fake::Word(b.rc), 9);
    EXPECT_EQ(fake::trace, "");
}

TEST_F(Forwarder, UnwritableTraceFileLeavesCallsAlone) {
    fake::traceWriteFails = true;
    fake::InstallLibrary(0, 0);
    Load();
    // The return code starts at 0x77 and must end at 0, which shows that the call went through
    // although no trace line could be written.
    CallBlock b = NewCall(2, "", 0, 0x77);
    zz::WINHLLAPI(b.function, b.data, b.length, b.rc);
    EXPECT_EQ(fake::Word(b.rc), 0);
    EXPECT_EQ(fake::calls.size(), 1u);
}

TEST_F(Forwarder, TprintfEndsTheProgramAt510Bytes) {
    hl::settings.trace = true;
    // The time stamp and its space take 9 characters, so 500 more give 509 and fit. One more makes
    // 510, which ends the program before anything is written, so the trace stays at 509.
    std::string text(500, 'x');
    zz::tprintf("%s", text.c_str());
    EXPECT_EQ(fake::trace.size(), 509u);
    text += 'x';
    try {
        zz::tprintf("%s", text.c_str());
        // The fake throws FatalExit instead of ending the process, so this line is reached just
        // when tprintf returns normally.
        ADD_FAILURE() << "no fatal exit";
    } catch (const fake::FatalExit& e) {
        EXPECT_STREQ(e.what(),
                     "String passed to tprintf is longer than 510 bytes!");
    }
    EXPECT_EQ(fake::trace.size(), 509u);
}

}  // namespace
