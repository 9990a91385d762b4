// The graphics-input cursor and the inbound record.
#pragma once

#include <cstdint>

namespace gr {

// Declares the graphics-input cursor and its inbound record buffer. The device positions and
// aspect values sit in one shared GinState, while the graphics-unit position, shape, colour and
// shown flag are kept per session in GraphicsSession. GinToDevice and DeviceToGin go between the
// two kinds of coordinates and return results through their pointers.
constexpr int kGinRecordBytes = 56;

struct GinState {
  int16_t deviceX, deviceY;   // one position for all sessions
  int16_t drawnX, drawnY;
  int16_t aspect1, aspect2;   // 32, 45
  float aspectRatio;
};
extern GinState grGin;
extern uint8_t grGinRecord[kGinRecordBytes];

void InitGinCursor();
void UpdateGinAspect();
void ShowGinCursor(int s);
void HideGinCursor(int s);
void SetGinCursor(int s, int16_t x, int16_t y);
void SetGinCursorType(int s, int16_t type);
void StepGinCursor(int s, int16_t direction, int16_t step);
void MoveGinCursor(int s, int16_t dx, int16_t dy);
void SuspendGinCursor(int s);
void ResumeGinCursor(int s);
void RescaleGinCursor(int s, int16_t oldWidth, int16_t oldHeight,
                      int16_t newWidth, int16_t newHeight);
void GetGinCursorXY(int16_t* x, int16_t* y);
uint8_t* BuildGinRecord(int s, int16_t code);
uint8_t* BuildAidRecord(int16_t code);
void GinToDevice(int16_t gx, int16_t gy, int16_t* dx, int16_t* dy);
void DeviceToGin(int16_t dx, int16_t dy, int16_t* gx, int16_t* gy);
void DrawGinCursor(int s);
void EraseGinCursor(int s);
void TrackGinCursor(int s);

// Cursor bitmaps and their exclusive-or drawing.
void CreateSessionBitmaps();
void DeleteSessionBitmaps();
// Exclusive-or drawing undoes itself: the same cross-hair drawn twice at one position restores the
// pixels, so an erase needs the exact coordinates of the draw.
void XorLongCrossHair(int session, int16_t x, int16_t y);
void XorShortCrossHair(int session, int16_t x, int16_t y);

}  // namespace gr
