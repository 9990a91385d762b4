/*
 * Stands in for a drawing device by turning calls into text lines appended to `calls`, so a test
 * can compare what was drawn as strings. Line joins a call's name and arguments with spaces, the
 * text helpers spell out points, colours and bitmaps, and Record stores the result. Beside the log
 * it keeps the current context and colours, a stack of pushed contexts, and tallies of blocks,
 * bitmaps and memory contexts still held. Nothing reaches a screen.
 */
#include "recording_draw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace gr {

namespace {

template <typename... Args>
std::string Line(const char* name, Args... args) {
  std::ostringstream out;
  out << name;
  ((out << ' ' << args), ...);
  return out.str();
}

// Points 10,10 and 20,10 give "10,10 20,10"; a count of 0 gives empty text and reads no point.
std::string PointsText(const GrPoint* points, int count) {
  std::ostringstream out;
  for (int i = 0; i < count; ++i) out << (i ? " " : "") << points[i].x << ',' << points[i].y;
  return out.str();
}

// Rows of whole 16-bit words as hex, rows separated by '/'.
std::string BitsText(const uint8_t* bits, int width, int height) {
  // The division comes first so that a part word counts as a whole one: width 8 gives 23 / 16 * 2
  // = 2 bytes a row, width 17 gives 4.
  const int rowBytes = (width + 15) / 16 * 2;
  std::string text;
  char hex[3];
  // Null bits give empty text, so a call without a pattern can still be recorded.
  for (int r = 0; r < height && bits; ++r) {
    if (r) text += '/';
    for (int i = 0; i < rowBytes; ++i) {
      std::snprintf(hex, sizeof hex, "%02x", bits[r * rowBytes + i]);
      text += hex;
    }
  }
  return text;
}

}  // namespace

// Red is the lowest byte, so 0x0000FF becomes "#ff0000"; a fourth byte is ignored. The buffer
// holds exactly '#', six digits and the terminator.
std::string RgbText(GrRgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

std::string RecordingDraw::Joined() const {
  std::string all;
  for (const std::string& c : calls) all += (all.empty() ? "" : "; ") + c;
  return all;
}

int RecordingDraw::Count(const std::string& prefix) const {
  return static_cast<int>(Matching(prefix).size());
}

// The match is on characters, not words: "SetPixel 1" also finds "SetPixel 10 5 #ffffff". The
// lines are copies, in the order of the calls.
std::vector<std::string> RecordingDraw::Matching(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0) found.push_back(c);
  return found;
}

void RecordingDraw::Record(const std::string& line) { calls.push_back(line); }

void* RecordingDraw::AllocBlock(uint32_t bytes) {
  // Recorded before the limit is tested, so a refused request shows in the log too.
  Record(Line("AllocBlock", bytes));
  // With allocationsLeft at 2, two requests succeed and the third gets null; a negative value
  // never runs out.
  if (allocationsLeft == 0) return nullptr;
  if (allocationsLeft > 0) --allocationsLeft;
  ++blocksHeld;
  return std::calloc(1, bytes);
}

void RecordingDraw::FreeBlock(void* block) {
  Record("FreeBlock");
  // Freeing null is recorded but leaves the tally alone, as no block was handed out for it.
  if (block) --blocksHeld;
  std::free(block);
}

void RecordingDraw::CreateCursorBitmap(GrCursorBitmap id, int width, int height,
                                       const uint8_t* bits) {
  ++bitmapsHeld;
  // At most the first two rows go into the log, which keeps the line short.
  Record(Line("CreateCursorBitmap", static_cast<int>(id), width, height,
              BitsText(bits, width, std::min(height, 2))));
}

void RecordingDraw::DeleteCursorBitmaps() {
  bitmapsHeld = 0;
  Record("DeleteCursorBitmaps");
}

void RecordingDraw::CreateMemoryDc(int session, GrHandle window) {
  // A session is listed once however often its context is created, so one delete removes it; the
  // call itself is recorded each time.
  if (std::find(memoryDcs.begin(), memoryDcs.end(), session) == memoryDcs.end())
    memoryDcs.push_back(session);
  Record(Line("CreateMemoryDc", session, window));
}

void RecordingDraw::DeleteMemoryDc(int session) {
  auto it = std::find(memoryDcs.begin(), memoryDcs.end(), session);
  // A session without a memory context leaves no line in the log.
  if (it == memoryDcs.end()) return;
  memoryDcs.erase(it);
  Record(Line("DeleteMemoryDc", session));
}

bool RecordingDraw::BeginBatch(int session, GrHandle window, GrHandle dc) {
  Record(Line("BeginBatch", session, window, dc));
  // The caller's context wins; otherwise one is made up from the window, 0x100 giving 0x10100.
  // With neither, the batch is recorded but refused.
  dc_ = dc ? dc : window ? window + 0x10000 : 0;
  callersDc_ = dc != 0;
  return dc_ != 0;
}

void RecordingDraw::EndBatch() {
  Record(Line("EndBatch", callersDc_ ? 1 : 0));
  dc_ = 0;
}

// Saves the colours with the context, so PopDc restores them without recording any colour call.
// The new context starts with the colours in force.
void RecordingDraw::PushDc(GrHandle dc) {
  pushed_.push_back({dc_, bk_, text_});
  dc_ = dc;
  Record(Line("PushDc", dc));
}

void RecordingDraw::PopDc() {
  // A pop without a push changes nothing and is not recorded.
  if (pushed_.empty()) return;
  dc_ = pushed_.back().dc;
  bk_ = pushed_.back().bk;
  text_ = pushed_.back().text;
  pushed_.pop_back();
  Record("PopDc");
}

void RecordingDraw::SetWindowOrigin(int x, int y) { Record(Line("SetWindowOrigin", x, y)); }
void RecordingDraw::SetRop2(int rop2) { Record(Line("SetRop2", rop2)); }
void RecordingDraw::SetBkColour(GrRgb colour) {
  bk_ = colour;
  Record(Line("SetBkColour", RgbText(colour)));
}
void RecordingDraw::SetTextColour(GrRgb colour) {
  text_ = colour;
  Record(Line("SetTextColour", RgbText(colour)));
}
void RecordingDraw::SetBkTransparent(bool transparent) {
  Record(Line("SetBkTransparent", transparent ? 1 : 0));
}
void RecordingDraw::SetPolyFillMode(int mode) { Record(Line("SetPolyFillMode", mode)); }
void RecordingDraw::SetTextMapMode() { Record("SetTextMapMode"); }
void RecordingDraw::SetPen(int style, int width, GrRgb colour) {
  Record(Line("SetPen", style, width, RgbText(colour)));
}
void RecordingDraw::SelectCurrentPen() { Record("SelectCurrentPen"); }
void RecordingDraw::SelectNullPen() { Record("SelectNullPen"); }
void RecordingDraw::SetMonoBrush(int width, int height, const uint8_t* bits) {
  Record(Line("SetMonoBrush", width, height, BitsText(bits, width, height)));
}
void RecordingDraw::SetColourBrush(int width, int height, const GrRgb* pixels) {
  std::ostringstream out;
  // Pixels run on row after row with commas and no mark between rows.
  for (int i = 0; i < width * height && pixels; ++i) out << (i ? "," : "") << RgbText(pixels[i]);
  Record(Line("SetColourBrush", width, height, out.str()));
}
void RecordingDraw::ReleaseObjects() { Record("ReleaseObjects"); }
void RecordingDraw::MoveTo(int x, int y) { Record(Line("MoveTo", x, y)); }
void RecordingDraw::LineTo(int x, int y) { Record(Line("LineTo", x, y)); }
void RecordingDraw::Polyline(const GrPoint* points, int count) {
  Record(Line("Polyline", count, PointsText(points, count)));
}
void RecordingDraw::Polygon(const GrPoint* points, int count) {
  Record(Line("Polygon", count, PointsText(points, count)));
}
void RecordingDraw::PolyPolygon(const GrPoint* points, const int* counts, int polygons) {
  std::ostringstream out;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    out << (i ? " " : "") << counts[i];
    // The polygons' points lie back to back in one array, so counts of 3 and 4 mean seven points
    // are printed after the '|'.
    total += counts[i];
  }
  Record(Line("PolyPolygon", polygons, out.str(), "|", PointsText(points, total)));
}
void RecordingDraw::SetPixel(int x, int y, GrRgb colour) {
  Record(Line("SetPixel", x, y, RgbText(colour)));
}
void RecordingDraw::FontText(int x, int y, const uint8_t* text, int count, int cellWidth,
                             int cellHeight) {
  std::string s;
  // Exactly `count` bytes are taken, zero bytes included; null text is recorded as "".
  for (int i = 0; i < count && text; ++i) s += static_cast<char>(text[i]);
  Record(Line("FontText", x, y, cellWidth, cellHeight, "\"" + s + "\""));
}
void RecordingDraw::BlitMono(int x, int y, int w, int h, const uint8_t* bits, uint32_t rop) {
  char r[12];
  std::snprintf(r, sizeof r, "%08x", rop);
  Record(Line("BlitMono", x, y, w, h, r, BitsText(bits, w, h)));
}
void RecordingDraw::StretchMono(int x, int y, int tw, int th, const uint8_t* bits, int bw,
                                int bh, uint32_t rop) {
  char r[12];
  std::snprintf(r, sizeof r, "%08x", rop);
  // The rows are measured by the bitmap's own size, bw by bh, not by the target's, since that is
  // what the bits hold.
  Record(Line("StretchMono", x, y, tw, th, bw, bh, r, BitsText(bits, bw, bh)));
}
bool RecordingDraw::BeginCursorDraw(int session, GrHandle window, int originX, int originY) {
  if (window == 0) return false;
  // Adds the session's memory context if it has none, without a CreateMemoryDc line, so a later
  // DeleteMemoryDc finds it.
  if (std::find(memoryDcs.begin(), memoryDcs.end(), session) == memoryDcs.end())
    memoryDcs.push_back(session);
  Record(Line("BeginCursorDraw", session, originX, originY));
  return true;
}
void RecordingDraw::XorCursorBitmap(GrCursorBitmap id, int x, int y, int w, int h, GrRgb bk) {
  Record(Line("XorCursor", static_cast<int>(id), x, y, w, h, RgbText(bk)));
}
void RecordingDraw::EndCursorDraw() { Record("EndCursorDraw"); }
void RecordingDraw::TakeDcOriginals() { Record("TakeDcOriginals"); }
void RecordingDraw::PutBackDcOriginals() { Record("PutBackDcOriginals"); }

}  // namespace gr
