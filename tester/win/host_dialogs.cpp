// The dialogs of the Transfer, Wait, Misc and PM Window menus.
#include <cstring>

#include "tester.h"
#include "tester_ids.h"
#include "tester_win.h"

namespace tester {

namespace {

// ---- Transfer ----
void TransferSetUp(HWND dialog) {
    // Each limit is one less than the matching buffer in Transfer, which leaves room for the NUL.
    SetUpEdit(dialog, IDC_PCFILE, 127, "");
    SetUpEdit(dialog, IDC_HOSTFILE, 63, "");
    SetUpEdit(dialog, IDC_XFEROPTIONS, 63, "");
}
void Transfer(HWND dialog, void (*issue)(const char*, int, int)) {
    // text holds the longest case exactly: 127 + 63 + 63 characters, two blanks and the NUL make
    // 256.
    char pc[128], host[64], options[64], text[256];
    GetDlgItemTextA(dialog, IDC_PCFILE, pc, sizeof pc);
    GetDlgItemTextA(dialog, IDC_HOSTFILE, host, sizeof host);
    GetDlgItemTextA(dialog, IDC_XFEROPTIONS, options, sizeof options);
    BuildTransferText(pc, host, options, text);
    // The issuing function is the one difference between sending and receiving; both take the
    // text, the quiet flag and the async flag.
    issue(text, IsChecked(dialog, IDC_QUIET), IsChecked(dialog, IDC_ASYNC));
}
void SendRun(HWND dialog) { Transfer(dialog, DoSendFile); }
void ReceiveRun(HWND dialog) { Transfer(dialog, DoReceiveFile); }

// ---- Wait ----
const int kWaitType[5] = {IDC_TWAIT, IDC_LWAIT, IDC_NWAIT};
void WaitSetUp(HWND dialog) { CheckRadioGroup(dialog, kWaitType, IDC_TWAIT); }
void WaitRun(HWND dialog) {
    // The checked index is turned back into a control id, which is what DoWait expects. With
    // nothing marked, index 0 gives IDC_TWAIT.
    DoWait(kWaitType[GetCheckedRadio(dialog, kWaitType)], IsChecked(dialog, IDC_ASYNC));
}

void PauseSetUp(HWND dialog) { SetUpEdit(dialog, IDC_PAUSETIME, 4, "2"); }
// An empty, unreadable or zero time issues nothing. Four digits allow at most 9999, which fits the
// 16-bit argument.
void PauseRun(HWND dialog) {
    unsigned time = ReadNumber(dialog, IDC_PAUSETIME);
    if (time) DoPause(static_cast<uint16_t>(time));
}

// ---- Misc ----
const int kUpdatesOn[5] = {IDC_OPTION1, IDC_OPTION2, IDC_OPTION3};
const int kTwoOptions[5] = {IDC_OPTION1, IDC_OPTION2};

// The preset is a blank, not an empty box: a blank is a nonzero letter and passes the checks for a
// missing one.
void ShortNameSetUp(HWND dialog) { SetUpEdit(dialog, IDC_PSSHORTNAME, 1, " "); }

// A short name and a group of options, the first marked; button 1 issues
// the letter, the marked option and the async box.
template <const int* group>
void LetterOptionSetUp(HWND dialog) {
    ShortNameSetUp(dialog);
    CheckRadioGroup(dialog, group, IDC_OPTION1);
}
// Group and request are template arguments, so each instance has the plain one-window signature
// that a DialogSpec holds. The letter is not checked here: a cleared box issues letter 0.
template <const int* group, void (*issue)(uint8_t, int, int)>
void LetterOptionRun(HWND dialog) {
    issue(ReadLetter(dialog, IDC_PSSHORTNAME), group[GetCheckedRadio(dialog, group)],
          IsChecked(dialog, IDC_ASYNC));
}

// Unlike LetterOptionRun, this issues nothing when the box has been cleared. 41 is the start
// request; 42 and 43 below are query and stop.
void StartCloseInterceptRun(HWND dialog) {
    BYTE letter = ReadLetter(dialog, IDC_PSSHORTNAME);
    if (letter) DoCloseIntercept(41, letter, IsChecked(dialog, IDC_ASYNC));
}

// Passes whether the first option is marked, not its id. As no mark counts as index 0, that too
// goes out as the first option.
void PostInterceptStatusRun(HWND dialog) {
    DoPostInterceptStatus(ReadLetter(dialog, IDC_PSSHORTNAME),
                          kTwoOptions[GetCheckedRadio(dialog, kTwoOptions)] == IDC_OPTION1);
}

void ConvertSetUp(HWND dialog) {
    // Two characters: the session letter and the direction, where P converts a position to row and
    // column.
    SetUpEdit(dialog, IDC_PSNAME, 2, "AP");
    SetUpEdit(dialog, IDC_ROW, 4, "");
    SetUpEdit(dialog, IDC_COLUMN, 4, "");
}
void ConvertRun(HWND dialog) {
    // Two characters and the NUL. An empty name issues nothing, whereas empty numbers are passed
    // on as 0.
    char name[3];
    GetDlgItemTextA(dialog, IDC_PSNAME, name, sizeof name);
    if (name[0])
        DoConvertPosition(name, static_cast<uint16_t>(ReadNumber(dialog, IDC_ROW)),
                          static_cast<uint16_t>(ReadNumber(dialog, IDC_COLUMN)));
}

// The retitled Query Session Status dialogs: one letter, preset to a
// blank, and nothing issued when the operator clears it.
void BlankLetterSetUp(HWND dialog) { SetUpEdit(dialog, IDC_SHORTNAME, 1, " "); }
// Starts empty, so LetterRun issues nothing until the operator has typed a letter.
void EmptyLetterSetUp(HWND dialog) { SetUpEdit(dialog, IDC_SHORTNAME, 1, ""); }

// Turns a request that takes just a letter into the run function of a dialog.
template <void (*issue)(uint8_t)>
void LetterRun(HWND dialog) {
    BYTE letter = ReadLetter(dialog, IDC_SHORTNAME);
    if (letter) issue(letter);
}
// These two fix the function number and pass 0 for async, which gives them the one-letter
// signature LetterRun needs.
void QueryCloseIntercept(uint8_t letter) { DoCloseIntercept(42, letter, 0); }
void StopCloseIntercept(uint8_t letter) { DoCloseIntercept(43, letter, 0); }

// ---- PM Window ----
void ConnectPMRun(HWND dialog) {
    char line[256];
    // Session lines begin with the session letter, as in "A - SESSA", so the first character is
    // enough. Without a selection nothing is issued.
    if (GetSelectedListText(dialog, IDC_SESSIONLIST, line) == 0)
        DoConnectPMServices(static_cast<uint8_t>(line[0]));
}

const int kQuerySet[5] = {IDC_SETSTATUS, IDC_QUERYSTATUS};
const int kWindowState[5] = {IDC_MAXIMIZE, IDC_MINIMIZE, IDC_RESTORE};
const int kVisibility[5] = {IDC_VISIBLE, IDC_INVISIBLE};
const int kActivate[5] = {IDC_ACTIVATE, IDC_DEACTIVATE};

void PMWindowStatusSetUp(HWND dialog) {
    EmptyLetterSetUp(dialog);
    // Query is preset, so pressing the button without choosing further reads the window status and
    // does not change it.
    CheckRadioGroup(dialog, kQuerySet, IDC_QUERYSTATUS);
    CheckRadioGroup(dialog, kWindowState, IDC_RESTORE);
    CheckRadioGroup(dialog, kVisibility, IDC_VISIBLE);
    CheckRadioGroup(dialog, kActivate, IDC_ACTIVATE);
}
void PMWindowStatusRun(HWND dialog) {
    int querySet = kQuerySet[GetCheckedRadio(dialog, kQuerySet)];
    WindowStatusChoice choice;
    // The ids are read whether or not their boxes are ticked; WindowStatusFlags uses an id only
    // when its change flag is on.
    choice.stateId = kWindowState[GetCheckedRadio(dialog, kWindowState)];
    choice.visibilityId = kVisibility[GetCheckedRadio(dialog, kVisibility)];
    choice.activeId = kActivate[GetCheckedRadio(dialog, kActivate)];
    BYTE letter = ReadLetter(dialog, IDC_SHORTNAME);
    if (!letter) return;
    // A query needs just the letter, so the change boxes and numbers are not read for it.
    if (querySet == IDC_QUERYSTATUS) {
        DoQueryPMWindowStatus(letter);
        return;
    }
    choice.changeState = IsChecked(dialog, IDC_CHANGESTATE);
    choice.changeVisibility = IsChecked(dialog, IDC_CHANGEVISIBILITY);
    choice.changeActive = IsChecked(dialog, IDC_CHANGEACTIVE);
    choice.changeSize = IsChecked(dialog, IDC_CHANGESIZE);
    choice.changePosition = IsChecked(dialog, IDC_CHANGEPOSITION);
    unsigned x = 0, y = 0, width = 0, height = 0;
    // Size takes precedence over position, as it does in WindowStatusFlags: with both ticked,
    // width and height are read while x and y stay 0. Flags and numbers must follow the same
    // order, or the record would announce values it does not carry.
    if (choice.changeSize) {
        width = ReadNumber(dialog, IDC_XSIZE);
        height = ReadNumber(dialog, IDC_YSIZE);
    } else if (choice.changePosition) {
        x = ReadNumber(dialog, IDC_XPOS);
        y = ReadNumber(dialog, IDC_YPOS);
    }
    // The casts keep the low 16 bits, the width of the record's fields.
    DoSetPMWindowStatus(letter, WindowStatusFlags(choice), static_cast<uint16_t>(x),
                        static_cast<uint16_t>(y), static_cast<uint16_t>(width),
                        static_cast<uint16_t>(height));
}

const int kRequestType[5] = {IDC_CHANGENAME, IDC_RESETNAME};
void ChangePSNameSetUp(HWND dialog) {
    EmptyLetterSetUp(dialog);
    CheckRadioGroup(dialog, kRequestType, IDC_CHANGENAME);
    // 60 characters plus letter, code and NUL make 63 bytes, which fits the 64-byte record without
    // cutting.
    SetUpEdit(dialog, IDC_NEWNAME, 60, "");
}
// The name is passed for a reset too, where the request sends a blank in its place.
void ChangePSNameRun(HWND dialog) {
    char name[61];
    GetDlgItemTextA(dialog, IDC_NEWNAME, name, sizeof name);
    BYTE letter = ReadLetter(dialog, IDC_SHORTNAME);
    if (letter)
        DoChangePSWindowName(letter, kRequestType[GetCheckedRadio(dialog, kRequestType)],
                             name);
}

}  // namespace

// One template serves several one-letter requests, told apart by caption and button text. The
// issue argument becomes a template argument of LetterRun, so it must name a function that takes a
// single letter. These dialogs close after the request.
#define RETITLED(caption, button, issue)                                             \
    {"QUERYSESSIONSTATUS", BlankLetterSetUp, LetterRun<issue>, false, caption, button}

// FindIn searches this table after sessionDialogs and stops at the first match, so a command used
// in both would open the session dialog. The closing row with command 0 has to stay last, because
// the search has no other end. Wait and Pause are the rows that stay open after their request, so
// it can be repeated.
const DialogRow hostDialogs[] = {
    {IDM_SENDFILE, {"SEND", TransferSetUp, SendRun, false, nullptr, nullptr}},
    {IDM_RECEIVEFILE, {"RECEIVE", TransferSetUp, ReceiveRun, false, nullptr, nullptr}},
    {IDM_WAIT, {"WAIT", WaitSetUp, WaitRun, true, nullptr, nullptr}},
    {IDM_PAUSE, {"PAUSE", PauseSetUp, PauseRun, true, nullptr, nullptr}},
    {IDM_STARTHOSTNOTIFY,
     {"STARTHOSTNOTIFY", LetterOptionSetUp<kUpdatesOn>,
      LetterOptionRun<kUpdatesOn, DoStartHostNotify>, false, nullptr, nullptr}},
    {IDM_QUERYHOSTUPDATE,
     RETITLED("Query Host Update", "Query Host Update", DoQueryHostUpdate)},
    {IDM_STOPHOSTNOTIFY,
     RETITLED("Stop Host Notification", "Stop Host Notification", DoStopHostNotify)},
    {IDM_STARTCLOSEINTERCEPT,
     {"STARTCLOSEINTERCEPT", ShortNameSetUp, StartCloseInterceptRun, false, nullptr,
      nullptr}},
    {IDM_QUERYCLOSEINTERCEPT,
     RETITLED("Query Close Intercept", "Query Close Intercept", QueryCloseIntercept)},
    {IDM_STOPCLOSEINTERCEPT,
     RETITLED("Stop Close Intercept", "Stop Close Intercept", StopCloseIntercept)},
    {IDM_STARTKSINTERCEPT,
     {"STARTKSINTERCEPT", LetterOptionSetUp<kTwoOptions>,
      LetterOptionRun<kTwoOptions, DoStartKeyIntercept>, false, nullptr, nullptr}},
    {IDM_GETKEY, RETITLED("Get Key", "Get Key", DoGetKey)},
    {IDM_POSTINTERCEPTSTATUS,
     {"POSTINTERCEPTSTATUS", LetterOptionSetUp<kTwoOptions>, PostInterceptStatusRun, false, nullptr,
      nullptr}},
    {IDM_STOPKSINTERCEPT,
     RETITLED("Stop Keystroke Intercept", "Stop Intercept", DoStopKeyIntercept)},
    {IDM_CONVERTRC, {"CONVERTRC", ConvertSetUp, ConvertRun, false, nullptr, nullptr}},
    {IDM_CLOSEWINDOW, RETITLED("Close Window", "Close Window", DoCloseWindow)},
    {IDM_CONNECTPM, {"CONNECTPS", SetUpSessionList, ConnectPMRun, false, nullptr, nullptr}},
    {IDM_DISCONNECTPM,
     {"DISCONNECTPM", EmptyLetterSetUp, LetterRun<DoDisconnectPMServices>, false, nullptr,
      nullptr}},
    {IDM_QUERYPMWINDOW,
     {"QUERYPMWINDOW", EmptyLetterSetUp, LetterRun<DoQueryPMWindowCoordinates>, false,
      nullptr, nullptr}},
    {IDM_PMWINDOWSTATUS,
     {"PMWINDOWSTATUS", PMWindowStatusSetUp, PMWindowStatusRun, false, nullptr, nullptr}},
    {IDM_CHANGEPSNAME,
     {"CHANGEPSNAME", ChangePSNameSetUp, ChangePSNameRun, false, nullptr, nullptr}},
    {0, {nullptr, nullptr, nullptr, false, nullptr, nullptr}},
};

}  // namespace tester
