/* Menu commands, control ids and resource numbers of the tester.  Plain
   defines: the resource script includes this file too. */
#ifndef TESTER_IDS_H
#define TESTER_IDS_H

/* Numbers the menu commands and dialog controls so that the resource script and the C++ code can
   agree on them. Commands are multiples of ten from 1010 to 12010; controls run from 101 to 156,
   with 124 and 144 left out. The request builders in the core compare some control ids as plain
   numbers, so renumbering one of those here means changing the builder too. */
#define IDR_MAINMENU            5
#define IDI_TESTER              6

/* menu commands */
#define IDM_SAVE                1010
#define IDM_EXIT                1020
#define IDM_COPY                2010
#define IDM_CLEAR               2020
/* Command numbers are unrelated to library function numbers: this command is 3010, while
   DoConnectPS issues function 1. */
#define IDM_CONNECTPS           3010
#define IDM_DISCONNECTPS        3020
#define IDM_QUERYSYSTEM         3030
#define IDM_QUERYSESSIONS       3040
#define IDM_QUERYSESSIONSTATUS  3050
#define IDM_SETPARMS            4010
#define IDM_RESETSYSTEM         4020
#define IDM_SETCURSOR           4030
#define IDM_COPYPS              5010
#define IDM_COPYPSTOSTRING      5020
#define IDM_COPYSTRINGTOFIELD   5030
#define IDM_COPYSTRINGTOPS      5040
#define IDM_COPYOIA             5050
#define IDM_SENDKEY             5060
#define IDM_FINDFIELDLEN        6010
#define IDM_FINDFIELDPOS        6020
#define IDM_SEARCHFIELD         6030
#define IDM_SEARCHPS            6040
#define IDM_QUERYCURSOR         6050
#define IDM_QUERYFIELDATTR      6060
#define IDM_SENDFILE            7010
#define IDM_RECEIVEFILE         7020
#define IDM_WAIT                8010
#define IDM_PAUSE               8020
#define IDM_RESERVE             8030
#define IDM_RELEASE             8040
#define IDM_STARTHOSTNOTIFY     9010
#define IDM_QUERYHOSTUPDATE     9020
#define IDM_STOPHOSTNOTIFY      9030
#define IDM_STARTCLOSEINTERCEPT 9040
#define IDM_QUERYCLOSEINTERCEPT 9050
#define IDM_STOPCLOSEINTERCEPT  9060
#define IDM_STARTKSINTERCEPT    9070
#define IDM_GETKEY              9080
#define IDM_POSTINTERCEPTSTATUS 9090
#define IDM_STOPKSINTERCEPT     9100
#define IDM_CONVERTRC           9110
#define IDM_CLOSEWINDOW         9120
#define IDM_CONNECTPM           10010
#define IDM_DISCONNECTPM        10020
#define IDM_QUERYPMWINDOW       10030
#define IDM_PMWINDOWSTATUS      10040
#define IDM_CHANGEPSNAME        10050
/* The highest command number. Windows delivers a menu id in the low 16 bits of WM_COMMAND, so new
   ones must stay within 65535. */
#define IDM_ABOUT               12010

/* dialog controls */
#define IDC_SESSIONLIST         101
#define IDC_SETPARMS            102
#define IDC_FINDPOS             103
#define IDC_FINDPARMS           104
#define IDC_KEYSTRING           105
#define IDC_SEARCHSTRING        106
#define IDC_SEARCHPOS           107
/* Search in ps_requests.cpp tests its typeId for 108 to choose SRCHALL; 109, like any other value,
   gives SRCHFROM. */
#define IDC_SEARCHALL           108
#define IDC_SEARCHFROM          109
/* Search tests its directionId for 110 to choose SRCHFRWD; 111, like any other value, gives
   SRCHBKWD. */
#define IDC_FORWARD             110
#define IDC_BACKWARD            111
#define IDC_TWAIT               112
#define IDC_LWAIT               113
#define IDC_NWAIT               114
#define IDC_HOSTFILE            115
#define IDC_PCFILE              116
#define IDC_XFEROPTIONS         117
#define IDC_QUIET               118
#define IDC_CURSORPOS           119
#define IDC_PAUSETIME           120
#define IDC_SHORTNAME           121
#define IDC_PSPOSITION          122
#define IDC_PSLENGTH            123
#define IDC_DATASTRING          125
#define IDC_ATTRPOS             126
#define IDC_PSSHORTNAME         127
#define IDC_OPTION1             128
#define IDC_OPTION2             129
#define IDC_OPTION3             130
#define IDC_PSNAME              131
#define IDC_ROW                 132
#define IDC_COLUMN              133
#define IDC_SETSTATUS           134
#define IDC_QUERYSTATUS         135
#define IDC_XPOS                136
#define IDC_YPOS                137
#define IDC_XSIZE               138
#define IDC_YSIZE               139
#define IDC_CHANGESIZE          140
/* WindowStatusFlags tests for 141 and 142 by number and takes anything else as Restore. */
#define IDC_MAXIMIZE            141
#define IDC_MINIMIZE            142
#define IDC_RESTORE             143
/* WindowStatusFlags turns 145 into flag 0x0008 and any other visibility id into 0x0010. */
#define IDC_VISIBLE             145
#define IDC_INVISIBLE           146
#define IDC_CHANGEVISIBILITY    147
#define IDC_CHANGESTATE         148
/* WindowStatusFlags turns 149 into flag 0x0080 and any other active id into 0x0100. */
#define IDC_ACTIVATE            149
#define IDC_DEACTIVATE          150
#define IDC_CHANGEACTIVE        151
#define IDC_CHANGEPOSITION      152
/* DoChangePSWindowName sends the new name only for request id 153; any other id, such as 154,
   takes its reset branch. */
#define IDC_CHANGENAME          153
#define IDC_RESETNAME           154
#define IDC_NEWNAME             155
#define IDC_ASYNC               156

#endif
