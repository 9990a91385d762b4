// The GIN cursor: moves, conversions, drawing by inversion, the record.
#include <string>
#include <vector>

#include "gr_fixture.h"
#include "gr_gin.h"

namespace gr {
namespace {

// Exercises the one shared cursor in grGin: stepping and moving it, converting between device
// pixels and the host's units, drawing it by inversion and building the inbound record. Each
// session keeps its own position, type and shown flag, but only the active session moves or draws
// the cursor. The last argument of Command names the active session, so a call can switch it as a
// side effect. Tests clear the recorder before the step they measure, because setting up and
// showing also draw.
class GinTest : public GrFixture {
 protected:
  void SetUp() override {
    GrFixture::SetUp();
    Setup(0, 640, 480);   // active session 0; current height 461
    draw.Clear();
  }
  std::pair<int, int> Device() { return {grGin.deviceX, grGin.deviceY}; }
  std::vector<std::string> Xors() { return draw.Matching("XorCursor"); }
};

// Both ends are included, so 27 to 30 gives four bytes as eight hex digits.
std::string Bytes(const uint8_t* p, int from, int to) {
  std::string s;
  char b[4];
  for (int i = from; i <= to; ++i) {
    std::snprintf(b, sizeof b, "%02X", p[i]);
    s += b;
  }
  return s;
}

}  // namespace

// Directions follow the keypad with y growing downwards: 9 is right and up, 1 is left and down.
// The step is limited first, 50 to 20 and both 0 and -4 to 1. Direction 5 and numbers outside 1 to
// 9 leave the cursor where it is.
TEST_F(GinTest, StepByKeypadDirection) {
  struct Case {
    int16_t direction, step;
    std::pair<int, int> moved;
  } cases[] = {{9, 50, {20, -20}}, {5, 5, {0, 0}}, {2, 0, {0, 1}},   {1, 3, {-3, 3}},
               {3, 3, {3, 3}},     {4, 3, {-3, 0}}, {6, 3, {3, 0}},  {7, 3, {-3, -3}},
               {8, -4, {0, -1}},   {0, 7, {0, 0}},  {10, 7, {0, 0}}};
  for (const Case& c : cases) {
    // Far enough from the edges that even a step of 20 is not clamped.
    grGin.deviceX = grGin.deviceY = 100;
    Command(GRC_GIN_STEP, 0, c.direction, c.step, 0);
    EXPECT_EQ(Device(), std::make_pair(100 + c.moved.first, 100 + c.moved.second))
        << "direction " << c.direction << " step " << c.step;
  }
}

TEST_F(GinTest, MovesStopAtTheWindowEdges) {
  Command(GRC_GIN_MOVE, 0, -1000, 0, 0);
  EXPECT_EQ(Device(), std::make_pair(0, 0));
  Command(GRC_GIN_MOVE, 0, 5000, 5000, 0);
  // The limits themselves can be reached, and the lower one is the current height 461, one cell
  // less than the window's 480.
  EXPECT_EQ(Device(), std::make_pair(640, 461));
  // the position the host sees is taken before the clamp
  int16_t gx, gy;
  DeviceToGin(5000, 5000, &gx, &gy);
  EXPECT_EQ(grSessions[0].ginX, gx);
}

TEST_F(GinTest, SetPlacesTheCursorOrCentresIt) {
  // 640 pixels for 719 units from -360, 461 for the y range stretched by
  // 4/3: (100, 50) is at (409, 185)
  Command(GRC_GIN_SET, 0, 100, 50, 0);
  // Across, (100 + 360) * 640 / 719 is 409.4, cut to 409.
  EXPECT_EQ(Device(), std::make_pair(409, 185));
  Command(GRC_GIN_SET, 0, 1000, 0, 0);
  EXPECT_EQ(Device(), std::make_pair(320, 230)) << "outside: the centre (W >> 1, H >> 1)";
  // another session's set changes its position only
  Command(GRC_GIN_SET, 1, -100, 50, 1);   // makes 1 active: moves the cursor
  Command(GRC_GIN_SET, 0, 7, 8, 1);       // 0 is not active now
  EXPECT_EQ(grSessions[0].ginX, 7);
  EXPECT_EQ(grSessions[0].ginY, 8);
  // The cursor stays where session 1 put it; the call for session 0 only stored 7 and 8.
  EXPECT_NE(Device(), std::make_pair(320, 230));
}

TEST_F(GinTest, ConversionsRoundTrip) {
  struct Case {
    int16_t gx, gy;
  } cases[] = {{0, 0}, {300, -20}, {-360, -192}, {359, 191}, {-1, 1}};
  for (const Case& c : cases) {
    int16_t dx, dy, gx, gy;
    GinToDevice(c.gx, c.gy, &dx, &dy);
    DeviceToGin(dx, dy, &gx, &gy);
    // There are fewer pixels than units, 640 for 719, so neighbouring units can share a pixel and
    // a round trip may be off by one.
    EXPECT_NEAR(gx, c.gx, 1) << c.gx;
    EXPECT_NEAR(gy, c.gy, 1) << c.gy;
  }
  grLib.currentWidth = 0;
  int16_t gx = 5, gy = 5;
  DeviceToGin(10, 10, &gx, &gy);
  EXPECT_EQ(std::make_pair(int(gx), int(gy)), std::make_pair(0, 0)) << "no width: (0, 0)";
}

// Short arms reach 16 pixels to each side and are cut at the window edge: at x = 5 the horizontal
// bar starts at 0 and is 5 + 16 = 21 long. Types 1 and 3 use the long shape, which spans the
// current width and height.
TEST_F(GinTest, CrossHairGeometry) {
  struct Case {
    int16_t type, x, y;
    std::vector<std::string> blits;
  } cases[] = {
      {0, 0, 0, {"XorCursor 0 0 0 8 16 #ffffff", "XorCursor 1 0 0 16 1 #ffffff"}},
      {0, 100, 100, {"XorCursor 0 100 84 8 32 #ffffff", "XorCursor 1 84 100 32 1 #ffffff"}},
      {2, 5, 40, {"XorCursor 0 5 24 8 32 #00ff00", "XorCursor 1 0 40 21 1 #00ff00"}},
      {1, 30, 7, {"XorCursor 2 30 0 8 461 #ffffff", "XorCursor 3 0 7 640 1 #ffffff"}},
  };
  for (const Case& c : cases) {
    Command(GRC_GIN_TYPE, 0, c.type, 0, 0);
    grGin.deviceX = c.x;
    grGin.deviceY = c.y;
    draw.Clear();
    Command(GRC_GIN_SHOW, 0, 0, 0, 0);
    EXPECT_EQ(Xors(), c.blits) << "type " << c.type << " at " << c.x << "," << c.y;
    Command(GRC_GIN_HIDE, 0, 0, 0, 0);
    // Two blits to show and two to hide. Inversion only restores the picture if both fall on the
    // same pixels.
    EXPECT_EQ(Xors().size(), 4u) << "hiding inverts the same again";
  }
}

TEST_F(GinTest, TypeChangesRedrawAShownCursor) {
  Command(GRC_GIN_SHOW, 0, 0, 0, 0);
  draw.Clear();
  Command(GRC_GIN_TYPE, 0, 7, 0, 0);
  EXPECT_EQ(Xors().size(), 4u) << "erased and drawn again";
  // Type 7 is out of range and counts as type 0, yet the cursor is still redrawn.
  EXPECT_EQ(grSessions[0].ginShape, 0);
  EXPECT_EQ(grSessions[0].ginColour, 1);
  Command(GRC_GIN_TYPE, 0, 3, 0, 0);
  EXPECT_EQ(grSessions[0].ginShape, 1);
  EXPECT_EQ(grSessions[0].ginColour, 3);
  // a session that is not active changes its type without drawing
  draw.Clear();
  Command(GRC_GIN_TYPE, 4, 0, 0, 5);
  EXPECT_TRUE(Xors().empty());
  EXPECT_EQ(grSessions[4].ginColour, 1);
}

TEST_F(GinTest, TrackingInvertsAtTheDrawnThenTheNewPosition) {
  Command(GRC_GIN_SHOW, 0, 0, 0, 0);
  draw.Clear();
  Command(GRC_GIN_MOVE, 0, 100, 100, 0);
  // The first pair erases at the old 0,0 and the second draws at 100,100. Erasing at the new
  // position instead would leave the old cross on the screen.
  EXPECT_EQ(Xors(), (std::vector<std::string>{
                        "XorCursor 0 0 0 8 16 #ffffff", "XorCursor 1 0 0 16 1 #ffffff",
                        "XorCursor 0 100 84 8 32 #ffffff", "XorCursor 1 84 100 32 1 #ffffff"}));
}

TEST_F(GinTest, RescaleAtSetupOfAnotherActiveSession) {
  Setup(0, 640, 480);
  Command(GRC_GIN_SHOW, 0, 0, 0, 0);
  grGin.deviceX = 320;
  grGin.deviceY = 100;
  // The new size keeps 640 as the previous width, which the set-up then uses to scale: 320 * 800 /
  // 640 = 400.
  Command(GRC_WINDOW_SIZE, 0, 800, 480);
  Command(GRC_SESSION_SETUP, 0, 0, 1920, 1);
  EXPECT_EQ(grGin.deviceX, 400);
  EXPECT_EQ(grGin.deviceY, 100 * 461 / 480) << "the current height is one cell less";
  // an old size of 0 does nothing
  grGin.deviceX = 50;
  RescaleGinCursor(0, 0, 480, 800, 480);
  RescaleGinCursor(0, 640, -5, 800, 480);
  EXPECT_EQ(grGin.deviceX, 50);
  // outside the new size: the centre
  grGin.deviceX = 700;
  RescaleGinCursor(0, 640, 480, 640, 200);
  // Only x = 700 lies outside, but both axes are centred: 640 / 2 and 200 / 2.
  EXPECT_EQ(Device(), std::make_pair(320, 100));
}

TEST_F(GinTest, InboundRecordBytes) {
  Command(GRC_GIN_SET, 1, 300, -20, 0);   // session 1, not active
  struct Case {
    int16_t session, code;
    bool aid;
    std::string position, codeBytes;
  } cases[] = {
      {1, 0x7D, false, "012CFFEC", "070007FF7D"},
      {17, 1, false, "012CFFEC", "0400040001"},
      {1, 2, false, "012CFFEC", "0400040002"},
      {1, 0x1FF, false, "012CFFEC", "070007FFFF"},
      {1, 0x7D, true, "00000000", "070007FF7D"},
  };
  for (const Case& c : cases) {
    uint8_t* r = c.aid ? GrGetAidSf(9, c.code) : GrGetGinSf(c.session, c.code);
    // Both functions return the same static record, so the next call overwrites it and a caller
    // has to use or copy the bytes first.
    EXPECT_EQ(r, grGinRecord);
    // The position is two big-endian words: 300 is 012C and -20 is FFEC. The aid form leaves them
    // zero.
    EXPECT_EQ(Bytes(r, 27, 30), c.position) << c.code;
    // Only the low byte of the code is stored, so 0x1FF ends in FF. Codes 1 and 2 get a different
    // lead-in from the others.
    EXPECT_EQ(Bytes(r, 34, 38), c.codeBytes) << c.code;
    EXPECT_EQ(Bytes(r, 31, 33), "000000");
    EXPECT_EQ(Bytes(r, 0, 26),
              "0035880034" "0F0F" "00C0004008000000000000002300230000001F01");
    EXPECT_EQ(Bytes(r, 39, 55), std::string(34, '0'));
  }
  int16_t x = 1, y = 1;
  GrGetGinCursorXY(5, &x, &y);
  EXPECT_EQ(std::make_pair(int(x), int(y)), Device());
  GrGetGinCursorXY(5, nullptr, nullptr);
}

}  // namespace gr
