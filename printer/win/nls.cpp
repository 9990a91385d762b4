// The language resource module: loading it, its numbered strings, and
// formatting a string with arguments only when its conversions match
// what the caller passes.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lx_win.h"
#include "options.h"
#include "trace.h"

namespace lx {

const char kGlobalIni[] = "LETRIX.INI";
const char kSystemSection[] = "System.Settings";

namespace {

const char kModuleName[] = "LT32RES";
const char kProgramBase[] = "LETRIX";

struct StringRing {
    char text[3][128];
    int number[3] = {-1, -1, -1};   // none cached yet
    int position = 0;
};
StringRing ring;

// The class of each printf conversion in a text: 'i' integers and
// characters, 's' strings, 'd' floating point, 'p' pointers.  '*' widths
// and precisions count as integers.  Returns false for a conversion this
// program never passes (%n and unknown letters).
bool ConversionClasses(const char* text, char* out, size_t outSize) {
    size_t n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'", *p)) ++p;
        auto add = [&](char c) {
            if (n + 1 >= outSize) return false;
            out[n++] = c;
            return true;
        };
        if (*p == '*') { if (!add('i')) return false; ++p; }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') { if (!add('i')) return false; ++p; }
            while (*p >= '0' && *p <= '9') ++p;
        }
        while (*p && std::strchr("hlLqjzt", *p)) ++p;
        char c = *p;
        if (c == '\0') return false;
        if (std::strchr("diouxXc", c)) { if (!add('i')) return false; }
        else if (c == 's') { if (!add('s')) return false; }
        else if (std::strchr("feEgGaA", c)) { if (!add('d')) return false; }
        else if (c == 'p') { if (!add('p')) return false; }
        else return false;
    }
    out[n] = '\0';
    return true;
}

}  // namespace

int LoadNlsModule(HINSTANCE instance) {
    char nls[65];
    GetPrivateProfileStringA(kSystemSection, "NLS", "ENGLISH", nls,
                             sizeof nls, kGlobalIni);
    char moduleFile[96];
    std::snprintf(moduleFile, sizeof moduleFile, "%s\\%s.NLS", nls,
                  kModuleName);

    // The program's own directory, with its trailing backslash.
    char self[MAX_PATH] = "";
    GetModuleFileNameA(instance, self, sizeof self);
    SplitPath(self, programDirectory, sizeof programDirectory, nullptr, 0);

    // A relative module name is taken from the program's directory, never
    // from the current one.
    char fullName[MAX_PATH];
    bool absolute = (moduleFile[0] && moduleFile[1] == ':') ||
                    moduleFile[0] == '\\' || moduleFile[0] == '/';
    std::snprintf(fullName, sizeof fullName, "%s%s",
                  absolute ? "" : programDirectory, moduleFile);

    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExA(fullName, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    DWORD rc = module ? 0 : GetLastError();
    SetErrorMode(oldMode);
    if (!module) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Unable to load NLS file \"%s\". Rc: %u. Program shutdown",
                      moduleFile, static_cast<unsigned>(rc));
        MessageBoxA(nullptr, text, nullptr, MB_OK | MB_ICONERROR);
        return 1;
    }
    resourceModule = module;
    std::snprintf(helpFilePath, sizeof helpFilePath, "%s%s\\%s.HLP",
                  programDirectory, nls, kProgramBase);
    return 0;
}

const char* LoadNlsString(int number) {
    for (int i = 0; i < 3; ++i)
        if (ring.number[i] == number && number != -1) return ring.text[i];
    ring.position = (ring.position + 1) % 3;
    char* buffer = ring.text[ring.position];
    int n = LoadStringA(resourceModule, static_cast<UINT>(number), buffer,
                        sizeof ring.text[0]);
    if (n > 0) {
        ring.number[ring.position] = number;
    } else {
        std::snprintf(buffer, sizeof ring.text[0],
                      "Unable to find string %i. Internal Error!", number);
        ring.number[ring.position] = -1;
    }
    return buffer;
}

int FormatNlsString(char* out, size_t outSize, int number,
                    const char* expected, ...) {
    if (outSize == 0) return 0;
    char format[512];
    CopyField(format, sizeof format, LoadNlsString(number));
    char have[32], want[32];
    bool ok = ConversionClasses(format, have, sizeof have) &&
              ConversionClasses(expected, want, sizeof want) &&
              std::strcmp(have, want) == 0;
    int n;
    if (ok) {
        va_list args;
        va_start(args, expected);
        n = std::vsnprintf(out, outSize, format, args);
        va_end(args);
    } else {
        // A string that does not take what the code passes is shown as it
        // stands rather than handed to the formatter.
        n = std::snprintf(out, outSize, "%s", format);
    }
    if (n < 0) { out[0] = '\0'; return 0; }
    return n < static_cast<int>(outSize) ? n : static_cast<int>(outSize) - 1;
}

void ShowHelp(HWND owner, UINT context) {
    if (context == 0)
        WinHelpA(owner, helpFilePath, HELP_CONTENTS, 0);
    else
        WinHelpA(owner, helpFilePath, HELP_CONTEXT, context);
    if (traceOn)
        tprintf("Help %s, context %u\r\n", helpFilePath, context);
}

}  // namespace lx
