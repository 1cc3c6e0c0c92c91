// The product's behaviour kinds, registered in the order of their table:
// lookups by identifier or by name take the first match, so the order is
// part of what a document means.
#include "ZELBehaviourBanner.h"
#include "ZELBehaviourBlank.h"
#include "ZELBehaviourBounce.h"
#include "ZELBehaviourFactory.h"
#include "ZELBehaviourLogo.h"
#include "ZELBehaviourOscilloscope.h"
#include "ZELBehaviourScroll.h"
#include "ZELBehaviourStarField.h"
#include "ZELBehaviourSwarm.h"

namespace {

template <class Kind>
ZELBehaviour* Make(const ZELBehaviourId& id) {
    return new Kind(id);
}

}  // namespace

void ZELRegisterBehaviourKinds() {
    static ZELBehaviourFactory bounce(ZELBehaviourBounce::kId, 110, Make<ZELBehaviourBounce>);
    static ZELBehaviourFactory blank(ZELBehaviourBlank::kId, 195, Make<ZELBehaviourBlank>);
    static ZELBehaviourFactory scroll(ZELBehaviourScroll::kId, 193, Make<ZELBehaviourScroll>);
    static ZELBehaviourFactory banner(ZELBehaviourBanner::kId, 149, Make<ZELBehaviourBanner>);
    static ZELBehaviourFactory starField(ZELBehaviourStarField::kId, 111, Make<ZELBehaviourStarField>);
    static ZELBehaviourFactory swarm(ZELBehaviourSwarm::kId, 196, Make<ZELBehaviourSwarm>);
    static ZELBehaviourFactory logo(ZELBehaviourLogo::kId, 226, Make<ZELBehaviourLogo>);
    static ZELBehaviourFactory oscilloscope(ZELBehaviourOscilloscope::kId, 194, Make<ZELBehaviourOscilloscope>);
    for (ZELBehaviourFactory* factory :
         {&bounce, &blank, &scroll, &banner, &starField, &swarm, &logo, &oscilloscope})
        ZELBehaviourFactory::Register(factory);
}
