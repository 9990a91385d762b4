// The lines of a printed page: text gathered into a line as it comes,
// backspace, carriage return, line feed and form feed, the right edge and
// the page breaks.  The platform draws the lines and starts and ends the
// pages (PageLineOutput); what is on which line is decided here.
#pragma once

#include <cstdint>

namespace lx {

constexpr int kLineBufferSize = 1000;    // characters of one line

// What the page layout asks of the output.  drawLine draws `count`
// characters at `offset` (device units from the left margin) on line
// `line` (0 the top line) of the started page.
struct PageLineOutput {
    void* context;
    void (*startPage)(void* context);
    void (*drawLine)(void* context, const char* text, int count,
                     int32_t offset, int32_t line);
    void (*endPage)(void* context);
};

// The state of the page being printed.  charWidths, printableWidth and
// linesPerPage are set when the job is opened; the rest starts at 0.
struct PageLines {
    int32_t charWidths[256];     // width of each character, never negative
    int32_t printableWidth;      // from the left margin to the right one
    int32_t linesPerPage;        // at least 1
    int32_t currentLine;
    char lineBuffer[kLineBufferSize];
    int32_t lineCount;           // characters in lineBuffer
    int32_t lineWidth;           // their width
    int32_t lineOffset;          // where they start (after an overprinted LF)
    int32_t lineFull;            // the right edge is reached: the rest drops
    int32_t pageStarted;
    int32_t pageDrawn;           // something was drawn on the started page
};

// The bytes of a job, in order: printable characters gather in the line
// until the right edge, BS takes the last one back, CR draws the line and
// returns to the left edge, LF draws it and goes one line down keeping the
// column, FF draws it and ends the page.  A page is started at its first
// drawn line and ended when its last line is passed.
void WritePageLines(PageLines* page, const uint8_t* bytes, int count,
                    const PageLineOutput& out);

// The page was started (startPage done) or ended (endPage done) by the
// output itself.
void PageStarted(PageLines* page);
void PageEnded(PageLines* page);

// The end of a job: the pending line drawn, and the page ended when
// something is on it (a drawn line, or lines moved down by LF).
void FinishPageLines(PageLines* page, const PageLineOutput& out);

// Position of the form feed that opens a job's data, -1 when there is
// none.  A host's form feed often comes behind a carriage return (and the
// left margin's blanks), which move nothing on a fresh page: such an FF
// still opens the data.
int InitialFormFeed(const uint8_t* bytes, int count);

}  // namespace lx
