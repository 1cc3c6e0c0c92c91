// The product's behaviour kinds, registered in the order of their table:
// lookups by identifier or by name take the first match, so the order is
// part of what a document means.
#include "ZELBehaviourBanner.h"
#include "ZELBehaviourBlank.h"
#include "ZELBehaviourBounce.h"
#include "ZELBehaviourFactory.h"
#include "ZELBehaviourLogo.h"
#include "ZELBehaviourSwarm.h"

namespace {

template <class Kind>
ZELBehaviour* Make(const ZELBehaviourId& id) {
    return new Kind(id);
}

}  // namespace

void ZELRegisterBehaviourKinds() {
    // Scroll, star field, swarm, logo and oscilloscope take their places
    // in the table's order as each kind is built.
    static ZELBehaviourFactory bounce(ZELBehaviourBounce::kId, 110, Make<ZELBehaviourBounce>);
    static ZELBehaviourFactory blank(ZELBehaviourBlank::kId, 195, Make<ZELBehaviourBlank>);
    static ZELBehaviourFactory banner(ZELBehaviourBanner::kId, 149, Make<ZELBehaviourBanner>);
    static ZELBehaviourFactory swarm(ZELBehaviourSwarm::kId, 196, Make<ZELBehaviourSwarm>);
    static ZELBehaviourFactory logo(ZELBehaviourLogo::kId, 226, Make<ZELBehaviourLogo>);
    for (ZELBehaviourFactory* factory : {&bounce, &blank, &banner, &swarm, &logo})
        ZELBehaviourFactory::Register(factory);
}
