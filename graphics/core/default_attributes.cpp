// The attribute defaults record that the emulator hands in: values of one
// attribute group taken, or the flagged defaults put back.
#include "gr_drawing.h"
#include "gr_hooks.h"

namespace gr {

namespace {

// Record bytes: group, flags, unused, take-values bit, then the values of
// the flagged items.
struct DefaultsRecord {
  const uint8_t* values;
  bool take;
  uint8_t flags;
  bool Has(uint8_t flag) const { return (flags & flag) != 0; }
  uint8_t Next() { return *values++; }
  void Step(uint8_t flag, int bytes) {
    if (Has(flag) && take) values += bytes;
  }
};

void ColourGroup(DefaultsRecord& r) {
  if (r.Has(0x80)) {
    if (r.take) {
      uint8_t colourClass = r.Next();
      grDefaults.colour = MapColourClass(colourClass, r.Next());
    } else {
      grDefaults.colour = 7;
    }
  }
  if (r.Has(0x20)) grDefaults.mix = r.take ? r.Next() : 0;
  if (r.Has(0x10)) grDefaults.backgroundMix = r.take ? r.Next() : 0;
}

void LineGroup(DefaultsRecord& r) {
  if (r.Has(0x80)) grDefaults.lineType = r.take ? r.Next() : 7;
  if (r.Has(0x40)) grDefaults.lineWidth = r.take ? r.Next() : 1;
}

void CharacterGroup(DefaultsRecord& r) {
  const struct { uint8_t flag; int bytes; } kSteps[] = {
      {0x80, 4}, {0x40, 4}, {0x20, 1}, {0x10, 1}, {0x08, 1}, {0x04, 4}};
  for (const auto& s : kSteps) r.Step(s.flag, s.bytes);
}

void MarkerGroup(DefaultsRecord& r) {
  r.Step(0x40, 4);
  r.Step(0x10, 1);
  r.Step(0x08, 1);
  if (r.Has(0x01)) grDefaults.markerSymbol = r.take ? r.Next() : 1;
}

void PatternGroup(DefaultsRecord& r) {
  r.Step(0x08, 1);
  if (r.Has(0x01)) grDefaults.patternSymbol = r.take ? r.Next() : 16;
}

}  // namespace

void SetDefaultAttributes(const uint8_t* data) {
  if (data == nullptr) return;
  DefaultsRecord r{data + 4, (data[3] & 0x80) != 0, data[1]};
  switch (data[0]) {
    case 0: ColourGroup(r); break;
    case 1: LineGroup(r); break;
    case 2: CharacterGroup(r); break;
    case 3: MarkerGroup(r); break;
    case 4: PatternGroup(r); break;
    default: break;
  }
}

}  // namespace gr
