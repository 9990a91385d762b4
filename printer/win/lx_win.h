// The Windows shell of the printer program: program-wide Windows values
// and the routines that its files call on one another.
#pragma once

#include <windows.h>

#include <cstdint>

#include "lx_ids.h"
#include "lx_platform.h"
#include "lx_session.h"
#include "telnet.h"

namespace lx {

// ---- program (main.cpp) ----
extern HINSTANCE programInstance;
extern HMODULE resourceModule;
extern char programDirectory[MAX_PATH];
extern char helpFilePath[MAX_PATH];
extern char* appCaption;
extern bool threeDControls;
extern HWND mainWindow;              // the "MAIN" dialog, 0 when gone

// ---- language module (nls.cpp) ----
// The program-wide settings file, which names the module, and its section.
extern const char kGlobalIni[];          // "LETRIX.INI"
extern const char kSystemSection[];      // "System.Settings"
int LoadNlsModule(HINSTANCE instance);
const char* LoadNlsString(int number);
// Format a language-module string with arguments into out (bounded).  The
// string is used as a format only when `expected` (the conversions the
// caller passes, e.g. "%s%i") matches it; otherwise its text is shown as
// it stands.
int FormatNlsString(char* out, size_t outSize, int number,
                    const char* expected, ...);
// Open the help file at a context (0 = contents).
void ShowHelp(HWND owner, UINT context);

// ---- print destinations ("Destination" of the profile) ----
constexpr int kDestinationPrinter = 0;   // 1 to 3 LPT1 to LPT3
constexpr int kDestinationFile = 4;

// ---- trace file (trace_file.cpp) ----
void CloseTraceFile();

// ---- main window (main_window.cpp) ----
INT_PTR CALLBACK PrinterMainDlgProc(HWND, UINT, WPARAM, LPARAM);
void EnableJobButtons(int enable);
void PlaceWindowCentred(HWND window);
int SetRadioGroup(HWND dialog, const int ids[6], int check);
int GetRadioGroup(HWND dialog, const int ids[6]);

// ---- host connection (connection.cpp) ----
int InitWinSock(HWND mainWnd);
void CleanupWinSock();
int ConnectToHost(PrinterSession* session);
void OnSocketEvent(PrinterSession* session, WPARAM socket, LPARAM event);
void HoldReceive(PrinterSession* session, int hold);
void TerminateSession(PrinterSession* session);
// True while a print job is being written: socket events are stored and
// handled when it returns (never nested).
extern int printBusy;
void RunDeferredSocketEvents();

// ---- profiles (profile.cpp) ----
// False when the profile cannot be used to connect (its port is refused).
bool LoadProfile(const char* file);
void SaveProfile(const char* file);
void OpenProfileDialog();
void SaveProfileDialog();
int ReadOnOffSetting(const char* section, const char* key, int defaultOn,
                     const char* file);
void WriteOnOffSetting(const char* section, const char* key, int on,
                       const char* file);
void WriteIntSetting(const char* section, const char* key, int value,
                     const char* file);
void ReadLogfont(const char* file);    // into profile.logfont
void WriteLogfont(const char* file);
// The "DevMode", "Driver", "Device" and "Output" keys of a section and the
// print setup's settings and names records (replaced, never overrun).
void LoadPrinterSetup(HGLOBAL* devNames, HGLOBAL* devMode, const char* section,
                      const char* file);
void SavePrinterSetup(HGLOBAL devNames, HGLOBAL devMode, const char* section,
                      const char* file);

// ---- print output (print_job.cpp) ----
extern PRINTDLGA printSetup;         // the program's one print setup record
void InitPrinterDefaults();
void PrintTestPage();
void ManualFeed(const uint8_t* bytes, int count);
HDC CreatePrinterDC(HGLOBAL devNames, HGLOBAL devMode);
void GetPrintSetupNames(char* driver, char* device, char* port,
                        DEVMODEA** settings);
void FreePrintJobCopies();           // at exit
// LOGFONT of the profile's font.
void ProfileLogfont(LOGFONTA* out);
void SetProfileLogfont(const LOGFONTA& in);

// ---- translation table (xlat_table.cpp) ----
void LoadXlatTable();
void* LoadNlsResource(HMODULE module, const char* name, void* destination,
                      DWORD size, const char* type);
void LoadXlatDifferences(const char* profilePath);
void SaveXlatDifferences(const char* profilePath);

// ---- dialogs (dialogs.cpp, xlat_dialog.cpp) ----
void AboutBox(HWND owner);
INT_PTR CALLBACK ConnectDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK Lu1SettingsDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK Lu3SettingsDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK LayoutDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK DestinationDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK XlatDlgProc(HWND, UINT, WPARAM, LPARAM);
void PrintSetup();
int PointSizeOf(int fontHeight);
// Subclass an edit control to accept only digits (hex: hex digits).
void SubclassDecimalEdit(HWND edit);
void SubclassHexEdit(HWND edit);
// The edit control's own procedure back (also done when it is destroyed).
void RestoreEditProc(HWND edit);
LRESULT CALLBACK DecimalEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK HexDigitEditProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK AboutDlgProc(HWND, UINT, WPARAM, LPARAM);
// Non-zero when the text is not empty.
int HasText(const char* text);
// Every CR of the text becomes a NUL, in place; returns the text.
char* CrToNul(char* text);
// "driver's paper name, size text" of the settings' paper, or IDS_DEFAULT_PAPER.
const char* PaperDescription(const char* driver, const char* device,
                             const char* port, const DEVMODEA* settings,
                             char* out, size_t outSize);
// The translation-table editor's rows: three codes from firstId, their
// values from firstId + 3; `half` is one 256-byte half of the table.
void ShowXlatRows(int firstId, int index, HWND dialog, const uint8_t* half,
                  int viewMode);
// "%.3i" (view 0) or "%2.2X" (view 1) of the value's low 8 bits.
void FormatXlatValue(unsigned value, char* text, size_t textSize,
                     int viewMode);

}  // namespace lx
