// Images: rows of pels scaled up and down to the device.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing_fixture.h"

namespace gr {
namespace {

class ImagesTest : public DrawingTest {
 protected:
  // Pixels set by the orders, relative to the image origin (x0, y0).
  std::set<std::pair<int, int>> Image(int16_t windowRight, int16_t windowTop,
                                      const std::vector<uint8_t>& rows) {
    SetWindow(0, windowRight, 0, windowTop);
    int16_t x0, y0;
    WorldToDevice(10, 100, &x0, &y0);
    auto orders = Cat({Words(0xD1, {10, 100, 0, 8, 2})});
    for (uint8_t row : rows) orders = Cat({orders, {0x92, 1, row}});
    orders = Cat({orders, {0x93, 0}});
    std::set<std::pair<int, int>> out;
    for (const std::string& c : Run(orders, {"SetPixel"})) {
      int x, y;
      std::sscanf(c.c_str(), "SetPixel %d %d", &x, &y);
      out.insert({x - x0, y - y0});
    }
    return out;
  }
};

TEST_F(ImagesTest, EnlargedPelsBecomeBlocks) {
  // 8 x 2 pels at twice the size: each pel 2 x 2 pixels.
  auto pixels = Image(320, static_cast<int16_t>(top / 2), {0x81, 0x40});
  std::set<std::pair<int, int>> expected;
  for (auto [px, py] : std::vector<std::pair<int, int>>{{0, 0}, {7, 0}, {1, 1}})
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy) expected.insert({2 * px + dx, 2 * py + dy});
  EXPECT_EQ(pixels, expected);
}

TEST_F(ImagesTest, ShrunkPelsAreOredInPairsAndTheFirstIsDropped) {
  // 8 pels into 4 columns: pels 1|2 at 0, 3|4 at 1, 5|6|7 at 2; pel 0 dropped.
  struct Case {
    uint8_t row;
    std::set<std::pair<int, int>> pixels;
  } cases[] = {
      {0x80, {}},
      {0x40, {{0, 0}}},
      {0x20, {{0, 0}}},
      {0x10, {{1, 0}}},
      {0x08, {{1, 0}}},
      {0x04, {{2, 0}}},
      {0x01, {{2, 0}}},
  };
  for (const Case& c : cases) {
    // A window twice the device: half size; of two rows to one device row
    // the accumulator first passes the height at the third row.
    EXPECT_EQ(Image(1280, static_cast<int16_t>(2 * top), {0xFF, 0xFF, c.row}), c.pixels)
        << int(c.row);
  }
}

TEST_F(ImagesTest, SizesNotPositiveDrawNothingAndARowReusesItsLastByte) {
  // One pel a pixel: a row of 24 pels from the one byte 0x81.
  SetWindow(0, 640, 0, static_cast<int16_t>(top));
  auto row = [&](int width, int height, std::vector<uint8_t> data) {
    std::vector<uint8_t> row = {0x92, static_cast<uint8_t>(data.size())};
    row.insert(row.end(), data.begin(), data.end());
    std::vector<std::string> xs;
    for (const std::string& c :
         Run(Cat({Words(0xD1, {10, Y(50), 0, width, height}), row}), {"SetPixel"}))
      xs.push_back(c.substr(9, c.find(' ', 9) - 9));
    return xs;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(row(24, 1, {0x81}), (V{"10", "17", "18", "25", "26", "33"}));
  EXPECT_EQ(row(16, 1, {0x01, 0x80}), (V{"17", "18"}));
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 1}, {-8, 1}, {8, 0}, {8, -2}})
    EXPECT_EQ(row(w, h, {0xFF}), V{}) << w << " x " << h;
}

TEST_F(ImagesTest, DataWithoutABeginImageDrawsNothing) {
  EXPECT_TRUE(Run({0x92, 2, 0xFF, 0xFF}, {"SetPixel"}).empty());
}

}  // namespace
}  // namespace gr
