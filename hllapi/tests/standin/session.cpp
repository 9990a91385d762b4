/*
 * Turns a session's configuration and single screen changes into bytes of its control block, and
 * reads the screen back as text. InitBlock has to run first on a mapped block; it zeroes
 * everything and then writes the header fields and a blank screen. Screen reads and writes pass
 * each cell number through PlaneOffset, which both checks the range and hides the row stride of
 * character sessions. The session type decides whether characters are stored as host codes or
 * unchanged, and where a field attribute lives. The parsers at the end turn command texts into
 * cell numbers and attribute bytes for these routines.
 */
#include "session.h"

#include <stdlib.h>
#include <string.h>

#include "block_layout.h"
#include "code_tables.h"

namespace standin {

int32_t GetInt(const unsigned char* block, int offset) {
  // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a signed
  // int, and the offset need not be aligned.
  uint32_t v = (uint32_t)block[offset] | ((uint32_t)block[offset + 1] << 8) |
               ((uint32_t)block[offset + 2] << 16) |
               ((uint32_t)block[offset + 3] << 24);
  return (int32_t)v;
}

void SetInt(unsigned char* block, int offset, int32_t value) {
  uint32_t v = (uint32_t)value;
  for (int i = 0; i < 4; ++i) block[offset + i] = (unsigned char)(v >> (8 * i));
}

void SetText(unsigned char* block, int offset, int width, const std::string& text) {
  memset(block + offset, 0, width);
  // At most width - 1 bytes are copied, so the last zero from the memset stays as terminator: a
  // width of 8 keeps 7 characters.
  size_t n = text.size() < (size_t)(width - 1) ? text.size() : (size_t)(width - 1);
  memcpy(block + offset, text.data(), n);
}

int PlaneOffset(const Session& s, int position) {
  if (position < 0 || position >= s.cells()) return -1;
  // With 80 columns, position 85 is row 1, column 5, which a character session keeps at 132 + 5 =
  // 137; the other types keep it at 85.
  if (s.type == kTypeCharacter)
    return (position / s.cols) * kCharacterStride + position % s.cols;
  return position;
}

// An unknown plane letter gives a null pointer, which WritePlane reports as false.
static unsigned char* Plane(Session& s, char plane) {
  switch (plane) {
    case 'c': return s.block + kCharPlaneAt;
    case 'e': return s.block + kEABPlaneAt;
    case 'f': return s.block + kFieldPlaneAt;
  }
  return nullptr;
}

static unsigned char Blank(const Session& s) {
  return s.blockMode() ? kAnsiToHost[' '] : ' ';
}

void ClearScreen(Session& s) {
  // One memset clears all three planes, so it counts on them lying one after another, kMaxCells
  // bytes each, with the character plane first. The loop then puts blanks only in cells that are
  // on the screen.
  memset(s.block + kCharPlaneAt, 0, 3 * kMaxCells);
  for (int p = 0; p < s.cells(); ++p)
    s.block[kCharPlaneAt + PlaneOffset(s, p)] = Blank(s);
}

void InitBlock(Session& s) {
  unsigned char* b = s.block;
  // Fields not set below start at zero, among them the head and tail of the key queue, the
  // formatted flag and the transfer flags. A session that starts again loses its old contents here
  // too.
  memset(b, 0, kBlockSize);
  SetInt(b, kOffMagic, 0x3342);
  SetInt(b, kOffSessionIndex, s.index);
  // Copies the handle as it is now, so the caller has to set s.window before calling InitBlock.
  SetInt(b, kOffHwndSession, (int32_t)(intptr_t)s.window);
  SetInt(b, kOffCharPlane, kCharPlaneAt);
  SetInt(b, kOffEABPlane, kEABPlaneAt);
  SetInt(b, kOffFieldPlane, kFieldPlaneAt);
  SetInt(b, kOffPSSize, s.cells());
  SetInt(b, kOffRows, s.rows);
  SetInt(b, kOffCols, s.cols);
  SetInt(b, kOffCfgPSSize, s.cells());
  SetInt(b, kOffTitleRows, s.rows);
  SetInt(b, kOffTitleCols, s.cols);
  SetInt(b, kOffReady1, 1);
  SetInt(b, kOffReady2, 1);
  SetInt(b, kOffEABSupport, s.type == kType3270 ? 1 : 0);
  SetInt(b, kOffBlockMode, s.blockMode() ? 1 : 0);
  SetInt(b, kOffSessionType, s.type);
  SetInt(b, kOffTitleSystem, 1);
  SetInt(b, kOffTitleShortName, 1);
  SetInt(b, kOffTitleLongName, 1);
  SetInt(b, kOffTitleSize, 1);
  std::string id(1, s.letter);
  SetText(b, kOffPSID, 8, id);
  SetText(b, kOffLongName, 9, s.longName);
  SetInt(b, kOffSessionAlive, 1);
  ClearScreen(s);
}

bool WriteText(Session& s, int position, const std::string& text) {
  if (PlaneOffset(s, position) < 0) return false;
  unsigned char* plane = Plane(s, 'c');
  for (size_t i = 0; i < text.size(); ++i) {
    // The offset is worked out anew for each character, because text that runs past the end of a
    // row goes on in the next one, and in a character session that is not the next byte.
    int at = PlaneOffset(s, position + (int)i);
    if (at < 0) break;
    // Without the unsigned cast, characters above 0x7F could index the table with a negative
    // number.
    unsigned char c = (unsigned char)text[i];
    plane[at] = s.blockMode() ? kAnsiToHost[c] : c;
  }
  return true;
}

bool WritePlane(Session& s, char plane, int position,
                const std::vector<unsigned char>& bytes) {
  unsigned char* p = Plane(s, plane);
  if (!p || PlaneOffset(s, position) < 0) return false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    int at = PlaneOffset(s, position + (int)i);
    if (at < 0) break;
    p[at] = bytes[i];
  }
  return true;
}

bool SetFieldAttribute(Session& s, int position, int attribute) {
  int at = PlaneOffset(s, position);
  if (at < 0) return false;
  if (s.type == kType3270) {
    // Bit 0x80 marks the cell as an attribute, which is what ReadText looks for; only the low six
    // bits of the argument survive. An attribute of 0x60 is stored as 0xA0.
    s.block[kFieldPlaneAt + at] = (unsigned char)(0x80 | (attribute & 0x3F));
    s.block[kCharPlaneAt + at] = 0;
  } else if (s.type == kType5250) {
    // A 5250 attribute sits in the character plane itself, and ReadText knows it only by the range
    // 0x20 to 0x3F, so other values are refused before anything is written.
    if (attribute < 0x20 || attribute > 0x3F) return false;
    s.block[kCharPlaneAt + at] = (unsigned char)attribute;
  } else {
    return false;
  }
  SetInt(s.block, kOffFormatted, 1);
  return true;
}

bool SetExtendedAttribute(Session& s, int position, int count, int value) {
  if (PlaneOffset(s, position) < 0) return false;
  for (int i = 0; i < count; ++i) {
    int at = PlaneOffset(s, position + i);
    if (at < 0) break;
    s.block[kEABPlaneAt + at] = (unsigned char)value;
  }
  return true;
}

std::string ReadText(const Session& s, int position, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    int at = PlaneOffset(s, position + i);
    if (at < 0) break;
    unsigned char c = s.block[kCharPlaneAt + at];
    bool attribute = (s.type == kType3270 && (s.block[kFieldPlaneAt + at] & 0x80)) ||
                     (s.type == kType5250 && c >= 0x20 && c <= 0x3F);
    out += attribute ? ' ' : (char)(s.blockMode() ? kHostToAnsi[c] : c);
  }
  return out;
}

bool PushKey(Session& s, int code) {
  int tail = GetInt(s.block, kOffKeyQueueTail);
  int head = GetInt(s.block, kOffKeyQueueHead);
  // The indexes live in shared memory, where another process can change them; a tail outside the
  // queue would make the write below land elsewhere in the block.
  if (tail < 0 || tail >= kKeyQueueLength) tail = 0;
  int next = (tail + 1) % kKeyQueueLength;
  // Head equal to tail means empty, so one slot always stays unused and the queue holds
  // kKeyQueueLength - 1 keys.
  if (next == head) return false;
  SetInt(s.block, kOffKeyQueue + 4 * tail, code);
  // The tail moves only after the code is stored, so the new slot is filled before it counts as
  // part of the queue.
  SetInt(s.block, kOffKeyQueueTail, next);
  return true;
}

bool Set5250Field(Session& s, int n, int start, int length, int ffw) {
  if (n < 0 || n >= kMax5250Fields) return false;
  unsigned char* e = s.block + kOff5250Fields + n * k5250FieldSize;
  memset(e, 0, k5250FieldSize);
  SetInt(e, 0, start);
  SetInt(e, 4, length);
  // The field format word goes in low byte first: 0x4820 becomes 20 48.
  e[8] = (unsigned char)ffw;
  e[9] = (unsigned char)(ffw >> 8);
  // The count only grows. Setting entry 4 first makes it 5, with entries 0 to 3 included as they
  // stand.
  if (GetInt(s.block, kOffN5250Fields) < n + 1) SetInt(s.block, kOffN5250Fields, n + 1);
  SetInt(s.block, kOffFormatted, 1);
  return true;
}

bool ParsePosition(const Session& s, const std::string& text, int* position) {
  size_t comma = text.find(',');
  long long a = 0, b = 0;
  if (comma == std::string::npos) {
    if (!ParseInt(text, &a) || a < 0 || a >= s.cells()) return false;
    *position = (int)a;
    return true;
  }
  if (!ParseInt(text.substr(0, comma), &a) || !ParseInt(text.substr(comma + 1), &b))
    return false;
  // Row and column are checked separately, so "0,80" fails on 80 columns instead of sliding into
  // row 1; "1,5" gives 85.
  if (a < 0 || a >= s.rows || b < 0 || b >= s.cols) return false;
  *position = (int)(a * s.cols + b);
  return true;
}

bool ParseEABValue(const std::string& text, int* value) {
  long long n = 0;
  if (ParseInt(text, &n)) {
    if (n < 0 || n > 255) return false;
    *value = (int)n;
    return true;
  }
  static const char* const colours[] = {"default", "blue", "red", "pink",
                                        "green", "turquoise", "yellow", "white"};
  int v = 0;
  size_t start = 0;
  // The <= lets an empty word after a trailing '+' be looked at; it matches no name, so "red+" is
  // refused.
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    std::string word = text.substr(start, plus == std::string::npos ? std::string::npos
                                                                    : plus - start);
    bool known = false;
    for (int k = 0; k < 8; ++k)
      if (word == colours[k]) {
        // Replaces the colour bits and keeps the highlight in the top two; the highlight lines
        // below do the reverse. "red+blink" gives (3 << 1) | 0x40 = 0x46 in either order, and of
        // two colours the later one wins.
        v = (v & 0xC0) | ((k + 1) << 1);
        known = true;
      }
    if (word == "blink") v = (v & 0x3F) | 0x40, known = true;
    if (word == "reverse") v = (v & 0x3F) | 0x80, known = true;
    if (word == "underscore") v = (v & 0x3F) | 0xC0, known = true;
    if (!known) return false;
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  *value = v;
  return true;
}

}  // namespace standin
