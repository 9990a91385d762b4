// Working state of the arc in hand, shared by the arc and full-arc orders
// and the octant walks.
#pragma once

#include <cstdint>

namespace gr {

constexpr float kChordScale = 256000.0f;
constexpr int kMaxChords = 99;

struct ArcWork {
  float p, q, r, s;            // working arc parameters
  float x[3], y[3];            // P1, P2, P3, world units
  int16_t dx[3], dy[3];        // their device points
  float cx, cy;                // centre
  int16_t dcx, dcy;
  float radius;                // 0: ellipse mode
  float u[3], v[3];            // points in the unit-circle frame
  uint8_t octant[3];
  uint16_t slot[3];
  int n;                       // chords per octant
  uint8_t direction;           // 0 clockwise, 1 counter-clockwise, 0xFF lines
  uint8_t continuation;        // 1 while a full arc's second half is walked
  int32_t sines[kMaxChords + 1], cosines[kMaxChords + 1];
};
extern ArcWork grArc;

void ComputeChordCount();
void BuildChordTable(int n);
// Session arc parameters as floats, the defaults when all four are 0.
void LoadWorkingArcParameters();
// (u, v), octant and slot of the three points.
void PlaceArcPoints();
bool DeviceCentreOnPoint();
void DrawArcFallback();
void WalkArcClockwise();
void WalkArcCounterClockwise();
// World point, device point of an arc point given as floats.
void SetArcPoint(int i, float x, float y);

}  // namespace gr
