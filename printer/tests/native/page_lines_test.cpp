// The lines of a printed page: what is drawn where, and the page breaks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "page_lines.h"

namespace {

// Records the output's calls as "S" (page started), "E" (page ended) and
// "D<line>:<offset>:<text>", separated by blanks.
struct Recorder {
    std::string log;
    void Add(const std::string& event) {
        if (!log.empty()) log += ' ';
        log += event;
    }
};

void Start(void* context) { static_cast<Recorder*>(context)->Add("S"); }
void End(void* context) { static_cast<Recorder*>(context)->Add("E"); }
// The text is taken by its count, not up to a NUL.
void Draw(void* context, const char* text, int count, int32_t offset,
          int32_t line) {
    static_cast<Recorder*>(context)->Add(
        "D" + std::to_string(line) + ":" + std::to_string(offset) + ":" +
        std::string(text, static_cast<size_t>(count)));
}

// A page of characters one unit wide ('W' two), `width` units across.
void NewPage(lx::PageLines* page, int width, int lines, bool started) {
    std::memset(page, 0, sizeof *page);
    for (int i = 0; i < 256; ++i) page->charWidths[i] = 1;
    page->charWidths['W'] = 2;
    page->printableWidth = width;
    page->linesPerPage = lines;
    // Marks the page as started without calling the output, so no "S" appears in the log for it.
    if (started) lx::PageStarted(page);
}

// Text is held back until a CR, LF, FF or the finishing call draws it. Cases that do not finish
// therefore end with a control character, or their last line would be missing from the log.
std::string Print(const std::string& bytes, int width, int lines, bool started,
                  bool finish) {
    lx::PageLines page;
    NewPage(&page, width, lines, started);
    Recorder recorder;
    const lx::PageLineOutput out = {&recorder, Start, Draw, End};
    lx::WritePageLines(&page, reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<int>(bytes.size()), out);
    if (finish) lx::FinishPageLines(&page, out);
    return recorder.log;
}

TEST(PageLines, DrawsAndBreaks) {
    // A page is started only when there is text to draw, so line feeds alone log no "S". A
    // character is kept if it begins before the right edge: in "aWWb" at width 4 the second W
    // begins at 3 and stays, though it reaches 5, and the b is dropped. LF and FF leave the column
    // alone, so "ab\ncd" draws cd at offset 2. With two lines to a page, the second line feed ends
    // the page. Finishing ends a started page only if something was drawn or the line moved.
    struct {
        const char* name;
        std::string bytes;
        int width, lines;
        bool started, finish;
        const char* want;
    } cases[] = {
        {"line drawn at CR", "ab\r\n", 80, 66, false, false, "S D0:0:ab"},
        {"LF keeps the column", "ab\ncd\r", 80, 66, false, false,
         "S D0:0:ab D1:2:cd"},
        {"CR goes back to the left", "ab\r\ncd\r", 80, 66, false, false,
         "S D0:0:ab D1:0:cd"},
        {"overprint on one line", "abc\r___\r", 80, 66, false, false,
         "S D0:0:abc D0:0:___"},
        {"text past the right edge drops", "abcdef\r", 4, 66, false, false,
         "S D0:0:abcd"},
        {"the edge counts the widths", "aWWb\r", 4, 66, false, false,
         "S D0:0:aWW"},
        {"CR clears the full line", "abcdef\rxy\r", 4, 66, false, false,
         "S D0:0:abcd D0:0:xy"},
        {"backspace takes a character back", "abc\b\bX\r", 80, 66, false,
         false, "S D0:0:aX"},
        {"backspace at the left edge", "\bab\r", 80, 66, false, false,
         "S D0:0:ab"},
        {"a full line stays full after a backspace", "abcd\bX\r", 4, 66,
         false, false, "S D0:0:abc"},
        {"FF ends the page", "a\r\fb\r", 80, 66, false, false,
         "S D0:0:a E S D0:0:b"},
        {"FF without CR keeps the column", "a\fb\r", 80, 66, false, false,
         "S D0:0:a E S D0:1:b"},
        {"the last line passed ends the page", "a\r\nb\r\nc\r\n", 80, 2,
         false, false, "S D0:0:a D1:0:b E S D0:0:c"},
        {"line feeds on a started page", "\n\n", 80, 2, true, false, "E"},
        {"no page started for empty lines", "\n\n\n\f", 80, 2, false, false,
         ""},
        {"end: pending line and page", "ab", 80, 66, false, true,
         "S D0:0:ab E"},
        {"end: lines moved down", "\n", 80, 66, true, true, "E"},
        {"end: an empty page stays open", "", 80, 66, true, true, ""},
        {"end: a page just ended", "a\r\f", 80, 66, false, true, "S D0:0:a E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Print(c.bytes, c.width, c.lines, c.started, c.finish), c.want)
            << c.name;
}

// The huge width takes the right edge out of play, so the buffer size alone limits the line. The
// 50 characters too many are dropped, and the ones already held are neither drawn early nor
// overwritten.
TEST(PageLines, LineBufferIsBounded) {
    lx::PageLines page;
    NewPage(&page, 1 << 30, 66, false);
    const std::string bytes(lx::kLineBufferSize + 50, 'x');
    Recorder recorder;
    const lx::PageLineOutput out = {&recorder, Start, Draw, End};
    lx::WritePageLines(&page, reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<int>(bytes.size()), out);
    EXPECT_EQ(page.lineCount, lx::kLineBufferSize);
    lx::FinishPageLines(&page, out);
    EXPECT_EQ(recorder.log,
              "S D0:0:" + std::string(lx::kLineBufferSize, 'x') + " E");
}

// The result is the index of the FF, or -1. Only blanks and CRs may come before it: " \r \r\f"
// gives 4, while a letter or an LF ahead of it gives -1, since either means that the page is
// already in use.
TEST(InitialFormFeed, FindsTheOpeningFormFeed) {
    struct {
        std::string bytes;
        int want;
    } cases[] = {
        {"\fabc", 0},
        {"\r\fabc", 1},
        {"\r   \f", 4},
        {" \r \r\f", 4},
        {"a\f", -1},
        {"\n\f", -1},
        {"\r  ", -1},
        {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lx::InitialFormFeed(
                      reinterpret_cast<const uint8_t*>(c.bytes.data()),
                      static_cast<int>(c.bytes.size())),
                  c.want)
            << testing::PrintToString(c.bytes);
}

}  // namespace
