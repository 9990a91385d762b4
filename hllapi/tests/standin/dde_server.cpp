// The stand-in's DDE server: service the system name, topic "System".  An
// execute of "[Start Session(PROFILE,,,I)]" starts the closed session whose
// profile is PROFILE; every executed text is kept for the "dde" command.
#include <windows.h>
#include <ddeml.h>

#include <string>

#include "emulator.h"

namespace standin {

namespace {

// Globals because DDEML calls Callback without a pointer to the emulator; hence one server at a
// time.
Emulator* g_dde_emu;
DWORD g_instance;
HSZ g_service, g_topic;

// Asks for the size first, then copies. The NULs that end the client's string are counted in that
// size and are cut off, so texts compare and print cleanly.
std::string Text(HDDEDATA data) {
  DWORD n = DdeGetData(data, NULL, 0, 0);
  std::string text(n, '\0');
  if (n) DdeGetData(data, (LPBYTE)&text[0], n, 0);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// "[Start Session(P,,,I)]": the profile P, or empty.
std::string ProfileOf(const std::string& text) {
  // The form must match exactly, case and commas included: "[Start Session(PROFA,,,I)]" gives
  // PROFA, while "[Start Session(PROFA)]" gives an empty string.
  const std::string head = "[Start Session(";
  if (text.compare(0, head.size(), head) != 0) return "";
  size_t end = text.find(',', head.size());
  if (end == std::string::npos || text.compare(end, 6, ",,,I)]") != 0) return "";
  return text.substr(head.size(), end - head.size());
}

HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ topic, HSZ service, HDDEDATA data,
                           ULONG_PTR, ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT:
      // Nonzero accepts the conversation; both topic and service must match.
      return (HDDEDATA)(ULONG_PTR)(DdeCmpStringHandles(topic, g_topic) == 0 &&
                                   DdeCmpStringHandles(service, g_service) == 0);
    case XTYP_EXECUTE: {
      std::string text = Text(data);
      // Kept before the text is examined, so the "dde" command also shows texts that started
      // nothing.
      g_dde_emu->ddeCommands.push_back(text);
      Session* s = SessionOfProfile(*g_dde_emu, ProfileOf(text));
      if (!s) return (HDDEDATA)DDE_FNOTPROCESSED;
      // A session already alive is acknowledged without being started again.
      if (!s->alive) StartSession(*g_dde_emu, *s);
      return (HDDEDATA)DDE_FACK;
    }
    default:
      return NULL;
  }
}

}  // namespace

Session* SessionOfProfile(Emulator& emu, const std::string& profile) {
  // ProfileOf returns an empty string for other texts, which must match no session.
  if (profile.empty()) return nullptr;
  for (Session& s : emu.sessions)
    if (s.profile == profile) return &s;
  return nullptr;
}

// Set the emulator pointer before registering, as Callback uses it. The flags make DDEML refuse
// advise, poke and request transactions itself, leaving connects and executes to Callback.
bool StartDdeServer(Emulator& emu) {
  g_dde_emu = &emu;
  if (DdeInitializeA(&g_instance, Callback,
                     APPCLASS_STANDARD | CBF_FAIL_ADVISES | CBF_FAIL_POKES | CBF_FAIL_REQUESTS |
                         CBF_SKIP_ALLNOTIFICATIONS,
                     0) != DMLERR_NO_ERROR)
    return false;
  g_service = DdeCreateStringHandleA(g_instance, emu.system.c_str(), CP_WINANSI);
  g_topic = DdeCreateStringHandleA(g_instance, "System", CP_WINANSI);
  return DdeNameService(g_instance, g_service, NULL, DNS_REGISTER) != NULL;
}

// The name and string handles belong to the instance, so they go before it is uninitialised.
// Zeroing g_instance turns a second call into a no-op.
void StopDdeServer() {
  if (!g_instance) return;
  DdeNameService(g_instance, g_service, NULL, DNS_UNREGISTER);
  DdeFreeStringHandle(g_instance, g_service);
  DdeFreeStringHandle(g_instance, g_topic);
  DdeUninitialize(g_instance);
  g_instance = 0;
}

}  // namespace standin
