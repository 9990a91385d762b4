// The command entry: session numbers, results, set-up, start-up and
// shut-down, and the string exports' care for an open batch.
#include <string>
#include <vector>

#include "gr_drawing.h"
#include "gr_fixture.h"
#include "gr_gin.h"
#include "gr_strings.h"

namespace gr {
namespace {

// Drives the library through its command entry and checks three things: the returned session
// number, the global and per-session state, and the calls recorded by the fake device. The
// fixture's helpers send commands and order batches, and the start-up test builds its own device
// because it checks start-up and shut-down themselves. Many checks depend on earlier commands in
// the same test, since the last session, the cursor's state and an open batch carry over from one
// call to the next.
class CommandTest : public GrFixture {};

}  // namespace

// The result is the last session that was set up or sent a batch, not the one the command names.
// Sixteen other codes, 0x0000 and 0xFFFF among them, must leave it at -1.
TEST_F(CommandTest, LastSessionIsMinusOneUntilSetupOrABatch) {
  const uint16_t others[] = {GRC_WINDOW_SIZE, GRC_CLEAR,      GRC_AREA_SIZE,  GRC_GIN_SHOW,
                             GRC_GIN_HIDE,    GRC_GIN_SET,    GRC_GIN_TYPE,   GRC_GIN_STEP,
                             GRC_GIN_MOVE,    GRC_LOAD_SYMBOLS, GRC_SCROLL,   GRC_SET_WINDOW,
                             GRC_DEFAULT_ATTRS, GRC_DRAWING,  0x0000,         0xFFFF};
  for (uint16_t c : others) EXPECT_EQ(Command(c, 3, 0, 0, 3), -1) << std::hex << c;
  EXPECT_EQ(Command(GRC_SESSION_SETUP, 19, 0, 1920, 3), 3) << "session 19 is session 3";
  EXPECT_EQ(Command(GRC_CLEAR, 5), 3);
  EXPECT_EQ(Orders(5, {0x00}), 5);
  // Session 7 is recorded as the command's session, yet the result stays 5: the two are kept
  // apart.
  EXPECT_EQ(Command(0x1234, 7), 5);
  EXPECT_EQ(grLib.commandSession, 7);
}

// The cell width is width / columns, 720 / 80 = 9. The expected heights fit cells / columns + 1
// rows: 2560 / 80 + 1 = 33, and 480 / 33 = 14. Both are at least 1, as the 131 by 27 window shows,
// where the divisions give 0. The counts 2000 and -1 are treated as model 2.
TEST_F(CommandTest, SessionSetupSizesTheCell) {
  struct Case {
    int16_t cells, width, height;
    int model, columns, cellW, cellH, currentH;
  } cases[] = {
      {1920, 720, 384, 2, 80, 9, 15, 369},
      {2000, 720, 384, 2, 80, 9, 15, 369},
      {-1, 640, 480, 2, 80, 8, 19, 461},
      {2560, 640, 480, 3, 80, 8, 14, 466},
      {3440, 640, 480, 4, 80, 8, 10, 470},
      {3564, 1056, 560, 5, 132, 8, 20, 540},
      {3564, 131, 27, 5, 132, 1, 1, 26},
  };
  for (const Case& c : cases) {
    Setup(2, c.width, c.height, c.cells);
    EXPECT_EQ(grSessions[2].screenModel, c.model) << c.cells;
    EXPECT_EQ(grLib.columns, c.columns) << c.cells;
    EXPECT_EQ(grLib.cellWidth, c.cellW) << c.cells;
    EXPECT_EQ(grLib.cellHeight, c.cellH) << c.cells;
    // One cell row is taken off the bottom: 384 - 15 = 369.
    EXPECT_EQ(grLib.currentHeight, c.currentH) << c.cells;
    EXPECT_EQ(grSessions[2].saved.cellWidth, c.cellW) << c.cells;
    EXPECT_EQ(grSessions[2].saved.cellHeight, c.cellH) << c.cells;
    EXPECT_EQ(grSessions[2].height, c.height) << "the session keeps the full height";
  }
}

// The area size goes in before the set-up, which works out the ratio from it: 720 * 50 / (600 *
// 45) = 1.33.
TEST_F(CommandTest, ModelFourSetsTheFirstAspectNumber) {
  Command(GRC_AREA_SIZE, 0, 720, 600);
  Setup(0, 640, 480, 3440);
  EXPECT_EQ(grGin.aspect1, 50);
  EXPECT_FLOAT_EQ(grGin.aspectRatio, (720.0f * 50) / (600.0f * 45));
}

TEST_F(CommandTest, ParametersAreLow16BitsExceptHandles) {
  // 0x10280 keeps 0x0280 = 640, and 0xFFFF01E0 keeps 0x01E0 = 480.
  Command(GRC_WINDOW_SIZE, 1, 0x10280, 0xFFFF01E0);
  EXPECT_EQ(grSessions[1].width, 640);
  EXPECT_EQ(grSessions[1].height, 480);
  Command(GRC_WINDOW_SIZE, 1, 800, 600);
  EXPECT_EQ(grSessions[1].prevWidth, 640);
  EXPECT_EQ(grSessions[1].prevHeight, 480);
  EXPECT_EQ(grLib.currentWidth, 800);

  // The low half of this handle is zero, so cutting it to 16 bits would lose it entirely.
  Command(GRC_SET_WINDOW, 1, 0x7ABC0000);
  EXPECT_EQ(grSessions[1].window, GrHandle{0x7ABC0000});

  // The origin is the negated scroll position. Negating -32768 gives 32768, which does not fit in
  // 16 bits and comes back as -32768.
  Command(GRC_SCROLL, 1, 30, -32768);
  EXPECT_EQ(grSessions[1].originX, -30);
  EXPECT_EQ(grSessions[1].originY, -32768);

  draw.Clear();
  // Session 17 folds to 1, so the batch must open on the window given to session 1 above.
  Command(GRC_DRAWING, 17, 0, 0x7DC00000);
  Command(GRC_DRAWING, 17, 1, 0x7DC00000);
  ASSERT_EQ(draw.Count("BeginBatch"), 1) << draw.Joined();
  EXPECT_EQ(draw.Matching("BeginBatch")[0], "BeginBatch 1 " + std::to_string(0x7ABC0000) + " " +
                                                 std::to_string(0x7DC00000));
  EXPECT_EQ(draw.Matching("EndBatch"), std::vector<std::string>{"EndBatch 1"});
  EXPECT_EQ(grLib.drawingSession, 1);
}

// The refusal is remembered in the session, so three batches cause a single request for memory.
// Each batch still returns its own number, 3, but does not become the last session: GRC_CLEAR
// afterwards reports 0, from the Setup.
TEST_F(CommandTest, RefusedPointBufferRefusesEveryBatch) {
  Setup(0, 640, 480);
  draw.allocationsLeft = 0;
  for (int round = 0; round < 3; ++round) EXPECT_EQ(Orders(3, {0x0A, 0x02}), 3);
  EXPECT_EQ(draw.Count("AllocBlock"), 1) << "asked once";
  EXPECT_EQ(grSessions[3].pointState, kPointsRefused);
  EXPECT_EQ(grSessions[3].carried, 0) << "nothing read";
  EXPECT_EQ(Command(GRC_CLEAR, 3), 0) << "the last session is unchanged";
  EXPECT_EQ(Command(GRC_SESSION_SETUP, 3, 0, 1920, 3), 3) << "other commands still work";
  draw.allocationsLeft = -1;
  EXPECT_EQ(Orders(4, {0x00}), 4);
}

// Erasing or drawing the cursor takes two XorCursor calls, so the count goes 0, 2, 4, 6 through
// suspend, resume and hide. The first call passes 4 while session 0 is active, and must draw
// nothing.
TEST_F(CommandTest, GinVisibleActsOnlyForTheActiveSession) {
  Setup(0, 640, 480);
  Command(GRC_GIN_SHOW, 0, 0, 0, 0);
  draw.Clear();
  EXPECT_EQ(Command(GRC_GIN_VISIBLE, 0, 0, 0, 4), 0);
  EXPECT_EQ(draw.Count("XorCursor"), 0);
  EXPECT_EQ(grLib.activeSession, 0);
  EXPECT_EQ(Command(GRC_GIN_VISIBLE, 0, 0, 0, 0), 0) << "the last session, 0";
  EXPECT_EQ(draw.Count("XorCursor"), 2) << "suspended: erased";
  // Suspending leaves ginShown set, which is what tells it from hiding; the later resume relies on
  // it.
  EXPECT_EQ(grSessions[0].ginShown, 1);
  Command(GRC_GIN_VISIBLE, 0, 1, 0, 0);
  EXPECT_EQ(draw.Count("XorCursor"), 4) << "resumed: drawn again";
  // GRC_CLEAR hides only with its low byte set
  Command(GRC_CLEAR, 0, 0x100);
  EXPECT_EQ(grSessions[0].ginShown, 1);
  Command(GRC_CLEAR, 0, 1);
  EXPECT_EQ(grSessions[0].ginShown, 0);
  EXPECT_EQ(draw.Count("XorCursor"), 6);
}

// Only the low byte of the flag decides whether the symbol blocks are allocated: 0x0100 gives
// none, 0x00FF gives six. Cursor bitmaps are made either way, and memory contexts just for the
// windows that are not zero, here 0 and 25.
TEST(StartUp, InitAndExitHoldAndFreeEverything) {
  struct Case {
    uint16_t flag;
    int blocks;
  } cases[] = {{1, 6}, {0x0100, 0}, {0x00FF, 6}};
  for (const Case& c : cases) {
    GrResetLoadState();
    RecordingDraw draw;
    SetGrDraw(&draw);
    GrHandle windows[kGrWindowCount] = {};
    windows[0] = 0x100;
    windows[25] = 0x125;
    GrInitDll(windows, nullptr, c.flag);
    EXPECT_EQ(draw.blocksHeld, c.blocks) << c.flag;
    EXPECT_EQ(draw.bitmapsHeld, 4);
    EXPECT_EQ(draw.memoryDcs, (std::vector<int>{0, 25}));
    if (c.blocks) {
      EXPECT_EQ(grLib.symbolSets[2].size, 8192u);
      EXPECT_EQ(grLib.symbolSets[3].size, 8192u);
      EXPECT_EQ(grLib.symbolSets[4].data, nullptr);
      EXPECT_EQ(grLib.symbolSets[11].size, 16384u);
    }
    // a window handed in later gets its memory context when the cursor
    // first needs it
    uint8_t data[1] = {3};
    GrDft3179G(GRC_SET_WINDOW, 3, 0x333, 0, data);
    GrDft3179G(GRC_WINDOW_SIZE, 3, 100, 100, data);
    GrDft3179G(GRC_GIN_SHOW, 3, 0, 0, data);
    EXPECT_EQ(draw.memoryDcs, (std::vector<int>{0, 25, 3}));
    // A one-byte batch to sessions 3 and 9 makes each allocate a point buffer, so the exit has
    // more to free than the start-up blocks.
    std::vector<uint8_t> batch = {0x00};
    GrDft3179G(GRC_ORDERS, 3, 0, 0, batch.data());
    GrDft3179G(GRC_ORDERS, 9, 0, 0, batch.data());
    GrExitDll();
    EXPECT_EQ(draw.blocksHeld, 0) << "symbol blocks and point buffers freed";
    EXPECT_EQ(draw.bitmapsHeld, 0);
    EXPECT_TRUE(draw.memoryDcs.empty());
    // The device is local to the loop body, so it is detached before it goes away, and after
    // GrExitDll, which frees through it.
    SetGrDraw(nullptr);
  }
}

TEST_F(CommandTest, SetupResetsTheSessionSetUpNotTheOneThatDrewLast) {
  Setup(0, 640, 480);
  Setup(1, 640, 480);
  // Character set 1, line type 2, a cell of 20 by 30, each session.
  std::vector<uint8_t> attributes = {0x38, 1, 0x18, 2, 0x33, 4, 0, 20, 0, 30};
  // Session 0 goes second so that it is the one that drew last when session 1 is set up again.
  for (int s : {1, 0}) {
    Command(GRC_DRAWING, s, 0, 0);
    Orders(s, attributes);
    Command(GRC_DRAWING, s, 1, 0);
  }
  Setup(1, 640, 480);
  EXPECT_EQ(grLib.drawingSession, 0);
  struct {
    int session;
    uint8_t charSet, penDrawn;
    int16_t cellWidth;
  } expected[] = {{0, 1, 0, 20}, {1, 0, 1, 8}};
  for (const auto& e : expected) {
    EXPECT_EQ(grSessions[e.session].charSet, e.charSet) << e.session;
    EXPECT_EQ(grDrawStates[e.session].penDrawn, e.penDrawn) << e.session;
    EXPECT_EQ(grCharAttributes[e.session].cellWidth, e.cellWidth) << e.session;
  }
}

// The recorded calls are cleared first, so those counted come from the exit alone. The batch has
// to end before the memory contexts are deleted.
TEST_F(CommandTest, ExitClosesTheBatchLeftOpen) {
  Setup(0, 640, 480);
  Command(GRC_DRAWING, 0, 0, 0);
  Orders(0, {0x18, 2, 0x28, 3});
  draw.Clear();
  GrExitDll();
  EXPECT_FALSE(draw.InBatch());
  const std::string calls = draw.Joined();
  EXPECT_EQ(draw.Count("EndBatch"), 1) << calls;
  EXPECT_EQ(draw.Count("ReleaseObjects"), 1) << calls;
  EXPECT_LT(calls.find("EndBatch"), calls.find("DeleteMemoryDc")) << calls;
}

// The exports draw on the device context they are given, 0x999 = 2457 and 0x998 = 2456, between a
// push and a pop. Their set 7, attribute 0xFF and 30 by 40 cell must not leak: session 0 keeps set
// 4, and the cell stays 640 / 80 = 8 by 480 / 25 = 19.
TEST_F(CommandTest, StringExportsLeaveAnOpenBatchAsItWas) {
  Setup(0, 640, 480);
  grSessions[0].charSet = 4;
  Command(GRC_DRAWING, 2, 0, 0);
  draw.Clear();
  const uint8_t text[] = {0x00, 0x01, 0xC0};
  GrDispString(0x999, 10, 20, text, 3, 7, 0xFF);
  GrPrintChar(0x998, 10, 20, 0x01, 7, 30, 40);
  EXPECT_EQ(draw.Matching("PushDc"), (std::vector<std::string>{"PushDc 2457", "PushDc 2456"}));
  EXPECT_EQ(draw.Count("PopDc"), 2);
  EXPECT_TRUE(draw.InBatch()) << "the batch of session 2 is still open";
  EXPECT_EQ(grLib.drawingSession, 2);
  EXPECT_EQ(grSessions[0].charSet, 4);
  EXPECT_EQ(grLib.displayAttribute, 0);
  EXPECT_EQ(grLib.cellWidth, 8);
  EXPECT_EQ(grLib.cellHeight, 19);
  GrDispString(0x999, 0, 0, nullptr, 5, 2, 0);   // no text: nothing, no crash
  GrDispString(0x999, 0, 0, text, -3, 2, 0);
  Command(GRC_DRAWING, 2, 1, 0);
}

}  // namespace gr
