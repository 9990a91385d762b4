// The stand-in's file transfers: the "host" is a table of named files in
// memory; Send File copies the PC file into it, Receive File writes one of
// its files to the PC file.  The names come from the block's transfer
// fields (PC file name at 648, 88 bytes; host part at 736, 200 bytes,
// whose first word is the host file name).
#include <stdio.h>
#include <string.h>

#include "emulator.h"

namespace standin {

namespace {

const int kOffXferPCFile = 648;
const int kOffXferHostSpec = 736;

std::string Field(const Session& s, int offset, int width) {
  const char* p = (const char*)s.block + offset;
  return std::string(p, strnlen(p, (size_t)width));
}

}  // namespace

int PlayTransfer(Emulator& emu, Session& s, int direction, int success) {
  const std::string pcFile = Field(s, kOffXferPCFile, 88);
  std::string host = Field(s, kOffXferHostSpec, 200);
  // A start without names (a test posting the message by hand) only
  // answers with the result, as before the transfers were played.
  if (pcFile.empty()) return success;
  size_t start = host.find_first_not_of(" \t");
  if (start == std::string::npos) return 30;
  host = host.substr(start, host.find_first_of(" \t", start) - start);
  if (direction == 2) {
    FILE* f = fopen(pcFile.c_str(), "rb");
    if (!f) return 27;
    std::string bytes;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    fclose(f);
    emu.hostFiles[host] = bytes;
    return success;
  }
  auto it = emu.hostFiles.find(host);
  if (it == emu.hostFiles.end()) return 28;
  FILE* f = fopen(pcFile.c_str(), "wb");
  if (!f) return 29;
  bool ok = fwrite(it->second.data(), 1, it->second.size(), f) == it->second.size();
  ok = fclose(f) == 0 && ok;
  return ok ? success : 29;
}

}  // namespace standin
