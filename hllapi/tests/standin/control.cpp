// The control commands: one line in, reply lines out, the last one "OK" or
// "ERR reason".  The same commands, without their session number, make up
// the screen part of a fixture file.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "block_layout.h"
#include "emulator.h"

namespace standin {

// Matches the session's own index, not its place in the vector: "session C 0" is found as 0. The
// pointer goes into the vector, so it must not be kept while sessions are being added.
Session* Emulator::find(int index) {
  for (Session& s : sessions)
    if (s.index == index) return &s;
  return nullptr;
}

// Numbers come from nextSeq, which the "clear" command leaves alone, so records made after a clear
// go on counting instead of starting again.
void Emulator::record(int session, const char* name, unsigned long wParam, long lParam,
                      long state) {
  records.push_back({nextSeq++, session, name, wParam, lParam, state});
}

namespace {

// Splits a command line into words while keeping what follows a word
// available verbatim (for texts).
class Words {
 public:
  explicit Words(const std::string& line) : line_(line) {}
  // Leaves pos_ on the blank behind the word, which rest() relies on. With no word left it returns
  // false and does not touch *word, so callers can preset a default.
  bool next(std::string* word) {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    if (pos_ >= line_.size()) return false;
    size_t end = line_.find(' ', pos_);
    if (end == std::string::npos) end = line_.size();
    *word = line_.substr(pos_, end - pos_);
    pos_ = end;
    return true;
  }
  // Everything after the single blank that ends the last word.
  std::string rest() const {
    // Drops one blank only, so a text keeps its own leading blanks: after "5" in "5  ab" the rest
    // is " ab".
    return pos_ < line_.size() ? line_.substr(pos_ + 1) : std::string();
  }
  // The word is used up even when it is not a number.
  bool number(long long* value) {
    std::string w;
    return next(&w) && ParseInt(w, value);
  }

 private:
  std::string line_;
  size_t pos_ = 0;
};

const char kOk[] = "OK\n";

std::string Err(const std::string& reason) { return "ERR " + reason + "\n"; }

// Turns one field into the text that "get" replies with; the kind picks the format.
std::string FieldValue(const Session& s, const BlockField& f) {
  const unsigned char* p = s.block + f.offset;
  char text[64];
  switch (f.kind) {
    case kInt32:
      snprintf(text, sizeof text, "%ld", (long)GetInt(s.block, f.offset));
      return text;
    case kWord:
      // Words are stored low byte first: bytes 34 12 (hex) print as 4660.
      snprintf(text, sizeof text, "%u", (unsigned)(p[0] | (p[1] << 8)));
      return text;
    case kByte:
      snprintf(text, sizeof text, "%u", (unsigned)p[0]);
      return text;
    case kText: {
      std::string out;
      // Ends at the first NUL or at the full width, so a field filled to its last byte does not
      // run on into the next one.
      for (int i = 0; i < f.width && p[i]; ++i) out += (char)p[i];
      return out;
    }
    case kRaw:
      return Hex(p, f.width);
  }
  return "";
}

// Text and raw fields take the rest of the line as it stands; the other kinds take one number. On
// an error the block is left unchanged.
std::string SetField(Session& s, const BlockField& f, Words& w) {
  unsigned char* p = s.block + f.offset;
  if (f.kind == kText) {
    SetText(s.block, f.offset, f.width, w.rest());
    return kOk;
  }
  if (f.kind == kRaw) {
    std::vector<unsigned char> bytes;
    // Fewer bytes than the width are accepted and replace only the start of the field; more are
    // refused, as they would spill into the next one.
    if (!ParseHex(w.rest(), &bytes) || (int)bytes.size() > f.width) return Err("bad hex");
    memcpy(p, bytes.data(), bytes.size());
    return kOk;
  }
  long long v;
  if (!w.number(&v)) return Err("bad number");
  if (f.kind == kInt32) {
    SetInt(s.block, f.offset, (int32_t)v);
  } else if (f.kind == kWord) {
    // Only the low 16 bits are kept, so 65537 is stored as 1.
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
  } else {
    p[0] = (unsigned char)v;
  }
  return kOk;
}

// Prints 32 bytes to a line, each line headed by its decimal offset. The range is not checked
// here: callers must keep it inside the block.
std::string Dump(const Session& s, int offset, int length) {
  std::string out;
  for (int at = offset; at < offset + length; at += 32) {
    // The last line takes what is left: a length of 40 gives lines of 32 and 8 bytes.
    int n = offset + length - at < 32 ? offset + length - at : 32;
    char head[16];
    snprintf(head, sizeof head, "%05d ", at);
    out += head + Hex(s.block + at, n) + "\n";
  }
  return out + kOk;
}

std::string Messages(const Emulator& emu) {
  std::string out;
  for (const Record& r : emu.records) {
    char line[128];
    snprintf(line, sizeof line, "%d %d %s %lu %ld %ld\n", r.seq, r.session, r.name.c_str(),
             r.wParam, r.lParam, r.state);
    out += line;
  }
  return out + kOk;
}

std::string Sessions(const Emulator& emu) {
  std::string out;
  // Indexed by the session's type value, so a type must lie within 0 to 4 and a new one needs its
  // name at the matching place.
  static const char* const kTypes[] = {"?", "3270", "char", "?", "5250"};
  for (const Session& s : emu.sessions) {
    char line[128];
    snprintf(line, sizeof line, "%d %c %s %s %dx%d %s\n", s.index, s.letter,
             s.longName.c_str(), kTypes[s.type], s.rows, s.cols,
             s.alive ? "alive" : "closed");
    out += line;
  }
  return out + kOk;
}

// Commands that name a session.
std::string SessionCommand(Emulator& emu, const std::string& verb, Session& s, Words& w) {
  std::string word;
  int pos = 0;
  long long a = 0, b = 0, c = 0, d = 0;
  // Takes the next word and lets ParsePosition turn it into pos for this session; false if the
  // word is missing or not a position. Each call moves on through the line, so its place among the
  // other reads sets the order of the arguments.
  auto position = [&]() { return w.next(&word) && ParsePosition(s, word, &pos); };

  // A session that never started has no block yet: only the commands that
  // leave the block alone (or look at the session's state first) run then.
  if (!s.block && verb != "start" && verb != "close" && verb != "userclose" &&
      verb != "window" && verb != "sendkey" && verb != "xfer" && verb != "hostfile")
    return Err("session not started");

  // "text" and "settext" do the same. "row" counts from 0 and becomes the position of the row's
  // first cell: row 2 with 80 columns is 160.
  if (verb == "text" || verb == "settext" || verb == "row") {
    if (verb == "row") {
      if (!w.number(&a) || a < 0 || a >= s.rows) return Err("bad row");
      pos = (int)a * s.cols;
    } else if (!position()) {
      return Err("bad position");
    }
    WriteText(s, pos, w.rest());
    RepaintSession(s);
    return kOk;
  }
  if (verb == "hex") {
    std::string plane;
    std::vector<unsigned char> bytes;
    if (!w.next(&plane) || (plane != "char" && plane != "eab" && plane != "field"))
      return Err("plane is char, eab or field");
    if (!position()) return Err("bad position");
    if (!ParseHex(w.rest(), &bytes)) return Err("bad hex");
    // The plane is passed on as its first letter, c, e or f, so plane names must differ there.
    WritePlane(s, plane[0], pos, bytes);
    RepaintSession(s);
    return kOk;
  }
  if (verb == "attr") {
    if (!position()) return Err("bad position");
    if (!w.number(&a) || !SetFieldAttribute(s, pos, (int)a)) return Err("bad attribute");
    RepaintSession(s);
    return kOk;
  }
  if (verb == "eab") {
    int value = 0;
    if (!position()) return Err("bad position");
    if (!w.number(&a) || a < 1) return Err("bad count");
    if (!w.next(&word) || !ParseEABValue(word, &value)) return Err("bad value");
    SetExtendedAttribute(s, pos, (int)a, value);
    return kOk;
  }
  if (verb == "clearps") {
    ClearScreen(s);
    RepaintSession(s);
    return kOk;
  }
  if (verb == "read") {
    if (!position()) return Err("bad position");
    if (!w.number(&a) || a < 0) return Err("bad count");
    return ReadText(s, pos, (int)a) + "\n" + kOk;
  }
  if (verb == "cursor") {
    if (!position()) return Err("bad position");
    SetInt(s.block, kOffCursorPos, pos);
    return kOk;
  }
  if (verb == "key") {
    int n = 0;
    // Codes are queued one by one, and an error does not take back those already in: "key 65 x"
    // fails but leaves 65 queued. When the queue is full, the reply tells how many went in.
    while (w.next(&word)) {
      if (!ParseInt(word, &a)) return Err("bad key code " + word);
      if (!PushKey(s, (int)a)) return Err("key queue full after " + std::to_string(n));
      ++n;
    }
    return n ? kOk : Err("no key");
  }
  if (verb == "set" || verb == "get") {
    if (!w.next(&word)) return Err("no field");
    const BlockField* f = FindBlockField(word.c_str());
    if (!f) return Err("no field " + word);
    if (verb == "get") return FieldValue(s, *f) + "\n" + kOk;
    // The reply is kept until after the repaint, which happens for any field and also after a
    // failed set.
    std::string reply = SetField(s, *f, w);
    RepaintSession(s);
    return reply;
  }
  if (verb == "lock") {
    // A bare "lock" stores 1. The delay comes second, so it needs a value before it: "lock 5 200"
    // stores 5 and starts a 200 ms unlock timer. Without a delay above 0 no timer is started.
    a = 1;
    std::string value;
    if (w.next(&value) && !ParseInt(value, &a)) return Err("bad value");
    SetInt(s.block, kOffKeybLocked, (int32_t)a);
    if (w.number(&b) && b > 0) StartKeyboardUnlockTimer(s, (int)b);
    return kOk;
  }
  if (verb == "unlock") {
    SetInt(s.block, kOffKeybLocked, 0);
    return kOk;
  }
  if (verb == "field5250") {
    // The || operators run left to right, which is what reads the four words in the order of the
    // message.
    if (!w.number(&a) || !position() || !w.number(&c) || !w.number(&d))
      return Err("field5250 N START LENGTH FFW");
    if (!Set5250Field(s, (int)a, pos, (int)c, (int)d)) return Err("bad entry number");
    return kOk;
  }
  if (verb == "close") {
    if (!s.alive) return Err("session closed");
    CloseSession(emu, s);
    return kOk;
  }
  if (verb == "start") {
    std::string error = StartSession(emu, s);
    return error.empty() ? kOk : Err(error);
  }
  if (verb == "userclose") {
    // Must come before the block is read: this verb is let through above even for a session that
    // has no block yet.
    if (!s.alive) return Err("session closed");
    // With the intercept on, the session stays open and only the request flag is set in the block;
    // the first reply line tells the two outcomes apart.
    if (GetInt(s.block, kOffCloseIntercept)) {
      SetInt(s.block, kOffCloseRequested, 1);
      return "intercepted\n" + std::string(kOk);
    }
    CloseSession(emu, s);
    return "closed\n" + std::string(kOk);
  }
  if (verb == "dump") {
    // Without arguments the whole block is printed, 1024 lines of 32 bytes. Otherwise a field name
    // is tried first, then a numeric offset and length.
    if (!w.next(&word)) return Dump(s, 0, kBlockSize);
    const BlockField* f = FindBlockField(word.c_str());
    if (f) return Dump(s, f->offset, f->width);
    if (!ParseInt(word, &a) || !w.number(&b) || a < 0 || b < 0 || a + b > kBlockSize)
      return Err("dump [FIELD | OFFSET LENGTH]");
    return Dump(s, (int)a, (int)b);
  }
  if (verb == "poke") {
    std::vector<unsigned char> bytes;
    if (!w.number(&a) || a < 0) return Err("bad offset");
    // Checked before the copy, so nothing is written past the block: at offset 32764 at most 4
    // bytes are taken.
    if (!ParseHex(w.rest(), &bytes) || a + (long long)bytes.size() > kBlockSize)
      return Err("bad hex");
    memcpy(s.block + a, bytes.data(), bytes.size());
    RepaintSession(s);
    return kOk;
  }
  if (verb == "sendkey") {
    if (!w.number(&a)) return Err("bad reply");
    // Kept in the session, not in the block, so it can be set before the session starts.
    s.sendKeyReply = (int)a;
    return kOk;
  }
  if (verb == "closeonkey") {
    s.closeOnKey = true;
    return kOk;
  }
  if (verb == "xfer") {
    if (!w.next(&word)) return Err("xfer RESULT [MS] | xfer off");
    if (word == "off") {
      s.xferAuto = false;
      return kOk;
    }
    if (!ParseInt(word, &a)) return Err("bad result");
    s.xferAuto = true;
    s.xferResult = (int)a;
    // A delay that is missing, unreadable or negative becomes 100 ms; 0 is kept.
    s.xferDelayMs = w.number(&b) && b >= 0 ? (int)b : 100;
    return kOk;
  }
  if (verb == "hostfile") {
    // hostfile NAME [HEX]: a host file of the transfers, read or set.
    std::string name, hex;
    if (!w.next(&name)) return Err("hostfile NAME [HEX]");
    // Names are stored and looked up in upper case, so "a.txt" and "A.TXT" are the same host file.
    for (char& c : name) c = (char)toupper((unsigned char)c);
    if (w.next(&hex)) {
      std::vector<unsigned char> bytes;
      // The hex is a single word without blanks. "-" stands for an empty file, since leaving the
      // word out means reading.
      if (hex != "-" && !ParseHex(hex, &bytes)) return Err("bad hex");
      emu.hostFiles[name] = std::string(bytes.begin(), bytes.end());
      return kOk;
    }
    auto it = emu.hostFiles.find(name);
    if (it == emu.hostFiles.end()) return Err("no host file " + name);
    return Hex((const unsigned char*)it->second.data(), (int)it->second.size()) + "\n" + kOk;
  }
  if (verb == "window") {
    if (!s.alive) return Err("session closed");
    return DescribeWindow(s) + kOk;
  }
  return Err("unknown command " + verb);
}

}  // namespace

std::string DdeCommands(const Emulator& emu) {
  std::string out;
  for (const std::string& text : emu.ddeCommands) out += text + "\n";
  return out + kOk;
}

std::string Execute(Emulator& emu, const std::string& line, int session, bool* quit) {
  Words w(line);
  std::string verb;
  if (!w.next(&verb)) return Err("empty command");
  if (verb == "ping") return kOk;
  if (verb == "quit") {
    *quit = true;
    return kOk;
  }
  if (verb == "messages") return Messages(emu);
  if (verb == "clear") {
    emu.records.clear();
    return kOk;
  }
  if (verb == "sessions") return Sessions(emu);
  if (verb == "dde") return DdeCommands(emu);
  if (verb == "broadcast") {
    std::string mode;
    w.next(&mode);
    if (mode != "send" && mode != "post") return Err("broadcast send|post");
    emu.postBroadcasts = mode == "post";
    return kOk;
  }
  if (verb == "systemclose") {
    AnnounceSystemClose(emu);
    return kOk;
  }
  if (verb == "create") {
    std::string part;
    w.next(&part);
    return CreatePart(emu, part) ? kOk : Err("cannot create " + part);
  }
  long long index = session;
  if (session < 0 && !w.number(&index)) return Err(verb + ": no session number");
  Session* s = emu.find((int)index);
  if (!s) return Err("no session " + std::to_string(index));
  return SessionCommand(emu, verb, *s, w);
}

}  // namespace standin
