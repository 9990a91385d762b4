// The lines of a printed page (see page_lines.h).
#include "page_lines.h"

namespace lx {

namespace {

constexpr uint8_t kBackspace = 0x08, kLineFeed = 0x0A, kFormFeed = 0x0C,
                  kCarriageReturn = 0x0D;

// Draw the gathered line (the page started first when it is not).
void DrawLine(PageLines* page, const PageLineOutput& out) {
    // Pages start only when there is text to draw, so line feeds alone start none. PageStarted
    // clears pageDrawn, which is why the mark is set after drawing.
    if (!page->pageStarted) {
        out.startPage(out.context);
        PageStarted(page);
    }
    out.drawLine(out.context, page->lineBuffer, page->lineCount,
                 page->lineOffset, page->currentLine);
    page->pageDrawn = 1;
}

void EndPage(PageLines* page, const PageLineOutput& out) {
    out.endPage(out.context);
    PageEnded(page);
}

}  // namespace

void PageStarted(PageLines* page) {
    page->pageStarted = 1;
    page->pageDrawn = 0;
}

void PageEnded(PageLines* page) {
    page->pageStarted = 0;
    page->pageDrawn = 0;
}

void WritePageLines(PageLines* page, const uint8_t* bytes, int count,
                    const PageLineOutput& out) {
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        switch (byte) {
        case kBackspace:
            // The removed character's own width is taken off, keeping lineWidth equal to the sum
            // over lineBuffer.
            if (page->lineCount > 0) {
                --page->lineCount;
                page->lineWidth -= page->charWidths[static_cast<uint8_t>(
                    page->lineBuffer[page->lineCount])];
            } else {
                page->lineWidth = 0;
            }
            break;
        case kLineFeed:
        case kFormFeed:
            // Overprinting: the next text starts where this one ended.
            if (page->lineWidth > 0) DrawLine(page, out);
            // The column is kept: with widths of 10, "AB", LF, "C" draws AB at 0 and C at 20 on
            // the next line.
            page->lineOffset += page->lineWidth;
            page->lineWidth = 0;
            page->lineCount = 0;
            // A form feed jumps to the line limit, so the check after the switch ends the page.
            if (byte == kLineFeed)
                ++page->currentLine;
            else
                page->currentLine = page->linesPerPage;
            break;
        case kCarriageReturn:
            if (page->lineWidth > 0) DrawLine(page, out);
            page->lineCount = 0;
            page->lineWidth = 0;
            page->lineOffset = 0;
            // Only a carriage return clears the mark here; LF and FF keep the column and so the
            // full line.
            page->lineFull = 0;
            break;
        default:
            if (page->lineFull || page->lineCount >= kLineBufferSize) break;
            page->lineBuffer[page->lineCount++] = static_cast<char>(byte);
            page->lineWidth += page->charWidths[byte];
            break;
        }
        // Tested after the character is stored, so the one that crosses the edge still prints: at
        // width 100 with characters of 30, the fourth is kept and the fifth dropped.
        if (page->lineWidth + page->lineOffset >= page->printableWidth)
            page->lineFull = 1;
        // With 66 lines, the 66th line feed ends the page. The count returns to 0 even when no
        // page was started, so a form feed before any text prints no blank page.
        if (page->currentLine >= page->linesPerPage) {
            if (page->pageStarted) EndPage(page, out);
            page->currentLine = 0;
        }
    }
}

void FinishPageLines(PageLines* page, const PageLineOutput& out) {
    if (page->lineWidth > 0) DrawLine(page, out);
    // A page started by the output itself, with nothing drawn and no line moved, is left open.
    if (page->pageStarted && (page->pageDrawn || page->currentLine > 0))
        EndPage(page, out);
}

int InitialFormFeed(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        // For CR, blank, FF the result is 2; any other byte before the form feed gives -1.
        if (bytes[i] == kFormFeed) return i;
        if (bytes[i] != '\r' && bytes[i] != ' ') return -1;
    }
    return -1;
}

}  // namespace lx
