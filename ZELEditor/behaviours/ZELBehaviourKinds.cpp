// The product's behaviour kinds, registered in the order of their table:
// lookups by identifier or by name take the first match, so the order is
// part of what a document means.
#include "ZELBehaviourFactory.h"

void ZELRegisterBehaviourKinds() {
    // Bounce, blank, scroll, banner, star field, swarm, logo and
    // oscilloscope register here, in that order, as each kind is built.
}
