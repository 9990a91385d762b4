// Print jobs drawn through GDI: the device context, margins and font of
// the page, the line buffer, page breaks and the abort procedure.
#include <cstring>

#include "print_job.h"
#include "trace.h"

namespace lx {

namespace {

constexpr int kMaxFitHeight = 1000;       // pixels tried when fitting a font
constexpr double kMaxMarginPixels = 1.0e6;
constexpr int kSmallestReadablePoints = 6;

// Margin in device pixels: the margin in inches less the physical offset
// of the printable area, never below 0 (nor absurdly large).
int32_t MarginPixels(float inches, float dpi, int offset) {
    double pixels = static_cast<double>(inches) * dpi - offset;
    if (!(pixels > 0)) return 0;
    if (pixels > kMaxMarginPixels) pixels = kMaxMarginPixels;
    return static_cast<int32_t>(pixels);
}

// Text metrics of the job's font at a height; false when the font cannot
// be made.
bool MeasureFont(PrintJob* job, LONG height, TEXTMETRICA* metrics) {
    LOGFONTA font = job->request.font;
    font.lfHeight = height;
    font.lfWidth = 0;
    HFONT handle = CreateFontIndirectA(&font);
    if (!handle) return false;
    HGDIOBJ old = SelectObject(job->dc, handle);
    BOOL ok = GetTextMetricsA(job->dc, metrics);
    SelectObject(job->dc, old);
    DeleteObject(handle);
    return ok != FALSE;
}

// The chosen font's height, from screen pixels to printer pixels.
LONG PrinterFontHeight(LONG height, int printerDpi) {
    int screenDpi = 96;
    HDC screen = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (screen) {
        screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
        DeleteDC(screen);
    }
    if (screenDpi <= 0) screenDpi = 96;
    height = -MulDiv(height, 72, screenDpi);
    return -MulDiv(height, printerDpi, 72);
}

// A font height of 0 (a hand-edited "Logfont", or more columns than fit on
// the page) would print nothing readable: the smallest readable height
// stands in for it.
LONG ReadableHeight(PrintJob* job, LONG height) {
    if (height != 0) return height;
    LONG readable = -MulDiv(kSmallestReadablePoints, static_cast<int>(job->dpiY), 72);
    if (readable == 0) readable = -1;
    if (traceOn)
        tprintf("Print font height 0; %li pixels used instead.\r\n",
                static_cast<long>(-readable));
    return readable;
}

// A new page: its origin at the margins, the job's font selected again
// and text drawn over what is there (overprinting keeps both).
void BeginPage(void* context) {
    auto* job = static_cast<PrintJob*>(context);
    if (StartPage(job->dc) <= 0) FailPrintJob(job, IDS_OUTPUT_FAILED, GetLastError());
    SetViewportOrgEx(job->dc, job->leftPixels, job->topPixels, nullptr);
    if (job->font) SelectObject(job->dc, job->font);
    SetBkMode(job->dc, TRANSPARENT);
}

void EndJobPage(void* context) {
    auto* job = static_cast<PrintJob*>(context);
    if (EndPage(job->dc) <= 0) FailPrintJob(job, IDS_OUTPUT_FAILED, GetLastError());
}

// One line of the page, the job's font made at the first one.
void DrawPrintLine(void* context, const char* text, int count, int32_t offset,
                   int32_t lineNumber) {
    auto* job = static_cast<PrintJob*>(context);
    if (!job->font) {
        job->font = CreateFontIndirectA(&job->request.font);
        if (job->font) SelectObject(job->dc, job->font);
        SetBkMode(job->dc, TRANSPARENT);
    }
    RECT line;
    line.left = offset;
    line.top = job->lineHeight * lineNumber;
    line.right = job->lines.printableWidth;
    line.bottom = line.top + job->lineHeight;
    DrawTextA(job->dc, text, count, &line, DT_SINGLELINE | DT_NOPREFIX);
}

PageLineOutput GdiPageOutput(PrintJob* job) {
    return PageLineOutput{job, BeginPage, DrawPrintLine, EndJobPage};
}

void ReleaseGdi(PrintJob* job) {
    if (!job->dc) return;
    SelectObject(job->dc, GetStockObject(SYSTEM_FONT));
    if (job->font) DeleteObject(job->font);
    job->font = nullptr;
    DeleteDC(job->dc);
    job->dc = nullptr;
}

// The open steps after the device context; 0 or the string of the step
// that failed.
int SetUpGdiJob(PrintJob* job, bool* docStarted) {
    JobRequest& r = job->request;
    HDC dc = job->dc;
    if (SetAbortProc(dc, PrintAbortProc) <= 0) return IDS_JOB_NOT_SET_UP;

    job->dpiX = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX));
    job->dpiY = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY));
    POINT offset = PrintableOffset(dc);
    job->leftPixels = MarginPixels(r.leftMargin, job->dpiX, offset.x);
    job->rightPixels = MarginPixels(r.rightMargin, job->dpiX, offset.x);
    job->topPixels = MarginPixels(r.topMargin, job->dpiY, offset.y);
    job->bottomPixels = MarginPixels(r.bottomMargin, job->dpiY, offset.y);

    const bool fit = r.columnsToFit > 0 && r.linesToFit > 0;
    if (fit)
        FitFontToPage(job);
    else
        r.font.lfHeight = ReadableHeight(
            job, PrinterFontHeight(r.font.lfHeight, GetDeviceCaps(dc, LOGPIXELSY)));

    HFONT font = CreateFontIndirectA(&r.font);
    if (!font) return IDS_FONT_NOT_CREATED;
    HGDIOBJ old = SelectObject(dc, font);
    INT widths[256];
    if (!GetCharWidthA(dc, 0, 255, widths)) std::memset(widths, 0, sizeof widths);
    for (int i = 0; i < 256; ++i)
        job->lines.charWidths[i] = widths[i] > 0 ? widths[i] : 0;
    TEXTMETRICA metrics;
    if (!GetTextMetricsA(dc, &metrics)) std::memset(&metrics, 0, sizeof metrics);
    SelectObject(dc, old);
    DeleteObject(font);

    job->lineHeight = job->extraSpacing + metrics.tmExternalLeading + metrics.tmHeight;
    if (job->lineHeight <= 0) job->lineHeight = 1;
    PageLines& page = job->lines;
    page.printableWidth =
        GetDeviceCaps(dc, HORZRES) - job->leftPixels - job->rightPixels;
    if (fit)
        page.linesPerPage = r.linesToFit;
    else
        page.linesPerPage = (GetDeviceCaps(dc, VERTRES) - job->bottomPixels -
                             job->topPixels) / job->lineHeight;
    if (page.linesPerPage <= 0) page.linesPerPage = 1;

    job->docInfo.cbSize = sizeof job->docInfo;
    job->docInfo.lpszDocName = r.documentName;
    job->docInfo.lpszOutput = nullptr;
    if (StartDocA(dc, &job->docInfo) <= 0) return IDS_DOC_NOT_STARTED;
    *docStarted = true;
    if (StartPage(dc) <= 0) return IDS_PAGE_NOT_STARTED;
    PageStarted(&page);
    job->dataWritten = 0;
    SetViewportOrgEx(dc, job->leftPixels, job->topPixels, nullptr);
    SetBkMode(dc, TRANSPARENT);
    return 0;
}

}  // namespace

POINT PrintableOffset(HDC dc) {
    POINT offset;
    offset.x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    offset.y = GetDeviceCaps(dc, PHYSICALOFFSETY);
    return offset;
}

BOOL CALLBACK PrintAbortProc(HDC, int) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // left for the loop that waits for it
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return TRUE;
}

bool OpenGdiJob(PrintJob* job) {
    JobRequest& r = job->request;
    job->dc = CreateDCA(r.driverName, r.deviceName, nullptr, r.settings);
    int failedStep = IDS_PRINTER_NOT_OPENED;
    bool docStarted = false;
    if (job->dc) failedStep = SetUpGdiJob(job, &docStarted);
    if (failedStep == 0) return true;
    if (docStarted) AbortDoc(job->dc);
    ReleaseGdi(job);
    FailPrintJob(nullptr, failedStep, GetLastError());
    return false;
}

void FitFontToPage(PrintJob* job) {
    JobRequest& r = job->request;
    const int32_t width =
        GetDeviceCaps(job->dc, HORZRES) - job->leftPixels - job->rightPixels;
    const int32_t height =
        GetDeviceCaps(job->dc, VERTRES) - job->bottomPixels - job->topPixels;
    const int64_t columns = r.columnsToFit > 0 ? r.columnsToFit : 1;
    const int64_t lines = r.linesToFit > 0 ? r.linesToFit : 1;
    TEXTMETRICA metrics;
    int passed = 0;
    for (int pixels = 1; pixels <= kMaxFitHeight; ++pixels) {
        if (!MeasureFont(job, -pixels, &metrics)) break;
        if (columns * metrics.tmAveCharWidth > width ||
            (metrics.tmHeight + metrics.tmExternalLeading) * lines > height)
            break;
        passed = pixels;
    }
    r.font.lfHeight = passed > 0 ? -passed : ReadableHeight(job, 0);
    job->extraSpacing = 0;
    if (r.spreadLines && MeasureFont(job, r.font.lfHeight, &metrics)) {
        int64_t leftover =
            height - lines * (metrics.tmHeight + metrics.tmExternalLeading);
        if (leftover > 0) job->extraSpacing = static_cast<int32_t>(leftover / lines);
    }
}

void WriteGdiBytes(PrintJob* job, const uint8_t* bytes, int count) {
    if (!job->dc) return;
    WritePageLines(&job->lines, bytes, count, GdiPageOutput(job));
}

bool CloseGdiJob(PrintJob* job) {
    if (!job->dc) return true;
    bool ok = true;
    if (job->failed) {
        // Nothing of a failed job is finished: the spooler drops it.
        AbortDoc(job->dc);
    } else {
        // A page with something on it is ended whatever the current line.
        FinishPageLines(&job->lines, GdiPageOutput(job));
        if (job->request.appendBlankPage && !job->failed) {
            // An empty page still open (nothing at all was printed) is the
            // blank page; otherwise one more.
            if (!job->lines.pageStarted && StartPage(job->dc) <= 0)
                FailPrintJob(job, IDS_OUTPUT_FAILED, GetLastError());
            EndJobPage(job);
            PageEnded(&job->lines);
        }
        if (job->failed)
            AbortDoc(job->dc);
        else
            ok = EndDoc(job->dc) > 0;
    }
    ReleaseGdi(job);
    return ok;
}

}  // namespace lx
