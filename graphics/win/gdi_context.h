// What a drawing batch needs of GDI beyond the drawing calls: the face of
// the graphics font, and the device context's own objects, taken when a
// batch opens and put back before the context is released or handed back.
#pragma once

#include <windows.h>

namespace gr {

// The graphics font's face when the system has it; otherwise the first
// fixed-pitch face of a short list that it has ("Courier New", "DejaVu
// Sans Mono", "Nimbus Mono PS"), or "" (GDI then picks a fixed-pitch face
// for FIXED_PITCH | FF_MODERN).  Looked up once.
const char* GraphicsFontFace();
// Pitch and family to create the graphics font with: 0 for the named face,
// FIXED_PITCH | FF_MODERN for a fallback.
BYTE GraphicsFontPitch();

// The pen, brush and raster operation a context had before the library
// drew on it.
struct DcOriginals {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  int rop2 = 0;
};
DcOriginals TakeDcOriginals(HDC dc);
// Selects the originals again (the library's own pen and brush are then
// no longer selected and may be deleted).
void PutBackDcOriginals(HDC dc, const DcOriginals& originals);

}  // namespace gr
