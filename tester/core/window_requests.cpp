// The window services: claiming a session window, its coordinates, its
// status and its name.
#include <cstring>

#include "requests.h"

namespace tester {

// Sends the window service requests, functions 101 to 105, each with the session letter in byte 0
// of its data. The answer to 101 decides whether the PM menu items are enabled. Function 104
// serves both ways: byte 1 is 1 to set the status and 2 to query it, with the same field offsets.
// WindowStatusFlags makes the flag word that DoSetPMWindowStatus sends.
void DoConnectPMServices(uint8_t letter) {
    EnablePMMenuItems(ConnectAccepted(IssueLetter(101, letter, 1)) ? 1 : 0);
}

void DoDisconnectPMServices(uint8_t letter) { IssueLetter(102, letter, 0); }

void DoQueryPMWindowCoordinates(uint8_t letter) {
    uint8_t data[18] = {letter};
    CallBlock call{103, data, 17, 0};
    if (call.Issue() != 0) return;
    // The four values are stored from byte 1 as left, bottom, right and top, but logged with top
    // first, so the offsets are out of sequence.
    tprintf("Query PM Window Coordinate Result: PS %c, Top %lu, Left %lu, "
            "Bottom %lu, Right %lu",
            LetterOf(data[0]), DoubleWord(data + 13), DoubleWord(data + 1),
            DoubleWord(data + 5), DoubleWord(data + 9));
}

void DoQueryPMWindowStatus(uint8_t letter) {
    uint8_t data[16] = {letter, 2};
    CallBlock call{104, data, sizeof data, 0};
    if (call.Issue() != 0) return;
    tprintf("PM Window Status: PS %c, Window Status %4.4X, XPos %u, YPos %u, "
            "XSize %u, YSize %u, Tile %8.8lX",
            LetterOf(data[0]), Word(data + 2), Word(data + 4), Word(data + 6),
            Word(data + 8), Word(data + 10), DoubleWord(data + 12));
}

void DoSetPMWindowStatus(uint8_t letter, uint16_t flags, uint16_t x,
                         uint16_t y, uint16_t width, uint16_t height) {
    uint8_t data[16] = {letter, 1};
    PutWord(data + 2, flags);
    PutWord(data + 4, x);
    PutWord(data + 6, y);
    PutWord(data + 8, width);
    PutWord(data + 10, height);
    // Logged before the call, so the line shows what was asked for, whatever the library answers.
    tprintf("PM Window Status: PS %c, Window Status %4.4X, XPos %u, YPos %u, "
            "XSize %u, YSize %u",
            LetterOf(letter), flags, x, y, width, height);
    CallBlock call{104, data, sizeof data, 0};
    call.Issue();
}

void DoChangePSWindowName(uint8_t letter, int requestId, const char* name) {
    uint8_t data[64] = {letter};
    uint16_t length = 4;
    if (requestId == IDC_CHANGENAME) {
        data[1] = 1;
        size_t n = std::strlen(name);
        if (n > sizeof data - 3) n = sizeof data - 3;
        std::memcpy(data + 2, name, n);
        length = static_cast<uint16_t>(n + 2);
    } else {
        data[1] = 2;
        data[2] = ' ';
    }
    CallBlock call{105, data, length, 0};
    call.Issue();
}

namespace {
// The flag word of PM Window Status (set).
enum WindowStatusFlag : uint16_t {
    kWindowSize = 0x0001,
    kWindowMove = 0x0002,
    kWindowShow = 0x0008,
    kWindowHide = 0x0010,
    kWindowActivate = 0x0080,
    kWindowDeactivate = 0x0100,
    kWindowMinimize = 0x0400,
    kWindowMaximize = 0x0800,
    kWindowRestore = 0x1000,
};
}  // namespace

uint16_t WindowStatusFlags(const WindowStatusChoice& c) {
    uint16_t flags = 0;
    if (c.changeState)
        flags |= c.stateId == IDC_MAXIMIZE   ? kWindowMaximize
                 : c.stateId == IDC_MINIMIZE ? kWindowMinimize
                                             : kWindowRestore;
    if (c.changeVisibility) flags |= c.visibilityId == IDC_VISIBLE ? kWindowShow : kWindowHide;
    if (c.changeActive) flags |= c.activeId == IDC_ACTIVATE ? kWindowActivate : kWindowDeactivate;
    if (c.changeSize)
        flags |= kWindowSize;
    else if (c.changePosition)
        flags |= kWindowMove;
    return flags;
}

}  // namespace tester
