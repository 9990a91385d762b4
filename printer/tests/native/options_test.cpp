// The command line as the program scans it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// The last entry is the value that ended the scan, 0 at the end of the line or -1 for a bad
// option, so expected lists include it.
struct Scan {
    std::vector<std::pair<int, std::string>> options;  // letter, argument
};

Scan ScanAll(const char* line) {
    Scan s;
    lx::OptionScanner scanner;
    const char* arg = nullptr;
    // The scanner keeps its place in the line between calls, so one object serves the whole scan.
    // The bound of 100 stops a scan that would never reach its end.
    for (int guard = 0; guard < 100; ++guard) {
        int letter = lx::ScanOptions(&scanner, line, "cCdDp:P:", &arg);
        s.options.emplace_back(letter, arg);
        if (letter == 0 || letter == -1) break;
    }
    return s;
}

// Text before the first '-' is skipped. An argument keeps its inner blanks but loses those at its
// end, and a lone '-' counts as no option. In "-x -c" the scan stops at the bad letter, so c is
// not reported.
TEST(ScanOptions, CommandLines) {
    struct Case {
        const char* line;
        std::vector<std::pair<int, std::string>> want;
    } cases[] = {
        {"myprinter.lxp -d", {{'d', ""}, {0, ""}}},
        {"-p C:\\Profiles\\First Floor.lxp  ",
         {{'p', "C:\\Profiles\\First Floor.lxp"}, {0, ""}}},
        // an argument ends at '-'; the rest is scanned again as options
        {"-p C:\\my-print.lxp", {{'p', "C:\\my"}, {'p', "rint.lxp"}, {0, ""}}},
        {"-x -c", {{-1, ""}}},
        {"-c -D", {{'c', ""}, {'D', ""}, {0, ""}}},
        {"-p", {{'p', ""}, {0, ""}}},
        {"-p -c", {{'p', ""}, {'c', ""}, {0, ""}}},
        {"-", {{0, ""}}},
        {"", {{0, ""}}},
        // ':' marks an argument in the letter list; it is no option letter
        {"-: -c", {{-1, ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanAll(c.line).options, c.want) << c.line;
    }
}

TEST(ScanOptions, LongArgumentIsCutToItsBuffer) {
    // The 127 characters kept leave one byte for the NUL in a buffer of 128.
    std::string line = "-p " + std::string(400, 'a');
    Scan s = ScanAll(line.c_str());
    ASSERT_EQ(s.options[0].first, 'p');
    EXPECT_EQ(s.options[0].second, std::string(127, 'a'));
}

TEST(SplitPath, DirectoryAndName) {
    char dir[64], name[64];
    lx::SplitPath("C:\\PROGRAM\\LETRIX32.EXE", dir, sizeof dir, name, sizeof name);
    EXPECT_STREQ(dir, "C:\\PROGRAM\\");
    EXPECT_STREQ(name, "LETRIX32.EXE");
    // A path without a backslash has an empty directory, and a null name buffer of size 0 leaves
    // the name out.
    lx::SplitPath("LETRIX32.EXE", dir, sizeof dir, nullptr, 0);
    EXPECT_STREQ(dir, "");
    // Four bytes hold three characters and the NUL. Cutting the directory short must not affect
    // the name.
    char tiny[4];
    lx::SplitPath("C:\\PROGRAM\\X", tiny, sizeof tiny, name, sizeof name);
    EXPECT_STREQ(tiny, "C:\\");
    EXPECT_STREQ(name, "X");
}

}  // namespace
