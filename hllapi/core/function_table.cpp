// Function number -> group and handler, for every function of the set.
#include "handlers.h"

namespace hl {

using G = CallGroup;

// Number 0 (HLL_OEM_FUNCTION) has no row, so a lookup of it gives null. The group decides which
// checks come before the handler, so a handler that reads call.block belongs in group C; the
// intercept handlers in group B look their session up themselves. The autoStart flag is true only
// for the three host notification functions, 23 to 25.
const FunctionEntry kFunctionTable[] = {
    {HLL_CONNECT_PS, G::A, false, HllConnectPS},
    {HLL_DISCONNECT_PS, G::A, false, HllDisconnectPS},
    {HLL_SEND_KEY, G::C, false, HllSendKey},
    {HLL_WAIT, G::C, false, HllWait},
    {HLL_COPY_PS, G::C, false, HllCopyPS},
    {HLL_SEARCH_PS, G::C, false, HllSearchPS},
    {HLL_QUERY_CURSOR, G::C, false, HllQueryCursor},
    {HLL_COPY_PS_TO_STRING, G::C, false, HllCopyPSToString},
    {HLL_SET_SESSION, G::A, false, HllSetSession},
    {HLL_QUERY_SESSIONS, G::A, false, HllQuerySessions},
    {HLL_RESERVE, G::C, false, HllReserve},
    {HLL_RELEASE, G::C, false, HllRelease},
    {HLL_COPY_OIA, G::C, false, HllCopyOIA},
    {HLL_QUERY_FIELD_ATTRIBUTE, G::C, false, HllQueryFieldAttribute},
    {HLL_COPY_STRING_TO_PS, G::C, false, HllCopyStringToPS},
    {HLL_PAUSE, G::B, false, HllPause},
    {HLL_QUERY_SYSTEM, G::A, false, HllQuerySystem},
    {HLL_RESET_SYSTEM, G::A, false, HllResetSystem},
    {HLL_QUERY_SESSION_STATUS, G::A, false, HllQuerySessionStatus},
    {HLL_START_HOST_NOTIFY, G::B, true, HllStartHostNotify},
    {HLL_QUERY_HOST_UPDATE, G::B, true, HllQueryHostUpdate},
    {HLL_STOP_HOST_NOTIFY, G::B, true, HllStopHostNotify},
    {HLL_SEARCH_FIELD, G::C, false, HllSearchField},
    {HLL_FIND_FIELD_POSITION, G::C, false, HllFindFieldPosition},
    {HLL_FIND_FIELD_LENGTH, G::C, false, HllFindFieldLength},
    {HLL_COPY_STRING_TO_FIELD, G::C, false, HllCopyStringToField},
    {HLL_COPY_FIELD_TO_STRING, G::C, false, HllCopyFieldToString},
    {HLL_SET_CURSOR, G::C, false, HllSetCursor},
    {HLL_START_CLOSE_INTERCEPT, G::B, false, HllStartCloseIntercept},
    {HLL_QUERY_CLOSE_INTERCEPT, G::B, false, HllQueryCloseIntercept},
    {HLL_STOP_CLOSE_INTERCEPT, G::B, false, HllStopCloseIntercept},
    {HLL_START_KEY_INTERCEPT, G::B, false, HllStartKeyIntercept},
    {HLL_GET_KEY, G::B, false, HllGetKey},
    {HLL_POST_INTERCEPT_STATUS, G::B, false, HllPostInterceptStatus},
    {HLL_STOP_INTERCEPT, G::B, false, HllStopIntercept},
    {HLL_SEND_FILE, G::B, false, HllSendFile},
    {HLL_RECEIVE_FILE, G::B, false, HllReceiveFile},
    {HLL_CONVERT_POSITION, G::B, false, HllConvertPosition},
    {HLL_CONNECT_PM_SERVICES, G::B, false, HllConnectPMServices},
    {HLL_DISCONNECT_PM_SERVICES, G::B, false, HllDisconnectPMServices},
    {HLL_QUERY_PM_WINDOW_COORDINATES, G::B, false, HllQueryPMWindowCoordinates},
    {HLL_PM_WINDOW_STATUS, G::B, false, HllPMWindowStatus},
    {HLL_CHANGE_PS_WINDOW_NAME, G::B, false, HllChangePSWindowName},
    {HLL_CLOSE_SESSION, G::A, false, HllCloseSession},
};

// Other files see the table through an extern declaration without a size, so sizeof works only
// here, after the rows. The count follows by itself when a row is added or removed.
const int kFunctionTableRows =
    static_cast<int>(sizeof kFunctionTable / sizeof kFunctionTable[0]);

// Scans the rows from the top, so their order does not matter, but a number given twice would
// reach only its first row. The pointer leads into the constant table: it stays valid and the
// caller must not free it.
const FunctionEntry* FindFunction(uint16_t number) {
    for (const FunctionEntry& row : kFunctionTable)
        if (row.number == number) return &row;
    // A gap in the numbers ends here too, for example 16 or 19.
    return nullptr;
}

}  // namespace hl
