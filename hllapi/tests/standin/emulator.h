// The stand-in as a whole: its sessions, the record of the messages it
// received, and the actions that the control channel and the fixture ask
// of the Windows side (standin.cpp).
#ifndef STANDIN_EMULATOR_H
#define STANDIN_EMULATOR_H

#include <map>
#include <string>
#include <vector>

#include "session.h"

namespace standin {

struct Record {
  int seq;
  int session;        // session index, -1 for the timing window
  std::string name;   // FINDSESSION, SENDKEY, ENDKEYS, STARTTRANSFER, CLOSE
  unsigned long wParam;
  long lParam;
  long state;         // SENDKEY: iSendingKeys, STARTTRANSFER: iXferResult, at arrival
};

struct Emulator {
  std::string system;              // upper-cased system name
  std::vector<Session> sessions;
  std::vector<Record> records;
  int nextSeq = 1;
  bool postBroadcasts = false;     // post XM_ messages instead of sending them
  // The "host" of the file transfers: host file name -> its bytes.
  std::map<std::string, std::string> hostFiles;
  // The texts that DDE clients executed, in order.
  std::vector<std::string> ddeCommands;

  Session* find(int index);
  void record(int session, const char* name, unsigned long wParam, long lParam,
              long state = 0);
};

// Windows side, in standin.cpp.
bool CreatePart(Emulator& emu, const std::string& part);   // translate, timer, atom
void CloseSession(Emulator& emu, Session& s);              // as on WM_CLOSE
// A closed session starts again from its fixture; empty or the reason.
std::string StartSession(Emulator& emu, Session& s);
void StartKeyboardUnlockTimer(Session& s, int ms);
void RepaintSession(Session& s);
std::string DescribeWindow(Session& s);                    // "hwnd visible ..." line
// Broadcasts XM_SYSTEMCLOSE and changes nothing else (the emulator stays).
void AnnounceSystemClose(Emulator& emu);

// Plays the transfer that the block requests (transfer_play.cpp): 2 sends
// the PC file to a host file, 1 receives a host file into the PC file.
// The transfer result: `success`, or 27 PC file unreadable, 28 no such
// host file, 29 PC file not writable, 30 no host file name.  Without a PC
// file name nothing is moved and the result is `success`.
int PlayTransfer(Emulator& emu, Session& s, int direction, int success);

// The DDE server (dde_server.cpp): service the system name, topic
// "System"; "[Start Session(PROFILE,,,I)]" starts the closed session of
// that profile.  False when DDE could not be set up.
bool StartDdeServer(Emulator& emu);
void StopDdeServer();
// The session of a profile name (case as written), or null.
Session* SessionOfProfile(Emulator& emu, const std::string& profile);

// Control commands (control.cpp): one command line, the reply lines ending
// with "OK" or "ERR ...".  `session` >= 0 supplies the session number of a
// fixture line (which is then written without it).  Sets *quit on "quit".
std::string Execute(Emulator& emu, const std::string& line, int session, bool* quit);

// Fixture file (fixture.cpp): the sessions with their headers and their
// screen lines (Session::screen).  Empty on success, else "line N: reason".
std::string LoadFixture(Emulator& emu, const std::string& path);
// Runs a session's screen lines on its block.
std::string ApplyScreen(Emulator& emu, Session& s);

}  // namespace standin

#endif
