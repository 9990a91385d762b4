// Orders and drawing routines not drawn yet: each reads its order and
// skips it.  A routine leaves this file when its real form lands.
#include "gr_draw.h"
#include "gr_hooks.h"
#include "gr_order_routines.h"
#include "gr_orders.h"
#include "gr_session.h"

namespace gr {


}  // namespace gr
