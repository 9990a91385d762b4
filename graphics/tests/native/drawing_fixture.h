// A session set up on a 640 x 480 window whose graphics window maps one
// graphics unit to one pixel: device x = x, device y = top - y.  Helpers
// build order bytes from device positions.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "gr_drawing.h"
#include "gr_fixture.h"
#include "gr_transform.h"

namespace gr {

class DrawingTest : public GrFixture {
 protected:
  int top = 0;

  void SetUp() override {
    GrFixture::SetUp();
    Setup(0, 640, 480);
    top = grTransform.deviceTop;
    SetWindow(0, 640, 0, static_cast<int16_t>(top));
    draw.Clear();
  }

  // World y of a device row.
  int16_t Y(int deviceY) const { return static_cast<int16_t>(top - deviceY); }

  // A long order: code, length, the 16-bit words big-endian.
  static std::vector<uint8_t> Words(uint8_t code, std::initializer_list<int> words) {
    std::vector<uint8_t> v = {code, static_cast<uint8_t>(2 * words.size())};
    for (int w : words) {
      v.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
      v.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    return v;
  }
  // A long order of device points (x, device y) turned into world pairs.
  std::vector<uint8_t> Points(uint8_t code, std::initializer_list<std::pair<int, int>> points) const {
    std::vector<uint8_t> v = {code, static_cast<uint8_t>(4 * points.size())};
    for (auto [x, y] : points) {
      int wy = Y(y);
      v.insert(v.end(), {static_cast<uint8_t>((x >> 8) & 0xFF), static_cast<uint8_t>(x & 0xFF),
                         static_cast<uint8_t>((wy >> 8) & 0xFF), static_cast<uint8_t>(wy & 0xFF)});
    }
    return v;
  }
  static std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // The drawing calls of a batch (between the batch's own set-up and end).
  std::vector<std::string> Drawn(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const std::string& c : draw.calls)
      for (const std::string& p : prefixes)
        if (c.compare(0, p.size(), p) == 0) {
          out.push_back(c);
          break;
        }
    return out;
  }
  // Runs orders inside a batch and keeps only the calls the orders made.
  std::vector<std::string> Run(const std::vector<uint8_t>& bytes,
                               const std::vector<std::string>& prefixes) {
    Command(GRC_DRAWING, 0, 0, 0);
    draw.Clear();
    Orders(0, bytes);
    std::vector<std::string> out = Drawn(prefixes);
    Command(GRC_DRAWING, 0, 1, 0);
    return out;
  }
};

}  // namespace gr
