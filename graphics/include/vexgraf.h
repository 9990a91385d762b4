/* VEXGRAF.DLL: the 3179G graphics library's exports and command codes. */
#ifndef VEXGRAF_H
#define VEXGRAF_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GRC_WINDOW_SIZE    0x5709
#define GRC_SESSION_SETUP  0x5710
#define GRC_CLEAR          0x5714
#define GRC_AREA_SIZE      0x5719
#define GRC_ORDERS         0x5720
#define GRC_GIN_SHOW       0x5750
#define GRC_GIN_HIDE       0x5751
#define GRC_GIN_SET        0x5752
#define GRC_GIN_TYPE       0x5755
#define GRC_GIN_STEP       0x5756
#define GRC_GIN_MOVE       0x5757
#define GRC_LOAD_SYMBOLS   0x5764
#define GRC_SCROLL         0x5775
#define GRC_SET_WINDOW     0x5776
#define GRC_DEFAULT_ATTRS  0x5777
#define GRC_GIN_VISIBLE    0x5791
#define GRC_DRAWING        0x5792

/* The inbound graphics-input record's size in bytes. */
#define GR_GIN_RECORD_BYTES 56

int WINAPI LIBMAIN(HINSTANCE instance, unsigned short dataSeg, unsigned short heapSize,
                   char *cmdLine);
int WINAPI WEP(short exitCode);
short WINAPI GR_INIT_DLL(const HWND *windows26, DWORD unused,
                         const unsigned char *codeTable256, unsigned short flag);
short WINAPI GR_EXIT_DLL(void);
unsigned char *WINAPI GR_GET_GIN_SF(short session, short code);
unsigned char *WINAPI GR_GET_AID_SF(short unused, short code);
short WINAPI GR_DISP_STRING(HDC dc, short x, short y, const unsigned char *text, short count,
                            unsigned char symbolSet, unsigned char attribute);
short WINAPI GR_GET_GIN_CURSOR_XY(short session, short *x, short *y);
/* p1 and p2 are read as 16-bit values, except the window handle of
   GRC_SET_WINDOW (p1) and the device context of GRC_DRAWING (p2). */
short WINAPI GR_DFT_3179G(unsigned short command, short session, int p1, int p2,
                          unsigned char *data);
short WINAPI GR_PRINT_CHAR(HDC dc, short x, short y, unsigned char ch, unsigned char symbolSet,
                           short cellWidth, short cellHeight);

#ifdef __cplusplus
}
#endif

#endif
