// The test page of the main menu: a ruler, the font and margins, and a
// page of numbered ruler lines and printable characters.
#include <cstdio>
#include <cstring>

#include "print_job.h"

namespace lx {

namespace {

const char kRuler[] =
    "....+....1....+....2....+....3....+....4....+....5....+....6....+....7"
    "....+....8....+....9....+...10....+...11....+...12....+...13....+...14"
    "....+...15....+...16....+...17....+...18....+...19....+...20";
constexpr int kRulerLength = sizeof kRuler - 1;

struct PageText {
    uint8_t* out;
    int size;
    int length;
    bool full;              // a line did not fit: the rest is left out
};

void AddLine(PageText* page, const char* text, int n) {
    if (page->full || n < 0 || page->length + n + 2 > page->size) {
        page->full = true;
        return;
    }
    std::memcpy(page->out + page->length, text, static_cast<size_t>(n));
    page->length += n;
    page->out[page->length++] = '\r';
    page->out[page->length++] = '\n';
}

int Min(int a, int b) { return a < b ? a : b; }

// Point size of the job's font: a GDI job's font is in printer pixels,
// the others keep the chosen font's screen pixels.
int FontPoints(const PrintJob* job) {
    int dpi = 0;
    LONG height = job->request.font.lfHeight;
    if (KindOfJob(job->request) == kGdiJob) {
        dpi = static_cast<int>(job->dpiY);
    } else {
        HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
        if (screen) {
            dpi = GetDeviceCaps(screen, LOGPIXELSY);
            DeleteDC(screen);
        }
    }
    if (dpi <= 0) dpi = 96;
    return MulDiv(-height, 72, dpi);
}

// The page, each line ended by CR LF; returns its length.
int BuildTestPage(const PrintJob* job, uint8_t* out, int size) {
    static char line[kDecodedTextSize];
    PageText page = {out, size, 0, false};
    const int columns = Min(profile.columnsPerLine > 0 ? profile.columnsPerLine : 0,
                            kDecodedTextSize);
    const int lines = profile.linesPerPage;

    AddLine(&page, kRuler, Min(columns, kRulerLength));

    char fontLine[512];
    int n = FormatNlsString(fontLine, sizeof fontLine, IDS_TEST_PAGE_FONT, "%s%i%f%f%f%f",
                            job->request.font.lfFaceName, FontPoints(job),
                            profile.leftMargin, profile.rightMargin,
                            profile.topMargin, profile.bottomMargin);
    AddLine(&page, fontLine, Min(n, columns));

    int next = 33;                    // printable run "!" to "~"
    for (int number = 3; number <= lines && !page.full; ++number) {
        if (number % 5 == 0) {
            int k = std::snprintf(line, sizeof line, "[%i]", number);
            for (int column = k; column < Min(columns, kRulerLength); ++column)
                line[k++] = kRuler[column];
            AddLine(&page, line, k);
        } else {
            for (int column = 0; column < columns; ++column) {
                line[column] = static_cast<char>(next);
                next = next == 126 ? 33 : next + 1;
            }
            AddLine(&page, line, columns);
        }
    }
    return page.length;
}

}  // namespace

void PrintTestPage() {
    if (profile.pageLayoutMode == IDC_MODE_FONT) return;
    if (!decodedText || !EnterJobWork()) return;
    JobRequest request;
    std::memset(&request, 0, sizeof request);
    FillJobRequest(&request, IDS_JOB_NAME, 1);
    request.columnsToFit = profile.columnsPerLine;
    request.linesToFit = profile.linesPerPage;
    request.suppressInitialFF = 0;
    request.appendBlankPage = 0;
    PrintJob* job = OpenPrintJob(&request);
    bool printed = false;
    if (job) {
        int n = BuildTestPage(job, decodedText, kDecodedTextSize);
        WriteJobBytes(job, decodedText, n);
        printed = ClosePrintJob(job);
    }
    // The print work is over before the message waits for its answer:
    // the host's work held back meanwhile runs now, not after OK.
    LeaveJobWork();
    // Only a page that was printed is reported as printed.
    if (printed) {
        char text[128];
        CopyField(text, LoadNlsString(IDS_TEST_PAGE_PRINTED));
        MessageBoxA(mainWindow, text, appCaption, MB_OK | MB_ICONERROR);
    }
}

}  // namespace lx
