// Reads a fixture file: a section per session ("session A [INDEX]") with its
// header lines (name, type, model) and screen lines, which are control
// commands written without the session number (see README.md).
#include <ctype.h>
#include <stdio.h>

#include <fstream>
#include <sstream>

#include "emulator.h"

namespace standin {

static std::string LoadFixture(Emulator& emu, const std::string& path, int depth);

// Blanks and tabs are cut at the front only. At the end just carriage returns go, because trailing
// blanks may belong to the text of a screen line.
static std::string Trimmed(const std::string& line) {
  size_t a = line.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = line.find_last_not_of("\r");
  return line.substr(a, b - a + 1);
}

static std::string At(int number, const std::string& reason) {
  return "line " + std::to_string(number) + ": " + reason;
}

// Does the work for the public overload and calls itself for includes, adding to the same
// emulator. The first error ends the load, and sessions read before it stay in emu.
static std::string LoadFixture(Emulator& emu, const std::string& path, int depth) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return "cannot open " + path;
  // The first file has depth 0, so includes may go four levels down. This also stops a fixture
  // that includes itself.
  if (depth > 4) return "includes nested too deep at " + path;
  std::string raw;
  int number = 0;
  Session* current = nullptr;
  while (std::getline(in, raw)) {
    ++number;
    std::string line = Trimmed(raw);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "include") {
      // Another fixture, named relative to this one; its sessions follow.
      std::string name;
      words >> name;
      size_t slash = path.find_last_of("/\\");
      // The directory part of this file's path is put in front: "fix/a.txt" including "b.txt"
      // opens "fix/b.txt".
      std::string full = slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
      std::string error = LoadFixture(emu, full, depth + 1);
      if (!error.empty()) return name + ": " + error;
      // The included sessions may have made the vector move its elements, leaving the old pointer
      // invalid. Lines after an include therefore need a new session line first.
      current = nullptr;
      continue;
    }
    if (key == "session") {
      std::string letter;
      words >> letter;
      if (letter.size() != 1 || !isalpha((unsigned char)letter[0]))
        return At(number, "session needs a letter");
      Session s;
      s.letter = (char)toupper((unsigned char)letter[0]);
      // By default A is 0, B is 1 and so on; a second word replaces this with any index from 0 to
      // 25.
      s.index = s.letter - 'A';
      std::string index;
      if (words >> index) {
        long long v;
        if (!ParseInt(index, &v) || v < 0 || v > 25) return At(number, "index 0-25");
        s.index = (int)v;
      }
      // Looks at all sessions loaded so far, those from other files included, since commands find
      // a session by index alone.
      for (const Session& other : emu.sessions)
        if (other.index == s.index || other.letter == s.letter)
          return At(number, "session letter or index used twice");
      s.longName = std::string("SESS") + s.letter;
      s.profile = std::string("PROF") + s.letter;
      emu.sessions.push_back(s);
      // Taken afresh after each push_back, which may move the elements.
      current = &emu.sessions.back();
      continue;
    }
    if (!current) return At(number, "text before the first session line");
    if (key == "name") {
      std::string name;
      words >> name;
      // Eight characters and the closing NUL fill the 9 bytes of szLongName.
      if (name.size() > 8) return At(number, "long name has at most 8 characters");
      current->longName = name;
    } else if (key == "profile") {
      std::string profile;
      words >> profile;
      if (profile.empty()) return At(number, "profile NAME");
      current->profile = profile;
    } else if (key == "type") {
      std::string type;
      words >> type;
      if (type == "3270") current->type = kType3270;
      else if (type == "5250") current->type = kType5250;
      else if (type == "char") current->type = kTypeCharacter;
      else return At(number, "type is 3270, 5250 or char");
    } else if (key == "model") {
      std::string model;
      words >> model;
      int rows = 0, cols = 0;
      char x = 0;
      // The limits keep a screen within the 3564 cells (27 x 132) reserved for each plane of the
      // block.
      if (sscanf(model.c_str(), "%d%c%d", &rows, &x, &cols) != 3 || x != 'x' ||
          rows < 1 || cols < 1 || rows > 27 || cols > 132)
        return At(number, "model is ROWSxCOLS, at most 27x132");
      current->rows = rows;
      current->cols = cols;
    } else {
      // Any other key is kept unchecked, with its file and line number, until ApplyScreen runs it.
      // A misspelt header therefore shows up there as an unknown command, not here.
      current->screen.push_back({path, number, line});
    }
  }
  // Counts the sessions of all files so far, so an included file may have none if one was loaded
  // before it.
  if (emu.sessions.empty()) return "no session in " + path;
  return "";
}

std::string LoadFixture(Emulator& emu, const std::string& path) {
  return LoadFixture(emu, path, 0);
}

// Runs the lines in file order and stops at the first error, with the earlier ones already
// applied. The session needs its block by then, as most screen commands are refused without one.
std::string ApplyScreen(Emulator& emu, Session& s) {
  for (const Session::ScreenLine& l : s.screen) {
    bool quit = false;
    std::string reply = Execute(emu, l.text, s.index, &quit);
    // An error may follow other reply lines, so ERR is looked for at the start of any line. The
    // final newline is dropped from the message.
    if (reply.compare(0, 3, "ERR") == 0 || reply.find("\nERR") != std::string::npos)
      return l.file + ": " + At(l.number, reply.substr(0, reply.size() - 1));
  }
  return "";
}

}  // namespace standin
