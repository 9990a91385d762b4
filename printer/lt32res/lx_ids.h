/* Control, menu, message and string numbers shared by the printer program
   and its language module.  Plain C so that windres reads it too. */
#ifndef LX_IDS_H
#define LX_IDS_H

/* main dialog "MAIN" */
#define IDC_HOLD            1001
/* Dialog controls and menu commands both arrive as WM_COMMAND with their number in the low word of
   wParam. The controls of this dialog stay within 1001 to 1009 and the menu starts at 4001, so
   that word alone tells them apart. Keep new numbers out of the other range. */
#define IDC_CANCELJOB       1002
#define IDC_PA1             1003
#define IDC_PA2             1004
#define IDC_FORMFEED        1005
#define IDC_NEWLINE         1006
#define IDC_HOSTTEXT        1007
#define IDC_STATUSTEXT      1008
#define IDC_CONNTEXT        1009

/* main menu */
#define IDM_CONNECT         4001
#define IDM_DISCONNECT      4002
#define IDM_PRINTSETUP      4003
#define IDM_OPENPROFILE     4004
#define IDM_SAVEPROFILE     4005
#define IDM_TESTPAGE        4006
#define IDM_EXIT            4007
#define IDM_TRACE           4008
#define IDM_LU1SETTINGS     4101
#define IDM_LU3SETTINGS     4102
#define IDM_LAYOUT          4103
#define IDM_DESTINATION     4104
#define IDM_XLATE           4105
#define IDM_HELPCONTENTS    4201
#define IDM_ABOUT           4202

/* common dialog buttons */
#define IDC_DEFAULTS        910
/* 910 and 911 lie outside the ranges of all the dialogs here, so a dialog can carry these two
   buttons beside its own controls without two controls answering to one number. */
#define IDC_DIALOGHELP      911

/* About box */
#define IDC_ABOUT0          200   /* 200 to 205 */

/* "CONNECT" */
#define IDC_HOSTNAME        221
#define IDC_LUNAME          222
#define IDC_TIMEOUT         223
#define IDC_PORT            224
#define IDC_LUCONNECT       225
#define IDC_LUASSOCIATE     226
#define IDC_MINIMIZE        227

/* "LU1SETTINGS" 301-310, "LU3SETTINGS" 401-407 */
#define IDC_LU1_FIRST       301
/* These three control numbers are also the values that the benchmarks and fuzz targets store in
   the profile's lu1HonorFormat (308, 309 or 310). Renumbering a control here would break that
   match, so the two have to change together. */
#define IDC_LU1_HONOR308    308
#define IDC_LU1_HONOR309    309
#define IDC_LU1_HONOR310    310
/* Only the first number has a name. The others, 402 to 407, can be reached only as an offset from
   it, so the controls must keep their order and leave no gap. */
#define IDC_LU3_FIRST       401

/* "LAYOUT" */
#define IDC_MODE_FONT       501
#define IDC_MODE_FIT        502
#define IDC_COLS_LABEL      503
#define IDC_COLUMNS         504
#define IDC_LINES_LABEL     505
#define IDC_LINES           506
#define IDC_LEFTMARGIN      507
#define IDC_RIGHTMARGIN     508
#define IDC_TOPMARGIN       509
#define IDC_BOTTOMMARGIN    510
#define IDC_CHOOSEFONT      511
#define IDC_FONTTEXT        512
#define IDC_PORTRAIT        513
#define IDC_LANDSCAPE       514

/* "DESTINATION" */
#define IDC_DEST_PRINTER    601
/* The five destinations run without a gap from 601 to 605, so number minus 601 gives 0 to 4. The
   SCS fuzz target sets the profile's destination to 4 for output to a file, which is 605 - 601. A
   new destination put in between would shift that offset. */
#define IDC_DEST_LPT1       602
#define IDC_DEST_LPT2       603
#define IDC_DEST_LPT3       604
#define IDC_DEST_FILE       605
#define IDC_FILENAME        606
#define IDC_FILENAME_LABEL  607
#define IDC_INITSTRING      608
#define IDC_DEINITSTRING    609
#define IDC_INIT_LABEL      610
#define IDC_DEINIT_LABEL    611
#define IDC_PRINTSETUPBTN   612
#define IDC_BYPASSGDI       613
#define IDC_PRINTERTEXT     614
#define IDC_PAPERTEXT       615

/* "XLATEDLG" 701-718: per half (PC to host, host to PC) three code
   texts, then three value texts from the first + 3, the value's edit
   field and its scroll bar */
#define IDC_XLAT_PC_ROWS    701
/* This is the middle one of the three value texts: the codes are 701 to 703, the values 704 to
   706, and the edit field is the first number + 4. */
#define IDC_XLAT_PC_EDIT    705
#define IDC_XLAT_PC_SCROLL  707
/* The host half repeats the layout of the PC half seven numbers higher: codes 708 to 710, values
   711 to 713, edit field 712, scroll bar 714. Code that works with offsets from the first row can
   serve both halves only while this distance of 7 holds for each control. */
#define IDC_XLAT_HOST_ROWS  708
#define IDC_XLAT_HOST_EDIT  712
#define IDC_XLAT_HOST_SCROLL 714
#define IDC_XLAT_DECIMAL    715
#define IDC_XLAT_HEX        716
#define IDC_XLAT_RESET      717
#define IDC_XLAT_LANGUAGE   718

/* module strings (STRINGTABLE) */
#define IDS_VERSION             1
/* A string is found by its number alone, so the gaps in this list (8 to 11, for example) do no
   harm. The program and the language module must be built with the same values, because a number
   changed on one side fetches another text or none. */
#define IDS_ABOUT_JOBS          2
#define IDS_ABOUT_CONNECTION    3
#define IDS_ABOUT_OUTPUT        4
#define IDS_COPYRIGHT           5
#define IDS_PRODUCT             6
#define IDS_WINDOW_TITLE        7
#define IDS_NEED_HOST           12
#define IDS_NETWORK_NOT_STARTED 13
#define IDS_CONNECT_CANCELLED   20
#define IDS_XLAT_NOT_LOADED     21
#define IDS_XLAT_NOT_READ       22
#define IDS_TRACE_CLOSED        26
#define IDS_BAD_COLUMNS         27
#define IDS_BAD_LINES           28
#define IDS_APP_CAPTION         29
#define IDS_OPEN_PROFILE        34
#define IDS_SAVE_PROFILE        35
#define IDS_HOST_NOT_RESOLVED   36
#define IDS_NO_SOCKET           37
#define IDS_SELECT_FAILED       38
#define IDS_CONNECT_FAILED      39
#define IDS_CONNECTING_TO       40
#define IDS_CONNECTING          41
#define IDS_CONNECTION_LOST     42
#define IDS_SEND_FAILED         52
#define IDS_RECEIVE_FAILED      53
#define IDS_FONT_TEXT           54
#define IDS_PRINTER_TEXT        55
#define IDS_JOB_NAME            57
#define IDS_LU_JOB_NAME         58
#define IDS_TEST_PAGE_FONT      59
#define IDS_DEFAULT_PAPER       60
#define IDS_RAW_JOB_NAME        61
#define IDS_DEFAULT_PRINT_FILE  62
#define IDS_READY               63
#define IDS_PRINTING            64
#define IDS_CANCELLING          65
#define IDS_HELD                66
#define IDS_JOB_ERROR           73
#define IDS_PRINTER_NOT_OPENED  74
#define IDS_JOB_NOT_SET_UP      75
#define IDS_FONT_NOT_CREATED    76
#define IDS_DOC_NOT_STARTED     77
#define IDS_PAGE_NOT_STARTED    78
#define IDS_PROFILE_FILTER      79
#define IDS_CONNECTED           80
#define IDS_NOT_CONNECTED       81
#define IDS_TN3270E             84
#define IDS_NVT_MODE            85
#define IDS_TEST_PAGE_PRINTED   86
#define IDS_BAD_PORT            87
#define IDS_RECORD_DROPPED      88
#define IDS_OUTPUT_FAILED       89
#define IDS_FILE_NOT_OPENED     90

/* private messages (WM_USER + n) */
#define UM_DIALOG_HELP          1026
/* WM_USER is 1024, so this is WM_USER + 110 and the last of the list, 1235, is WM_USER + 211.
   Numbers in this range have a meaning only to the window class that receives them. Send them to
   the program's own windows, never as a broadcast, since other windows may use the same number for
   something else. */
#define UM_XLAT_REFRESH         1134
#define UM_DIALOG_REFRESH       1225
#define UM_SOCKET_EVENT         1229
#define UM_CONNECT              1230
#define UM_LOAD_PROFILE         1231
#define UM_CONNECT_FAILED       1232
#define UM_RESET_CONNECT_TIMER  1233
#define UM_SHOW_MESSAGE         1234   /* wParam string, lParam code, icon */
#define UM_JOB_FAILED           1235   /* wParam string, lParam error */

#endif
