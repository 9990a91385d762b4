// VEXGRAF.DLL: the exports, passing their arguments to the portable core.
#include <windows.h>

#include "gdi_draw.h"
#include "gr_entry.h"
#include "vexgraf.h"

namespace {

// Exports the flat WINAPI entry points and passes their calls to the portable core, casting window
// and device-context handles to the core's GrHandle on the way. The core draws through whatever
// device SetGrDraw was given, and the constructor of kInstall registers the single GdiDraw during
// static initialisation. That device is a function-local static, so it is fully built before its
// address is handed over.
gr::GdiDraw& Device() {
  static gr::GdiDraw device;
  return device;
}

// The GDI device is in place from the first call on.
struct DeviceInstall {
  DeviceInstall() { gr::SetGrDraw(&Device()); }
} const kInstall;

}  // namespace

extern "C" {

int WINAPI LIBMAIN(HINSTANCE, unsigned short, unsigned short, char*) { return 1; }

int WINAPI WEP(short) { return 1; }

short WINAPI GR_INIT_DLL(const HWND* windows26, DWORD, const unsigned char* codeTable256,
                         unsigned short flag) {
  // Starts zeroed, so a null windows26 gives the core an array of zero handles; a non-null one
  // must hold at least kGrWindowCount entries.
  gr::GrHandle windows[gr::kGrWindowCount] = {};
  if (windows26)
    for (int i = 0; i < gr::kGrWindowCount; ++i)
      windows[i] = reinterpret_cast<gr::GrHandle>(windows26[i]);
  return gr::GrInitDll(windows, codeTable256, flag);
}

short WINAPI GR_EXIT_DLL(void) { return gr::GrExitDll(); }

unsigned char* WINAPI GR_GET_GIN_SF(short session, short code) {
  return gr::GrGetGinSf(session, code);
}

unsigned char* WINAPI GR_GET_AID_SF(short unused, short code) {
  return gr::GrGetAidSf(unused, code);
}

short WINAPI GR_DISP_STRING(HDC dc, short x, short y, const unsigned char* text, short count,
                            unsigned char symbolSet, unsigned char attribute) {
  return gr::GrDispString(reinterpret_cast<gr::GrHandle>(dc), x, y, text, count, symbolSet,
                          attribute);
}

short WINAPI GR_GET_GIN_CURSOR_XY(short session, short* x, short* y) {
  return gr::GrGetGinCursorXY(session, x, y);
}

// The widening casts keep the sign: a p1 of -1 is still -1 as intptr_t where that type has 64
// bits.
short WINAPI GR_DFT_3179G(unsigned short command, short session, int p1, int p2,
                          unsigned char* data) {
  // Handles are whole 32-bit values; the core reads the rest as 16 bits.
  return gr::GrDft3179G(command, session, static_cast<intptr_t>(p1), static_cast<intptr_t>(p2),
                        data);
}

short WINAPI GR_PRINT_CHAR(HDC dc, short x, short y, unsigned char ch, unsigned char symbolSet,
                           short cellWidth, short cellHeight) {
  return gr::GrPrintChar(reinterpret_cast<gr::GrHandle>(dc), x, y, ch, symbolSet, cellWidth,
                         cellHeight);
}

}  // extern "C"
