// The product's behaviour kinds, registered in the order of their table:
// lookups by identifier or by name take the first match, so the order is
// part of what a document means.
#include "ZELBehaviourFactory.h"
#include "ZELBehaviourOscilloscope.h"
#include "ZELBehaviourScroll.h"
#include "ZELBehaviourStarField.h"

namespace {

template <class Kind>
ZELBehaviour* Make(const ZELBehaviourId& id) {
    return new Kind(id);
}

}  // namespace

void ZELRegisterBehaviourKinds() {
    // Bounce, blank, banner, swarm and logo take their places in the
    // table's order as each kind is built.
    static ZELBehaviourFactory scroll(ZELBehaviourScroll::kId, 193, Make<ZELBehaviourScroll>);
    static ZELBehaviourFactory starField(ZELBehaviourStarField::kId, 111, Make<ZELBehaviourStarField>);
    static ZELBehaviourFactory oscilloscope(ZELBehaviourOscilloscope::kId, 194, Make<ZELBehaviourOscilloscope>);
    ZELBehaviourFactory::Register(&scroll);
    ZELBehaviourFactory::Register(&starField);
    ZELBehaviourFactory::Register(&oscilloscope);
}
