// Handlers not built yet: each answers 301 (function without a handler).
// A handler's stub leaves this file when its real routine is written.
#include "handlers.h"

namespace hl {

[[maybe_unused]] static int NotBuilt(HllCall&) { return HLLRC_UNKNOWN_FUNCTION; }

}  // namespace hl
