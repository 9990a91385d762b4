// The stroke font: the glyph table built once from the text form in
// stroke_font_data.inc.
#include <cstring>
#include <vector>

#include "gr_strings.h"

namespace gr {

namespace {

struct GlyphText {
  uint8_t code;
  const char* strokes;
};
const GlyphText kGlyphTexts[] = {
#include "stroke_font_data.inc"
};

constexpr uint8_t kEmptyGlyph[] = {0, 0, kStrokeEnd};

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

const char* TextOf(uint8_t code) {
  for (const GlyphText& g : kGlyphTexts)
    if (g.code == code) return g.strokes;
  return nullptr;
}

// The commands of one glyph's text, includes taken in (at most a few
// levels deep).  A malformed token ends the glyph.
void Parse(const char* s, std::vector<uint8_t>& out, int depth) {
  while (s && *s) {
    if (*s == ' ') {
      ++s;
      continue;
    }
    if (*s == '@') {
      int hi = Digit(s[1]), lo = hi < 0 ? -1 : Digit(s[2]);
      if (lo < 0 || depth > 3) return;
      Parse(TextOf(static_cast<uint8_t>(hi * 16 + lo)), out, depth + 1);
      s += 3;
      continue;
    }
    bool move = *s == 'M';
    if (move) ++s;
    int c = Digit(s[0]), r = c < 0 ? -1 : Digit(s[1]);
    if (c < 0 || r < 0 || c >= kStrokeColumns || r >= kStrokeRows) return;
    if (move) out.push_back(kStrokeMove);
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(r));
    s += 2;
  }
}

struct FontTable {
  std::vector<uint8_t> glyphs[256];
  FontTable() {
    for (const GlyphText& g : kGlyphTexts) {
      std::vector<uint8_t>& v = glyphs[g.code];
      v = {8, 12};
      Parse(g.strokes, v, 0);
      v.push_back(kStrokeEnd);
    }
  }
};

}  // namespace

const uint8_t* StrokeGlyph(uint8_t code) {
  static const FontTable font;
  const std::vector<uint8_t>& v = font.glyphs[code];
  return v.empty() ? kEmptyGlyph : v.data();
}

}  // namespace gr
