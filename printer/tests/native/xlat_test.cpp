// The translation-table difference lists and hexadecimal entry text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_tables.h"
#include "xlat.h"

namespace {

// Checks that difference lists, written as pairs of decimal index and value, are applied to and
// formatted from 256-byte tables, and that hexadecimal text is parsed. Most cases start from an
// identity table, where entry i holds i, so an entry that differs shows what a list changed.
// Changes applies a list to such a table and collects those entries for comparison.
std::vector<uint8_t> Identity() {
    std::vector<uint8_t> h(256);
    for (int i = 0; i < 256; ++i) h[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return h;
}

// The entries a list changes in an identity half, as index -> value.
std::vector<std::pair<int, int>> Changes(const char* list) {
    std::vector<uint8_t> h = Identity();
    lx::ApplyXlatDifferences(list, h.data());
    std::vector<std::pair<int, int>> changed;
    for (int i = 0; i < 256; ++i)
        if (h[static_cast<size_t>(i)] != i) changed.emplace_back(i, h[static_cast<size_t>(i)]);
    return changed;
}

using Changed = std::vector<std::pair<int, int>>;

TEST(XlatDifferences, Apply) {
    // A pair whose index is outside 0 to 255 is skipped, but a value is cut to its low byte: 300
    // becomes 300 - 256 = 44 and -1 becomes 255. A last index without a value changes nothing, and
    // a later pair for the same index wins.
    struct {
        const char* list;
        Changed want;
    } cases[] = {
        {" 74 91", {{74, 91}}},
        {"", {}},
        {"   \t ", {}},
        {"\t1 2\t\t3  4 ", {{1, 2}, {3, 4}}},
        {"256 1 -1 2 5 6", {{5, 6}}},
        {"7 300", {{7, 44}}},
        {"7 -1", {{7, 255}}},
        {"7 99999999999", {{7, 255}}},
        {"1 2 3", {{1, 2}}},
        {"x 5", {{0, 5}}},
        {"9 abc", {{9, 0}}},
        {"10 12abc", {{10, 12}}},
        {"+11 +3", {{11, 3}}},
        {"12a 13", {{12, 13}}},
        {"99999999999 5", {}},
        {"1 2 1 3", {{1, 3}}},
        {"\n20 21", {{20, 21}}},
        {"22\n 23 24", {{22, 23}}},
    };
    for (auto& c : cases) EXPECT_EQ(Changes(c.list), c.want) << c.list;
}

TEST(XlatDifferences, ApplyOnTheCurrentState) {
    // Works on a copy of bytes 256 to 511 of the pair, so the shared table stays unchanged.
    std::vector<uint8_t> h(testtables::kCp037Pair + 256, testtables::kCp037Pair + 512);
    lx::ApplyXlatDifferences(" 74 91", h.data());
    lx::ApplyXlatDifferences(" 75 92", h.data());
    lx::ApplyXlatDifferences(nullptr, h.data());
    EXPECT_EQ(h[0x4A], 91);
    EXPECT_EQ(h[0x4B], 92);
    EXPECT_EQ(h[0xC1], 'A');
}

TEST(XlatDifferences, Format) {
    std::vector<uint8_t> base = Identity(), half = Identity();
    char out[lx::kXlatListSize + 1];
    EXPECT_TRUE(lx::FormatXlatDifferences(half.data(), base.data(), out, sizeof out));
    EXPECT_STREQ(out, "");

    half[200] = 7;
    half[74] = 91;
    half[0] = 255;
    EXPECT_TRUE(lx::FormatXlatDifferences(half.data(), base.data(), out, sizeof out));
    // The list runs by ascending index, whatever order the entries were set in.
    EXPECT_STREQ(out, " 0 255 74 91 200 7");
}

TEST(XlatDifferences, FormatIsCutAtAWholePair) {
    std::vector<uint8_t> base = Identity(), half = Identity();
    half[1] = 2;     // " 1 2"  4 characters
    half[10] = 11;   // " 10 11" 6 characters
    char out[16];
    struct {
        size_t size;
        bool fits;
        const char* want;
    } cases[] = {
        {11, true, " 1 2 10 11"}, {10, false, " 1 2"}, {5, false, " 1 2"},
        {4, false, ""}, {1, false, ""},
    };
    // Both pairs take 4 + 6 = 10 characters, so 11 bytes hold them with the terminator. Size 10
    // loses the second pair, and size 4 has no room for the first pair's terminator.
    for (auto& c : cases) {
        std::memset(out, 'X', sizeof out);
        EXPECT_EQ(lx::FormatXlatDifferences(half.data(), base.data(), out, c.size),
                  c.fits) << c.size;
        EXPECT_STREQ(out, c.want) << c.size;
        EXPECT_EQ(out[c.size], 'X') << c.size;   // nothing written past
    }
    std::memset(out, 'X', sizeof out);
    // With size 0 not even a terminator may be written.
    EXPECT_FALSE(lx::FormatXlatDifferences(half.data(), base.data(), out, 0));
    EXPECT_EQ(out[0], 'X');
}

TEST(XlatDifferences, EveryEntryDifferentFitsAKeyAndReadsBack) {
    std::vector<uint8_t> base = Identity(), half(256);
    for (int i = 0; i < 256; ++i)
        half[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i == i ? 0 : 255 - i);
    char out[lx::kXlatListSize + 1];
    ASSERT_TRUE(lx::FormatXlatDifferences(half.data(), base.data(), out, sizeof out));
    // Each number from 0 to 255 occurs once as index and once as value, 658 digits each time; with
    // 512 spaces the list has 1828 characters.
    EXPECT_LE(std::strlen(out), static_cast<size_t>(lx::kXlatListSize));
    std::vector<uint8_t> back = base;
    lx::ApplyXlatDifferences(out, back.data());
    EXPECT_EQ(back, half);
}

TEST(XlatHexText, Values) {
    struct {
        const char* text;
        unsigned want;
    } cases[] = {{"ff", 255}, {"FF", 255}, {"1a", 26}, {"0", 0}, {"", 0},
                 {"7g", 7}, {"g7", 0}, {"c1", 0xC1}, {"100", 256}};
    // Parsing stops at the first character that is not a hex digit, and "100" shows that the
    // result is not cut to a byte.
    for (auto& c : cases) EXPECT_EQ(lx::ParseHexText(c.text), c.want) << c.text;
}

}  // namespace
