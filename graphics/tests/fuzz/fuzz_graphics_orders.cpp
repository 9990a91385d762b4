// Random command calls and order batches through the portable library.
// Input: a series of calls, each a command selector byte, a session byte,
// two 16-bit parameters and, for order batches, a length byte and that
// many order bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "gr_draw.h"
#include "gr_entry.h"
#include "gr_session.h"

namespace {

const uint16_t kCommands[] = {
    gr::GRC_WINDOW_SIZE, gr::GRC_SESSION_SETUP, gr::GRC_CLEAR,      gr::GRC_AREA_SIZE,
    gr::GRC_ORDERS,      gr::GRC_GIN_SHOW,      gr::GRC_GIN_HIDE,   gr::GRC_GIN_SET,
    gr::GRC_GIN_TYPE,    gr::GRC_GIN_STEP,      gr::GRC_GIN_MOVE,   gr::GRC_LOAD_SYMBOLS,
    gr::GRC_SCROLL,      gr::GRC_SET_WINDOW,    gr::GRC_DEFAULT_ATTRS, gr::GRC_GIN_VISIBLE,
    gr::GRC_DRAWING,     0x1234,
};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gr::GrResetLoadState();
  gr::GrHandle windows[gr::kGrWindowCount];
  for (int i = 0; i < gr::kGrWindowCount; ++i) windows[i] = (i % 5 == 4) ? 0 : 0x100 + i;
  uint8_t code[256] = {};
  gr::GrInitDll(windows, code, 1);
  FuzzInput in{data, size};
  int calls = 0;
  while (in.left > 0 && calls++ < 200) {
    const uint8_t selector = in.Byte();
    const int16_t session = static_cast<int8_t>(in.Byte());
    const int16_t p1 = in.Word();
    const int16_t p2 = in.Word();
    if (selector >= 0xF0) {
      // the other exports
      int16_t x, y;
      uint8_t text[8] = {};
      switch (selector & 3) {
        case 0: gr::GrGetGinSf(session, p1); break;
        case 1: gr::GrGetAidSf(session, p1); break;
        case 2: gr::GrGetGinCursorXY(session, &x, &y); break;
        case 3: gr::GrDispString(0, p1, p2, text, static_cast<int16_t>(p1 & 7), 2, 0x70); break;
      }
      continue;
    }
    const uint16_t command = kCommands[selector % kCommandCount];
    if (command == gr::GRC_ORDERS) {
      // A batch of exactly the bytes given; at least one.
      std::vector<uint8_t> batch = in.Bytes(in.Byte());
      if (batch.empty()) continue;
      gr::GrDft3179G(command, session, static_cast<intptr_t>(batch.size() - 1), p2, batch.data());
      continue;
    }
    // Commands with a data record: 16 bytes of the input, zero-padded.
    uint8_t record[300] = {};
    for (int i = 0; i < 16; ++i) record[i] = in.Byte();
    intptr_t a = p1, b = p2;
    if (command == gr::GRC_SET_WINDOW) a = (p1 & 1) ? 0x100 + (p1 & 0x1F) : 0;
    if (command == gr::GRC_DRAWING) b = (p2 & 1) ? 0x5000 : 0;
    if (command == gr::GRC_LOAD_SYMBOLS && (b < 0 || b > 280)) b = 280;
    gr::GrDft3179G(command, session, a, b, record);
  }
  gr::GrExitDll();
  return 0;
}
