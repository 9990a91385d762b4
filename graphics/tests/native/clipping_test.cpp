// Patterned lines and image rows far outside the window: only what can
// show is drawn, and inside the device extents the pixels are those that
// stepping every pixel gave.  clip_pixels.txt holds, for random small
// cases (a 16 by 16 device, segments a few window widths long), a hash of
// the pixels that the pixel-by-pixel routines set inside the extents;
// GR_WRITE_CLIP_PIXELS=path writes the file anew from the build in hand.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gr_fixture.h"
#include "gr_transform.h"

namespace gr {
namespace {

constexpr int kDevice = 16;

struct Lcg {
  uint32_t s;
  int Next(int lo, int hi) {   // lo .. hi
    s = s * 1103515245u + 12345u;
    return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
  }
};

void Word(std::vector<uint8_t>& v, int w) {
  v.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
  v.push_back(static_cast<uint8_t>(w & 0xFF));
}

class ClippingTest : public GrFixture {
 protected:
  void SetUp() override {
    GrFixture::SetUp();
    Setup(0, kDevice, kDevice);
  }
  // The SetPixel calls of one batch, and those inside the extents.
  int Draw(const std::vector<uint8_t>& orders, std::string* inside) {
    draw.Clear();
    DrawOrders(0, orders);
    int all = 0;
    for (const std::string& c : draw.calls) {
      int x, y;
      if (std::sscanf(c.c_str(), "SetPixel %d %d", &x, &y) != 2) continue;
      ++all;
      if (x >= 0 && x <= kDevice && y >= 0 && y <= kDevice) *inside += c + ";";
    }
    return all;
  }
  // Case n: a patterned line of a few points, or an image of a few rows.
  std::vector<uint8_t> Case(int n) {
    Lcg r{static_cast<uint32_t>(n * 7919 + 17)};
    const int range = n % 5 == 0 ? 400 : 20;
    std::vector<uint8_t> v = {0x18, static_cast<uint8_t>(r.Next(1, 6)), 0x19,
                              static_cast<uint8_t>(r.Next(1, 2))};
    if (n % 2 == 0) {
      SetWindow(0, kDevice, 0, kDevice);
      const int points = r.Next(2, 6);
      v.insert(v.end(), {0xC1, static_cast<uint8_t>(4 * points)});
      for (int i = 0; i < 2 * points; ++i) Word(v, r.Next(-range, kDevice + range));
      return v;
    }
    // Window sizes that enlarge and shrink the pels.
    const int right = r.Next(2, 48), top = r.Next(2, 48);
    SetWindow(0, static_cast<int16_t>(right), 0, static_cast<int16_t>(top));
    v.insert(v.end(), {0xD1, 10});
    Word(v, r.Next(-right / 2, right));
    Word(v, r.Next(-top / 4, top + top / 4));
    Word(v, 0);
    Word(v, r.Next(1, 24));
    Word(v, r.Next(1, 6));
    for (int rows = r.Next(1, 8); rows > 0; --rows) {
      const int bytes = r.Next(0, 4);
      v.insert(v.end(), {0x92, static_cast<uint8_t>(bytes)});
      for (int b = 0; b < bytes; ++b) v.push_back(static_cast<uint8_t>(r.Next(0, 255)));
    }
    return v;
  }
};

uint64_t Fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

TEST_F(ClippingTest, PixelsInsideTheExtentsAreThoseOfEveryPixelStepped) {
  constexpr int kCases = 600;
  std::vector<std::string> hashes;
  long inside = 0;
  for (int n = 0; n < kCases; ++n) {
    std::string pixels;
    Draw(Case(n), &pixels);
    for (char c : pixels) inside += c == ';';
    char line[32];
    std::snprintf(line, sizeof line, "%016llx", static_cast<unsigned long long>(Fnv(pixels)));
    hashes.push_back(line);
  }
  EXPECT_GT(inside, 5000);   // the cases do draw inside the window
  if (const char* out = std::getenv("GR_WRITE_CLIP_PIXELS")) {
    std::ofstream f(out);
    for (const std::string& h : hashes) f << h << "\n";
    return;
  }
  std::ifstream f(GR_TEST_DATA "/clip_pixels.txt");
  ASSERT_TRUE(f.good());
  std::string h;
  for (int n = 0; n < kCases && std::getline(f, h); ++n)
    EXPECT_EQ(hashes[n], h) << "case " << n;
}

TEST_F(ClippingTest, FarCoordinatesDrawOnlyAroundTheWindow) {
  // Pixels the device receives against those of the window (17 x 17 and
  // the wide pixel's reach around it).
  struct Case {
    const char* what;
    std::vector<uint8_t> orders;
  };
  std::vector<Case> cases;
  {
    // Type 1, width 2; x alternating between -32000 and 32000.
    std::vector<uint8_t> v = {0x18, 1, 0x19, 2, 0xC1, 28};
    for (int i = 0; i < 7; ++i) {
      Word(v, i % 2 ? 32000 : -32000);
      Word(v, 8 + i % 3);
    }
    cases.push_back({"line", v});
  }
  {
    // A window of 0..1: four pels of one row become the whole device and
    // more; thirty rows reuse their one byte.
    std::vector<uint8_t> v = {0x02, 0x0D, 0x02, 0x32, 0x0A, 0x00, 0x3C, 0, 0, 0, 1, 0, 0, 0, 1,
                              0xD1, 0x0A, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1};
    for (int i = 0; i < 30; ++i) v.insert(v.end(), {0x92, 1, 0xF0});
    cases.push_back({"image", v});
  }
  for (const Case& c : cases) {
    SetWindow(0, kDevice, 0, kDevice);
    std::string inside;
    const int all = Draw(c.orders, &inside);
    EXPECT_GT(inside.size(), 0u) << c.what;
    EXPECT_LT(all, 40 * 19 * 19) << c.what;
  }
}

}  // namespace
}  // namespace gr
