// Set Session Parameters (9).
#include "hl_call.h"
#include "session_parms.h"

namespace hl {

// Copies the caller's parameters into a working set, lets ApplySessionParms change it from the
// caller's string, and stores the result back.
int HllSetSession(HllCall& call) {
    HLLContext* c = call.context;
    SessionParms parms{c->dwParmFlags, c->iWaitMode, c->iWriteAccess,
                       c->iTimeout,    c->cEOT,      c->cESC};
    bool refused = false;
    int accepted = ApplySessionParms(parms, call.data, call.length, &refused);
    c->dwParmFlags = parms.flags;
    c->iWaitMode = parms.waitMode;
    c->iWriteAccess = parms.writeAccess;
    c->iTimeout = parms.timeout;
    c->cEOT = parms.eot;
    c->cESC = parms.esc;
    // The accepted count is returned even when something was refused.
    call.length = static_cast<uint16_t>(accepted);
    return refused ? HLLRC_PARAMETER_ERROR : HLLRC_OK;
}

}  // namespace hl
