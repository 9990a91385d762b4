// A loaded library on a recording device, for the native tests:
// session windows 0x100 + n, GrInitDll done, helpers for commands and
// order batches.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gr_entry.h"
#include "gr_session.h"
#include "recording_draw.h"

namespace gr {

class GrFixture : public ::testing::Test {
 protected:
  RecordingDraw draw;

  void SetUp() override {
    GrResetLoadState();
    SetGrDraw(&draw);
    GrHandle windows[kGrWindowCount];
    for (int i = 0; i < kGrWindowCount; ++i) windows[i] = 0x100 + i;
    uint8_t code[256];
    for (int i = 0; i < 256; ++i) code[i] = static_cast<uint8_t>(i);
    GrInitDll(windows, code, 1);
    draw.Clear();
  }
  void TearDown() override {
    GrExitDll();
    SetGrDraw(nullptr);
  }

  int16_t Command(uint16_t command, int session, intptr_t p1 = 0, intptr_t p2 = 0,
                  uint8_t data0 = 0) {
    uint8_t data[4] = {data0, 0, 0, 0};
    return GrDft3179G(command, static_cast<int16_t>(session), p1, p2, data);
  }
  // Window size, then set-up as the active session with a presentation
  // space of `cells`.
  void Setup(int session, int width, int height, int cells = 1920) {
    Command(GRC_WINDOW_SIZE, session, width, height);
    Command(GRC_SESSION_SETUP, session, 0, cells, static_cast<uint8_t>(session));
  }
  // One batch of order bytes (at least one byte).
  int16_t Orders(int session, std::vector<uint8_t> bytes) {
    return GrDft3179G(GRC_ORDERS, static_cast<int16_t>(session),
                      static_cast<intptr_t>(bytes.size()) - 1, 0, bytes.data());
  }
  // A batch bracketed by GRC_DRAWING on the session window.
  int16_t DrawOrders(int session, std::vector<uint8_t> bytes) {
    Command(GRC_DRAWING, session, 0, 0);
    int16_t r = Orders(session, bytes);
    Command(GRC_DRAWING, session, 1, 0);
    return r;
  }
};

}  // namespace gr
