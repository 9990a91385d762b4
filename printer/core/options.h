// Command line scanning and path splitting.
#pragma once

#include <cstddef>

namespace lx {

struct OptionScanner {
    const char* line = nullptr;     // the command line
    const char* scanPosition = nullptr;
    char optionArgument[128] = {};
};

// Next option letter, 0 at the end, -1 for a letter not in `letters`.
// *argument points at the option's argument (empty when none).
int ScanOptions(OptionScanner* scanner, const char* commandLine,
                const char* letters, const char** argument);

// Split a full file name into drive plus directory (trailing backslash)
// and name plus extension; either output may be null.
void SplitPath(const char* path, char* directoryOut, size_t directorySize,
               char* nameOut, size_t nameSize);

}  // namespace lx
