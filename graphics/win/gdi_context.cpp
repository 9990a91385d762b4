// The graphics font's face, and the device context's own objects put back.
#include "gdi_context.h"

namespace gr {

namespace {

const char kNamedFace[] = "RUV Irodiziz";
const char* const kFallbackFaces[] = {"Courier New", "DejaVu Sans Mono", "Nimbus Mono PS"};

// GDI calls this only for a match, so one call is proof enough, and returning 0 ends the
// enumeration.
int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool SystemHasFace(HDC dc, const char* face) {
  LOGFONTA wanted = {};
  // DEFAULT_CHARSET matches the face in any character set.
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  EnumFontFamiliesExA(dc, &wanted, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

struct FontChoice {
  bool chosen = false;
  const char* face = kNamedFace;
  BYTE pitch = 0;
};
FontChoice gFont;

// The choice is marked as made before the lookup, so it is tried once; without a screen context
// the named face and pitch 0 stay. The faces are string literals, so the pointer handed out stays
// valid.
const FontChoice& ChooseFont() {
  if (gFont.chosen) return gFont;
  gFont.chosen = true;
  HDC screen = GetDC(nullptr);
  if (!screen) return gFont;
  if (!SystemHasFace(screen, kNamedFace)) {
    gFont.face = "";
    gFont.pitch = FIXED_PITCH | FF_MODERN;
    for (const char* face : kFallbackFaces)
      if (SystemHasFace(screen, face)) {
        gFont.face = face;
        break;
      }
  }
  ReleaseDC(nullptr, screen);
  return gFont;
}

}  // namespace

const char* GraphicsFontFace() { return ChooseFont().face; }
BYTE GraphicsFontPitch() { return ChooseFont().pitch; }

// A null context gives empty originals, and PutBackDcOriginals skips each empty member.
DcOriginals TakeDcOriginals(HDC dc) {
  DcOriginals o;
  if (!dc) return o;
  o.pen = GetCurrentObject(dc, OBJ_PEN);
  o.brush = GetCurrentObject(dc, OBJ_BRUSH);
  o.rop2 = GetROP2(dc);
  return o;
}

// Must run before the library deletes its pen and brush, as GDI does not delete a selected one.
void PutBackDcOriginals(HDC dc, const DcOriginals& o) {
  if (!dc) return;
  if (o.pen) SelectObject(dc, o.pen);
  if (o.brush) SelectObject(dc, o.brush);
  if (o.rop2) SetROP2(dc, o.rop2);
}

}  // namespace gr
