// One emulator session of the stand-in: its configuration and the routines
// that change its session control block the way a running emulator would.
#ifndef STANDIN_SESSION_H
#define STANDIN_SESSION_H

#include <stdint.h>

#include <string>
#include <vector>

#include "numbers.h"

namespace standin {

enum SessionType { kType3270 = 1, kTypeCharacter = 2, kType5250 = 4 };

struct Session {
  // From the fixture.
  int index = 0;
  char letter = 'A';
  std::string longName;
  std::string profile;         // profile section name (default PROF + letter)
  int type = kType3270;
  int rows = 24;
  int cols = 80;
  struct ScreenLine {
    std::string file;
    int number;
    std::string text;   // a control command without the session number
  };
  std::vector<ScreenLine> screen;

  // Run time.
  unsigned char* block = nullptr;  // the mapped view, kBlockSize bytes
  void* mapping = nullptr;         // the file-mapping handle
  void* window = nullptr;          // the session window (HWND)
  bool alive = false;
  int sendKeyReply = 0;        // reply to EMU_SENDKEY
  bool closeOnKey = false;     // close while handling the next EMU_SENDKEY
  bool xferAuto = false;       // answer EMU_STARTTRANSFER by itself
  int xferResult = 0;
  int xferDelayMs = 100;
  int xferDirection = 0;       // wParam of the last EMU_STARTTRANSFER

  bool blockMode() const { return type == kType3270 || type == kType5250; }
  int cells() const { return rows * cols; }
};

// Plain reads and writes of block fields (little-endian).
int32_t GetInt(const unsigned char* block, int offset);
void SetInt(unsigned char* block, int offset, int32_t value);
void SetText(unsigned char* block, int offset, int width, const std::string& text);

// Where PS cell `position` (0-based) lives in a plane: a character session
// keeps rows at a stride of 132 cells.  -1 when outside the screen.
int PlaneOffset(const Session& s, int position);

// Fills a fresh block from the session's configuration: header fields,
// blank planes, title flags, alive and ready.
void InitBlock(Session& s);

// Screen changes.  `text` is ANSI; block sessions store host codes.
// Each returns false (nothing changed) when the position is off the screen;
// text running past the last cell is cut there.
bool WriteText(Session& s, int position, const std::string& text);
bool WritePlane(Session& s, char plane, int position,
                const std::vector<unsigned char>& bytes);
bool SetFieldAttribute(Session& s, int position, int attribute);
bool SetExtendedAttribute(Session& s, int position, int count, int value);
// The cells from `position` as ANSI text (block sessions translated,
// attribute cells as blanks).
std::string ReadText(const Session& s, int position, int count);
void ClearScreen(Session& s);

// Appends a key code at the tail of the key queue; false when it is full.
bool PushKey(Session& s, int code);
// Sets 5250 input-field entry n (and n5250Fields to cover it).
bool Set5250Field(Session& s, int n, int start, int length, int ffw);

// A text of the form "R,C" (0-based row and column) or a cell number.
bool ParsePosition(const Session& s, const std::string& text, int* position);
// An EAB value: a hex/decimal number, or colour and highlight names joined
// by '+': blue red pink green turquoise yellow white default, blink reverse
// underscore.
bool ParseEABValue(const std::string& text, int* value);

}  // namespace standin

#endif
