// The tester's program state, its log lines and call wrappers, and the
// request builders behind every menu item.  The dialogs (win/) read what
// the operator typed and call the builders here; the builders go through
// the call wrappers to the library and write their result lines.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tester {

// ---- sizes ----
constexpr int kScreenBufferSize = 7128;     // 27 rows of 132, two bytes each
constexpr int kLineBufferSize = 512;
constexpr int kHexTextSize = 512;
constexpr int kNoticeTextSize = 96;
constexpr int kAttributeTextSize = 80;
constexpr int kLongestLine = 510;           // tprintf ends the program here
constexpr int kDetailSize = 256;            // detail of a Call: line, 255 used
constexpr int kDumpLineBytes = 200;         // bytes shown in one dump line

// ---- program state ----
extern uint8_t ConnectedPS;                  // letter of the connection, 0 none
extern uint8_t ScreenBuffer[kScreenBufferSize];
extern char logLine[kLineBufferSize];
extern char hexText[kHexTextSize];          // the hex of result lines

// Back to the state of a program that has just started.
void ResetTesterState();

// ---- function names ----
struct FunctionNameRow {
    uint16_t number;
    const char* name;
};
extern const FunctionNameRow TesterFunctionNameTable[];
constexpr uint16_t kNameTableEnd = 12345;
// The first row with this number, else the row 12345.
const char* FunctionName(uint16_t number);

// ---- log lines ----
// Formats one line into the log line buffer and appends it; a line of
// 510 characters or more ends the program.
void tprintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// count bytes as upper-case hex pairs, a blank after every fourth byte
// (the last included); NUL ended.  out needs 2n + n/4 + 1 bytes.
char* TraceHex(const uint8_t* data, int count, char* out);
// A returned letter as the log shows it: 0 is a blank.
inline char LetterOf(uint8_t c) { return c ? static_cast<char>(c) : ' '; }

void LogCallLine(const uint16_t* function, const uint8_t* data,
                 const uint16_t* length, const uint16_t* position);
void LogExitLine(const uint16_t* function, const uint8_t* data,
                 const uint16_t* length, const uint16_t* position);
void TracedWinHLLAPI(uint16_t* function, uint8_t* data, uint16_t* length,
                     uint16_t* position);
void TracedWinHLLAPIAsync(uint16_t* function, uint8_t* data,
                          uint16_t* length, uint16_t* position);
// The start-up line, from WinHLLAPIStartup's result and its record.
void LogStartupLine(int result, uint16_t version, const char* description);

// ---- menu items that need a connection ----
extern const int SessionMenuItems[];
extern const int PMMenuItems[];
void EnableSessionMenuItems(int flag);
void EnablePMMenuItems(int flag);

// ---- notices ----
// The three registered messages that the main window shows in a box.
enum NoticeKind { kNoticeSystemClose, kNoticeAsync, kNoticeAsyncTransfer };
struct Notice {
    int kind;
    uint32_t wParam;
    uint32_t lParam;
};
// Notices wait here in the order they came while a box is open; the
// queue grows as they come.  Push fails only when no memory can be had.
bool PushNotice(const Notice& notice);
bool PopNotice(Notice* notice);
int WaitingNotices();
void DropNotices();
// The text of a notice's box into out (kNoticeTextSize bytes).
const char* NoticeText(const Notice& notice, char* out);

// ---- Connect, Set, Copy and Search ----
// Adds one session-list line through addLine (Connect PS dialogs).
void FillSessionList(void (*addLine)(void* context, const char* line),
                     void* context);
void DoConnectPS(uint8_t letter);
void DoDisconnectPS();
void DoQuerySystem();
void DoQuerySessions();
void DoQuerySessionStatus(uint8_t letter);
void DoSetSessionParameters(const char* text);
void DoResetSystem();
void DoSetCursor(uint16_t position);
void DoCopyPS();
void DoCopyPSToString(uint16_t position, uint16_t length);
int QueryScreenSize(int* rows, int* columns);
void DoCopyStringToField(const char* text, uint16_t position, uint16_t length);
void DoCopyStringToPS(const char* text, uint16_t position, uint16_t length);
void DoCopyOIA();
void DoSendKey(const char* text);
void DoFindFieldLength(const char* parms, uint16_t position);
void DoFindFieldPosition(const char* parms, uint16_t position);
void DoSearchField(const char* text, uint16_t position, uint16_t length,
                   int typeId, int directionId);
void DoSearchPS(const char* text, uint16_t position, uint16_t length,
                int typeId, int directionId);
void DoQueryCursor();
void DoQueryFieldAttribute(uint16_t position);
// The description of a field attribute ("Protected,Numeric,..."), into
// out (kAttributeTextSize bytes).
const char* FieldAttributeText(unsigned attribute, char* out);

// ---- Transfer, Wait, Misc ----
// "PC HOST[ OPTIONS]" into out (room for 256).
void BuildTransferText(const char* pcName, const char* hostName,
                       const char* options, char* out);
void DoSendFile(const char* text, int quiet, int async);
void DoReceiveFile(const char* text, int quiet, int async);
void LogTransferTime(uint32_t milliseconds);
void DoWait(int typeId, int async);
void DoPause(uint16_t halfSeconds);
void DoReserve();
void DoRelease();
void DoStartHostNotify(uint8_t letter, int optionId, int async);
void DoQueryHostUpdate(uint8_t letter);
void DoStopHostNotify(uint8_t letter);
void DoCloseIntercept(uint16_t function, uint8_t letter, int async);
void DoStartKeyIntercept(uint8_t letter, int optionId, int async);
void DoGetKey(uint8_t letter);
void DoPostInterceptStatus(uint8_t letter, int accept);
void DoStopKeyIntercept(uint8_t letter);
void DoConvertPosition(const char* name, uint16_t row, uint16_t column);
void DoCloseWindow(uint8_t letter);

// ---- PM Window ----
void DoConnectPMServices(uint8_t letter);
void DoDisconnectPMServices(uint8_t letter);
void DoQueryPMWindowCoordinates(uint8_t letter);
void DoQueryPMWindowStatus(uint8_t letter);
void DoSetPMWindowStatus(uint8_t letter, uint16_t flags, uint16_t x,
                         uint16_t y, uint16_t width, uint16_t height);
void DoChangePSWindowName(uint8_t letter, int requestId, const char* name);

// What the PM Window Status dialog's check boxes and groups ask for.
struct WindowStatusChoice {
    bool changeState, changeVisibility, changeSize, changePosition,
        changeActive;
    int stateId;        // IDC_MAXIMIZE, IDC_MINIMIZE, IDC_RESTORE
    int visibilityId;   // IDC_VISIBLE, IDC_INVISIBLE
    int activeId;       // IDC_ACTIVATE, IDC_DEACTIVATE
};
uint16_t WindowStatusFlags(const WindowStatusChoice& choice);

}  // namespace tester
