// The dialogs of the Connect, Set, Copy and Search menus.
#include <cstring>

#include "tester.h"
#include "tester_ids.h"
#include "tester_win.h"

namespace tester {

namespace {

// The first byte of the selected line goes on as the session: a line starting with "A" connects
// 0x41. With no selection no request is issued, yet the dialog closes, as its row has staysOpen
// false.
void ConnectPSRun(HWND dialog) {
    char line[256];
    if (GetSelectedListText(dialog, IDC_SESSIONLIST, line) == 0)
        DoConnectPS(static_cast<uint8_t>(line[0]));
}

void QuerySessionStatusSetUp(HWND dialog) { SetUpEdit(dialog, IDC_SHORTNAME, 1, ""); }
// An empty edit does not stop the request; it goes out with 0 as the letter.
void QuerySessionStatusRun(HWND dialog) {
    DoQuerySessionStatus(ReadLetter(dialog, IDC_SHORTNAME));
}

// 127 characters and the null fill the 128 bytes that SetParmsRun reads into.
void SetParmsSetUp(HWND dialog) { SetUpEdit(dialog, IDC_SETPARMS, 127, ""); }
void SetParmsRun(HWND dialog) {
    char text[128];
    GetDlgItemTextA(dialog, IDC_SETPARMS, text, sizeof text);
    // Empty text issues nothing, but the dialog still closes because its row does not stay open.
    if (text[0]) DoSetSessionParameters(text);
}

void SetCursorSetUp(HWND dialog) { SetUpEdit(dialog, IDC_CURSORPOS, 4, "1"); }
// 0 stands for no usable number and issues no request. The four-character limit keeps typed values
// at 9999 or below, so the cast to 16 bits loses nothing.
void SetCursorRun(HWND dialog) {
    unsigned position = ReadNumber(dialog, IDC_CURSORPOS);
    if (position) DoSetCursor(static_cast<uint16_t>(position));
}

void CopyPSToStringSetUp(HWND dialog) {
    SetUpEdit(dialog, IDC_PSPOSITION, 4, "1");
    SetUpEdit(dialog, IDC_PSLENGTH, 4, "10");
}
// Both numbers must be nonzero. The length is narrowed before the test, which is harmless only
// while its edit is limited to four digits; a longer limit would let 65536 turn into 0.
void CopyPSToStringRun(HWND dialog) {
    unsigned position = ReadNumber(dialog, IDC_PSPOSITION);
    uint16_t length = static_cast<uint16_t>(ReadNumber(dialog, IDC_PSLENGTH));
    if (position && length) DoCopyPSToString(static_cast<uint16_t>(position), length);
}

void CopyStringSetUp(HWND dialog) {
    SetUpEdit(dialog, IDC_DATASTRING, 255, "");
    SetUpEdit(dialog, IDC_PSPOSITION, 4, "1");
}
// The typed text into text (kTypedTextSize bytes); true when position
// and text are both there.
bool ReadCopyString(HWND dialog, char* text, unsigned* position, uint16_t* length) {
    // text is a pointer here, so the size comes from the shared constant and the caller's array
    // must be that large. The edit's limit of 255 characters stays well below it.
    GetDlgItemTextA(dialog, IDC_DATASTRING, text, kTypedTextSize);
    *position = ReadNumber(dialog, IDC_PSPOSITION);
    *length = static_cast<uint16_t>(std::strlen(text));
    // Position and length are filled in even when the result is false; callers issue a request
    // only on true.
    return *position && *length;
}
// Differs from CopyStringToPSRun only in the request it issues. Both use the same set-up and the
// same reading of the edits.
void CopyStringToFieldRun(HWND dialog) {
    char text[kTypedTextSize];
    unsigned position;
    uint16_t length;
    if (ReadCopyString(dialog, text, &position, &length))
        DoCopyStringToField(text, static_cast<uint16_t>(position), length);
}
void CopyStringToPSRun(HWND dialog) {
    char text[kTypedTextSize];
    unsigned position;
    uint16_t length;
    if (ReadCopyString(dialog, text, &position, &length))
        DoCopyStringToPS(text, static_cast<uint16_t>(position), length);
}

// 255 characters plus the null match the 256 bytes in SendKeyRun, so a typed key string is not
// cut.
void SendKeySetUp(HWND dialog) { SetUpEdit(dialog, IDC_KEYSTRING, 255, ""); }
void SendKeyRun(HWND dialog) {
    char text[256];
    GetDlgItemTextA(dialog, IDC_KEYSTRING, text, sizeof text);
    if (text[0]) DoSendKey(text);
}

void FindFieldSetUp(HWND dialog) {
    SetUpEdit(dialog, IDC_FINDPOS, 4, "1");
    // The edit starts with two spaces, which counts as input: ReadFindField tests only that the
    // first character is not the null. Clearing the edit is what stops the request.
    SetUpEdit(dialog, IDC_FINDPARMS, 2, "  ");
}
bool ReadFindField(HWND dialog, char* parms, unsigned* position) {
    // 3 is two characters and the null. It is written out because sizeof on this pointer would
    // give the pointer's size, so both callers must keep their arrays at 3 bytes or more.
    GetDlgItemTextA(dialog, IDC_FINDPARMS, parms, 3);
    *position = ReadNumber(dialog, IDC_FINDPOS);
    return *position && parms[0];
}
void FindFieldLengthRun(HWND dialog) {
    char parms[3];
    unsigned position;
    if (ReadFindField(dialog, parms, &position))
        DoFindFieldLength(parms, static_cast<uint16_t>(position));
}
void FindFieldPositionRun(HWND dialog) {
    char parms[3];
    unsigned position;
    if (ReadFindField(dialog, parms, &position))
        DoFindFieldPosition(parms, static_cast<uint16_t>(position));
}

// Five entries because the radio helpers read that many; the three not listed are zero and get
// skipped. The first entry is also the choice taken when no button is checked.
const int kSearchType[5] = {IDC_SEARCHALL, IDC_SEARCHFROM};
const int kSearchDirection[5] = {IDC_FORWARD, IDC_BACKWARD};

void SearchSetUp(HWND dialog) {
    // Limit 0 leaves the edit's own limit in place, so here the buffer in Search decides: text
    // beyond 511 characters is dropped when read.
    SetUpEdit(dialog, IDC_SEARCHSTRING, 0, "");
    SetUpEdit(dialog, IDC_SEARCHPOS, 4, "1");
    CheckRadioGroup(dialog, kSearchType, IDC_SEARCHALL);
    CheckRadioGroup(dialog, kSearchDirection, IDC_FORWARD);
}
// Shared by both search dialogs, which differ only in the function passed as issue. Type and
// direction are handed over as control IDs, not as indexes. "ABC" with the opening settings
// becomes issue("ABC", 1, 3, IDC_SEARCHALL, IDC_FORWARD).
void Search(HWND dialog, void (*issue)(const char*, uint16_t, uint16_t, int, int)) {
    char text[kTypedTextSize];
    GetDlgItemTextA(dialog, IDC_SEARCHSTRING, text, sizeof text);
    unsigned position = ReadNumber(dialog, IDC_SEARCHPOS);
    uint16_t length = static_cast<uint16_t>(std::strlen(text));
    // Without a position or a text nothing is issued; the dialog stays open for another try, as
    // both search rows have staysOpen true.
    if (!position || !length) return;
    issue(text, static_cast<uint16_t>(position), length,
          kSearchType[GetCheckedRadio(dialog, kSearchType)],
          kSearchDirection[GetCheckedRadio(dialog, kSearchDirection)]);
}
void SearchFieldRun(HWND dialog) { Search(dialog, DoSearchField); }
void SearchPSRun(HWND dialog) { Search(dialog, DoSearchPS); }

void QueryFieldAttrSetUp(HWND dialog) { SetUpEdit(dialog, IDC_ATTRPOS, 4, "1"); }
// A position of 0 or an unreadable one issues nothing and leaves the dialog open.
void QueryFieldAttrRun(HWND dialog) {
    unsigned position = ReadNumber(dialog, IDC_ATTRPOS);
    if (position) DoQueryFieldAttribute(static_cast<uint16_t>(position));
}

}  // namespace

// Each row gives the command, then template, set-up, run, staysOpen, caption and button. The null
// captions and buttons keep the template's own text. FindIn stops at the final row with command 0,
// so new rows go before it.
const DialogRow sessionDialogs[] = {
    {IDM_CONNECTPS, {"CONNECTPS", SetUpSessionList, ConnectPSRun, false, nullptr, nullptr}},
    {IDM_QUERYSESSIONSTATUS,
     {"QUERYSESSIONSTATUS", QuerySessionStatusSetUp, QuerySessionStatusRun, false, nullptr,
      nullptr}},
    {IDM_SETPARMS, {"SETPARMS", SetParmsSetUp, SetParmsRun, false, nullptr, nullptr}},
    {IDM_SETCURSOR, {"SETCURSOR", SetCursorSetUp, SetCursorRun, false, nullptr, nullptr}},
    {IDM_COPYPSTOSTRING,
     {"COPYPSTOSTRING", CopyPSToStringSetUp, CopyPSToStringRun, false, nullptr, nullptr}},
    {IDM_COPYSTRINGTOFIELD,
     {"COPYSTRINGTOFIELD", CopyStringSetUp, CopyStringToFieldRun, false, nullptr, nullptr}},
    {IDM_COPYSTRINGTOPS,
     {"COPYSTRINGTOPS", CopyStringSetUp, CopyStringToPSRun, false, nullptr, nullptr}},
    {IDM_SENDKEY, {"SENDKEY", SendKeySetUp, SendKeyRun, true, nullptr, nullptr}},
    {IDM_FINDFIELDLEN,
     {"FINDFIELDLEN", FindFieldSetUp, FindFieldLengthRun, false, nullptr, nullptr}},
    {IDM_FINDFIELDPOS,
     {"FINDFIELDPOS", FindFieldSetUp, FindFieldPositionRun, false, nullptr, nullptr}},
    {IDM_SEARCHFIELD, {"SEARCHFIELD", SearchSetUp, SearchFieldRun, true, nullptr, nullptr}},
    {IDM_SEARCHPS, {"SEARCHPS", SearchSetUp, SearchPSRun, true, nullptr, nullptr}},
    {IDM_QUERYFIELDATTR,
     {"QUERYFIELDATTR", QueryFieldAttrSetUp, QueryFieldAttrRun, true, nullptr, nullptr}},
    {0, {nullptr, nullptr, nullptr, false, nullptr, nullptr}},
};

}  // namespace tester
