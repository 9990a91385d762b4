/*
 * Takes a command line apart one option per call, and splits file names at their last separator.
 * ScanOptions keeps its place in the OptionScanner as a pointer into the caller's line, so that
 * line must stay in memory between calls. The argument it hands back lives in the scanner and is
 * overwritten by the next call.
 */
#include "options.h"

#include <cstring>

namespace lx {

int ScanOptions(OptionScanner* sc, const char* commandLine,
                const char* letters, const char** argument) {
    sc->optionArgument[0] = '\0';
    *argument = sc->optionArgument;
    // Compares addresses, not text: the same pointer goes on from the last place, another one
    // starts afresh.
    if (sc->line != commandLine || sc->scanPosition == nullptr) {
        sc->line = commandLine;
        sc->scanPosition = commandLine;
    }
    const char* p = sc->scanPosition;
    while (*p != '\0' && *p != '-') ++p;
    // Staying on the NUL makes later calls return 0 again.
    if (*p == '\0') { sc->scanPosition = p; return 0; }
    ++p;                                   // over the '-'
    char letter = *p;
    if (letter == '\0') { sc->scanPosition = p; return 0; }
    // ':' marks an argument in the letter list; it is never a letter.
    const char* at = letter == ':' ? nullptr : std::strchr(letters, letter);
    if (at == nullptr) { sc->scanPosition = p + 1; return -1; }
    ++p;                                   // over the letter
    if (at[1] != ':') { sc->scanPosition = p; return letter; }
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0' || *p == '-') { sc->scanPosition = p; return letter; }
    // The argument runs to the next '-', inner blanks included: "-p my file -t" gives "my file". A
    // dash therefore cannot be part of an argument.
    const char* start = p;
    while (*p != '\0' && *p != '-') ++p;
    const char* end = p;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
    size_t n = static_cast<size_t>(end - start);
    if (n > sizeof sc->optionArgument - 1) n = sizeof sc->optionArgument - 1;
    std::memcpy(sc->optionArgument, start, n);
    sc->optionArgument[n] = '\0';
    sc->scanPosition = end;
    return letter;
}

void SplitPath(const char* path, char* directoryOut, size_t directorySize,
               char* nameOut, size_t nameSize) {
    const char* lastSep = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') lastSep = p;
    // The separator stays with the directory: "C:\dir\a.txt" gives 7 characters, then "a.txt".
    // Without a separator the directory is empty.
    size_t dirLen = lastSep ? static_cast<size_t>(lastSep - path + 1) : 0;
    if (directoryOut && directorySize > 0) {
        size_t n = dirLen < directorySize - 1 ? dirLen : directorySize - 1;
        std::memcpy(directoryOut, path, n);
        directoryOut[n] = '\0';
    }
    if (nameOut && nameSize > 0) {
        const char* name = path + dirLen;
        size_t len = std::strlen(name);
        size_t n = len < nameSize - 1 ? len : nameSize - 1;
        std::memcpy(nameOut, name, n);
        nameOut[n] = '\0';
    }
}

}  // namespace lx
