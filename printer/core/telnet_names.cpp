// Names of telnet commands, telnet options and TN3270E DEVICE-TYPE REJECT
// reasons, for trace lines.
#include "telnet.h"

namespace lx {

namespace {

// Commands 236 to 255.
const char* const TelnetCommandNames[20] = {
    "EOF", "SUSP", "ABORT", "EOR", "SE", "NOP", "DMARK", "BRK", "IP", "AO",
    "AYT", "EC", "EL", "GA", "SB", "WILL", "WONT", "DO", "DONT", "IAC"};

// Options 0 to 40.
const char* const TelnetOptionNames[41] = {
    "BINARY", "ECHO", "RCP", "SUPPRESS GO AHEAD", "NAME", "STATUS",
    "TIMING MARK", "RCTE", "NAOL", "NAOP", "NAOCRD", "NAOHTS", "NAOHTD",
    "NAOFFD", "NAOVTS", "NAOVTD", "NAOLFD", "EXTEND ASCII", "LOGOUT",
    "BYTE MACRO", "DATA ENTRY TERMINAL", "SUPDUP", "SUPDUP OUTPUT",
    "SEND LOCATION", "TERMINAL TYPE", "END OF RECORD", "TACACS UID",
    "OUTPUT MARKING", "TTYLOC", "3270 REGIME", "X.3 PAD", "NAWS", "TSPEED",
    "LFLOW", "LINEMODE", "XDISPLOC", "OLD-ENVIRON", "AUTHENTICATION",
    "ENCRYPT", "NEW-ENVIRON", "TN3270E"};

// DEVICE-TYPE REJECT reason codes 0 to 7.
const char* const RejectReasonNames[8] = {
    "Connect Partner Invalid", "Device In Use", "Invalid Associate",
    "Invalid Device Name", "Invalid Device Type", "Device Name Incompatible",
    "Unknown Error", "Unsupported Request"};

}  // namespace

// The table starts at 236, so kEor (0xEF, 239) reads entry 3, "EOR". Codes outside the table get a
// placeholder, so a trace line can print whatever byte followed an IAC.
const char* TelnetCommandName(int command) {
    if (command < 236 || command > 255) return "CMD????";
    return TelnetCommandNames[command - 236];
}

// HandleSubnegotiation passes -1 for an empty subnegotiation, so the lower bound matters as much
// as the upper one. Option bytes above 40 also get the placeholder.
const char* TelnetOptionName(int option) {
    if (option < 0 || option > 40) return "OPT????";
    return TelnetOptionNames[option];
}

// DeviceTypeRejected passes 0xFF when the host sent no reason code, which ends up in the fallback
// text here. The strings are static and must not be freed.
const char* RejectReasonName(int reason) {
    if (reason < 0 || reason > 7) return "Unknown Reason Code";
    return RejectReasonNames[reason];
}

}  // namespace lx
