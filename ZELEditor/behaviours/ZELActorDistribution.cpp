/*
 * Decides, pick by pick, which actor index of a bound sprite set comes next. Init resets the
 * run-time state and computes the first position by mode; GetNext returns the actor at that
 * position and has Advance work out the following one, so m_position is one pick ahead. Advance
 * counts picks and calls Init again once the counter has passed cycleLength. A featured actor is
 * kept out of the weighted ramp, and m_featuredLeft or its own quota tracks its appearances.
 */
#include "ZELActorDistribution.h"

#include "ZELInt32.h"
#include "ZELRecordReader.h"
#include "ZELSpriteSet.h"
#include "platform/Platform.h"

using zel32::Add;
using zel32::Div;
using zel32::Mul;
using zel32::Sub;

namespace {
int Random() { return platform::crt::rand(); }
}  // namespace

// Replaces only the record: the run-time fields keep their old values until Init is called. The
// reads follow the order of the stored fields, so they must not be rearranged.
void ZELActorDistribution::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    const Record defaults;
    m_record.featured = ReadFlagOr(reader, defaults.featured);
    m_record.featuredIndex = ReadFieldOr<int32_t>(reader, defaults.featuredIndex);
    m_record.featuredCount = ReadFieldOr<int32_t>(reader, defaults.featuredCount);
    m_record.mode = ReadFieldOr<int32_t>(reader, defaults.mode);
    m_record.weightRatio = ReadFieldOr<int32_t>(reader, defaults.weightRatio);
    m_record.cycleLength = ReadFieldOr<int32_t>(reader, defaults.cycleLength);
    m_record.repeatCount = ReadFieldOr<int32_t>(reader, defaults.repeatCount);
    m_record.reverse = ReadFlagOr(reader, defaults.reverse);
}

// Sends an index past either end to the opposite end. This is no modulo, so it suits steps of one
// only.
int32_t ZELActorDistribution::Wrapped(int32_t index) const {
    if (index >= m_actorCount) return 0;
    if (index < 0) return m_actorCount - 1;
    return index;
}

int32_t ZELActorDistribution::FeaturedIndex() const {
    const int32_t index = m_record.featuredIndex;
    return index >= 0 && index < m_actorCount ? index : 0;
}

void ZELActorDistribution::PickAnother() {
    const int32_t n = m_actorCount;
    if (n == 1) return;  // the only actor stays
    // Adds 1 to n - 1, so the current actor cannot come up again. With n = 4, position 2 and a
    // draw of 2, the sum 5 wraps to 1.
    m_position = m_position + Random() % (n - 1) + 1;
    if (m_position >= n) m_position -= n;
}

// ((n - 1)(n - 2) / 2 * (w - 1)) / (n - 1) + n + w - 1, the sum of the
// ramp's weights 1 .. w over n actors.
int32_t ZELActorDistribution::WeightSum() const {
    // Needs n other than 1, because n - 1 is a divisor. Five actors with ratio 5 give 6 * 4 / 4 +
    // 5 + 4 = 15, which is 1 + 2 + 3 + 4 + 5.
    const int32_t n = m_rampCount;
    const int32_t pairs = Div(Mul(n - 1, n - 2), 2);
    return Add(Add(Div(Mul(pairs, Sub(m_weightRatio, 1)), n - 1), n), Sub(m_weightRatio, 1));
}

void ZELActorDistribution::Init(ZELSpriteSet* spriteSet) {
    const Record& r = m_record;
    m_spriteSet = spriteSet;
    // Everything from the last cycle is dropped here, since Advance restarts through Init too. The
    // actor count is also read afresh, so a change in the set's size takes effect then.
    m_position = m_actorCount = m_rampCount = m_rampTotal = m_pickCounter = 0;
    m_repeatReload = m_weightSum = m_repeatLeft = m_sequenceIndex = m_featuredLeft = 0;
    m_quotas.clear();
    m_exhausted = false;
    m_featured = false;
    if (spriteSet == nullptr) return;
    m_actorCount = spriteSet->GetActorCount();
    m_rampCount = m_actorCount;
    m_rampTotal = r.cycleLength;
    // With an empty set the position stays 0 and Advance returns at once.
    if (m_actorCount < 1) return;
    // A featured index naming no actor would pick outside the set, or
    // write outside the quotas: such a record has no featured actor.
    m_featured = r.featured && r.featuredIndex >= 0 && r.featuredIndex < m_actorCount;
    // A weight ratio that makes the weight sum 0 would be divided by; the
    // ramp is then flat.
    m_weightRatio = r.weightRatio;
    switch (r.mode) {
    case kRandom: InitRandom(); break;
    case kSequence: InitSequence(); break;
    case kGradedSequence: InitGradedSequence(); break;
    case kGradedRandom: InitGradedRandom(); break;
    // An unknown mode leaves the position at 0, and Advance does not move it, so every pick is
    // actor 0.
    default: return;
    }
}

void ZELActorDistribution::InitRandom() {
    const int32_t featuredIndex = FeaturedIndex();
    if (m_featured) m_featuredLeft = m_record.featuredCount;
    // When the featured appearances fill the whole cycle, it opens with the featured actor instead
    // of a draw.
    if (m_record.cycleLength > m_featuredLeft)
        m_position = Random() % m_actorCount;
    else
        m_position = featuredIndex;
    // Compared with the featured index even when nothing is featured: the
    // first pick then avoids actor 0.
    if (m_position == featuredIndex && m_actorCount > 1) {
        // The opening pick counts as one of the featured appearances; if none are left, another
        // actor takes its place.
        if (m_featuredLeft != 0)
            m_featuredLeft = Sub(m_featuredLeft, 1);
        else
            PickAnother();
    }
}

void ZELActorDistribution::InitSequence() {
    const Record& r = m_record;
    // Counts the picks still to come for the current actor after this one, hence one less than
    // repeatCount.
    m_repeatReload = m_repeatLeft = Sub(r.repeatCount, 1);
    if (!m_featured) return;
    m_featuredLeft = r.featuredCount;
    // From half the cycle upwards the featured actor opens it, and that pick comes off both
    // counts: cycle 10, featured 5 and repeat 3 start with m_featuredLeft 4 and m_repeatLeft 1.
    if (r.featuredCount >= r.cycleLength / 2) {
        m_position = r.featuredIndex;
        m_featuredLeft = Sub(r.featuredCount, 1);
        if (Sub(r.repeatCount, 1) != 0) m_repeatLeft = Sub(r.repeatCount, 2);
    } else if (r.featuredIndex == 0) {
        m_featuredLeft = Sub(r.featuredCount, 1);
    }
}

void ZELActorDistribution::ChooseWeights() {
    if (m_rampCount == 1) return;  // one weight: no sum to divide by
    // Two actors with ratio -1 sum to 0 + 2 - 2 = 0; ratio 1 gives every actor weight 1 and the
    // sum 2.
    if (WeightSum() == 0) m_weightRatio = 1;
    m_weightSum = WeightSum();
    // Only an empty ramp (one actor, and it featured) still sums to 0.
    if (m_weightSum == 0) m_weightSum = 1;
}

bool ZELActorDistribution::InitGradedSequence() {
    const Record& r = m_record;
    if (m_featured) {
        m_rampCount = m_actorCount - 1;
        m_rampTotal = Sub(r.cycleLength, r.featuredCount);
        // A featured actor in last place gets its turn at the end of the cycle, where each pick is
        // counted off. Elsewhere, stepping onto it is already the first appearance.
        m_featuredLeft = r.featuredIndex == m_actorCount - 1 ? r.featuredCount : Sub(r.featuredCount, 1);
        if (m_rampTotal <= 0) {
            m_position = r.featuredIndex;
            m_featuredLeft = Add(m_featuredLeft, 1);
            return false;
        }
        if (r.featuredIndex == 0 && r.featuredCount == 0) m_position = 1;
    }
    const int32_t n = m_rampCount;
    const int32_t t = m_rampTotal;
    // A single ramp actor takes the whole total; the weight formulas below would divide by n - 1 =
    // 0.
    if (n == 1) {
        m_repeatLeft = Sub(t, 1);
        return true;
    }
    ChooseWeights();
    if (r.reverse) {
        // The factor n - 1 cancels out, so top is the weight ratio itself: a reversed ramp begins
        // with its heaviest weight.
        const int32_t top = Add(Div(Mul(n - 1, Sub(m_weightRatio, 1)), n - 1), 1);
        m_repeatLeft = Sub(Div(Mul(top, t), m_weightSum), 2);
    } else {
        // Actor 0 has weight 1: a total of 30 over a sum of 15 gives it two picks, the current one
        // and one more.
        m_repeatLeft = Sub(Div(t, m_weightSum), 1);
    }
    return true;
}

void ZELActorDistribution::InitGradedRandom() {
    const Record& r = m_record;
    const int32_t count = m_actorCount;
    m_quotas.assign(size_t(count), 0);
    if (m_featured) {
        m_rampCount -= 1;
        m_rampTotal = Sub(m_rampTotal, r.featuredCount);
        // The featured actor has a fixed quota outside the ramp, so its count was taken off the
        // ramp total first.
        m_quotas[size_t(r.featuredIndex)] = r.featuredCount;
    }
    const int32_t n = m_rampCount;
    const int32_t t = m_rampTotal;
    if (n == 1) {
        for (int32_t i = 0; i < count; ++i)
            if (!(m_featured && i == r.featuredIndex)) m_quotas[size_t(i)] = t;
    } else {
        ChooseWeights();
        int32_t skip = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (m_featured && i == r.featuredIndex) {
                // Actors behind the featured one move down a place, which keeps the ramp free of a
                // gap.
                skip = 1;
                continue;
            }
            // The reversed ramp runs from N - i, as the records expect it.
            const int32_t j = (r.reverse ? count - i : i) - skip;
            const int32_t weight = Add(Div(Mul(j, Sub(m_weightRatio, 1)), n - 1), 1);
            // Five actors, ratio 5 and total 30 get quotas 2, 4, 6, 8 and 10. Division can round
            // down, so quotas may run out before the cycle does.
            m_quotas[size_t(i)] = Div(Mul(weight, t), m_weightSum);
        }
    }
    m_position = Random() % count;
    // GetNext returns this position before any Advance, so its quota has to be charged here.
    TakeFirstQuota();
}

void ZELActorDistribution::TakeFirstQuota() {
    int32_t& first = m_quotas[size_t(m_position)];
    if (first != 0) {
        first = Sub(first, 1);
        return;
    }
    // Looks at each other actor once, going upwards; if every quota is 0, nothing is charged.
    for (int32_t tries = 0; tries < m_actorCount - 1; ++tries) {
        m_position = Wrapped(m_position + 1);
        if (m_quotas[size_t(m_position)] != 0) break;
    }
    int32_t& quota = m_quotas[size_t(m_position)];
    if (quota != 0) quota = Sub(quota, 1);
}

ZELActor* ZELActorDistribution::GetNext() {
    if (m_spriteSet == nullptr) return nullptr;  // "Calling get next without initialising"
    // Fetched before Advance, which moves m_position or may start a new cycle.
    ZELActor* actor = m_spriteSet->GetActor(m_position);
    Advance();
    return actor;
}

void ZELActorDistribution::Advance() {
    if (m_actorCount <= 0) return;
    // Tested before counting, so with cycleLength 10 the steps below see remaining fall from 9 to
    // -1 before Init runs again.
    if (m_pickCounter > m_record.cycleLength) {
        Init(m_spriteSet);
        return;
    }
    m_pickCounter += 1;
    const int32_t remaining = m_record.cycleLength - m_pickCounter;
    switch (m_record.mode) {
    case kRandom: AdvanceRandom(remaining); break;
    case kSequence: AdvanceSequence(remaining); break;
    case kGradedSequence: AdvanceGradedSequence(remaining); break;
    case kGradedRandom: AdvanceGradedRandom(); break;
    default: break;
    }
}

void ZELActorDistribution::AdvanceRandom(int32_t remaining) {
    const int32_t featuredIndex = m_record.featuredIndex;
    if (!m_featured) {
        m_position = Random() % m_actorCount;
    } else if (remaining <= m_featuredLeft) {
        m_position = featuredIndex;
        m_featuredLeft = Sub(m_featuredLeft, 1);
    } else if (m_featuredLeft >= 0) {
        // remaining > featuredLeft >= 0 here.
        const int32_t threshold = Div(Mul(m_featuredLeft, 100), remaining);
        // The chance grows as the cycle shortens: 2 appearances over 8 remaining picks give 25
        // percent. With none left the threshold is 0 and this branch is not taken.
        if (Random() % 100 < threshold) {
            m_position = featuredIndex;
            m_featuredLeft = Sub(m_featuredLeft, 1);
        } else {
            m_position = Random() % m_actorCount;
            // A plain draw must not land on the featured actor, or it would appear without being
            // counted.
            if (m_position == featuredIndex) PickAnother();
        }
    } else {
        m_position = Random() % m_actorCount;
        if (m_position == featuredIndex) PickAnother();
        if (m_position == featuredIndex) m_featuredLeft = Sub(m_featuredLeft, 1);
    }
}

void ZELActorDistribution::AdvanceSequence(int32_t remaining) {
    const int32_t featuredIndex = m_record.featuredIndex;
    // m_featuredLeft is not lowered here; remaining shrinks with each pick, so the featured actor
    // holds the position until the cycle ends.
    if (m_featured && remaining <= m_featuredLeft) {
        m_position = featuredIndex;
        return;
    }
    auto stepOn = [this] { m_sequenceIndex = m_sequenceIndex == m_actorCount - 1 ? 0 : m_sequenceIndex + 1; };
    if (m_repeatLeft != 0) {
        m_repeatLeft = Sub(m_repeatLeft, 1);
    } else {
        m_repeatLeft = m_repeatReload;
        stepOn();
    }
    // The walk has reached the featured actor's own place: it uses up an appearance there, or is
    // passed over when none are left.
    if (m_featured && m_sequenceIndex == featuredIndex) {
        if (m_featuredLeft != 0)
            m_featuredLeft = Sub(m_featuredLeft, 1);
        else
            stepOn();
    }
    // The walk has its own index because m_position can sit on the featured actor while the
    // sequence stands elsewhere.
    m_position = m_sequenceIndex;
}

void ZELActorDistribution::AdvanceGradedSequence(int32_t remaining) {
    const Record& r = m_record;
    const int32_t count = m_actorCount;
    if (m_featured) {
        // Reserves the end of the cycle for featured appearances not yet used.
        if (m_featuredLeft != 0 && remaining <= r.featuredCount) {
            m_position = r.featuredIndex;
            m_featuredLeft = Sub(m_featuredLeft, 1);
            return;
        }
        if (m_position == r.featuredIndex) {
            if (m_featuredLeft > 0) {
                m_featuredLeft -= 1;
                return;
            }
            // The repeat count set on arrival was worked out for a ramp actor, so it is cleared to
            // let the step below happen at once.
            m_repeatLeft = 0;
        }
    }
    if (m_repeatLeft > 0) {
        m_repeatLeft -= 1;
    } else {
        // The last ordinary actor waits for the featured actor's turn at the end.
        if (m_featured && r.featuredIndex == count - 1 && m_position == count - 2 && remaining >= r.featuredCount)
            return;
        int32_t k = m_position + 1;
        m_position = k;
        if (m_featured) {
            if (k == r.featuredIndex && r.featuredCount == 0) m_position = k + 1;
            // From the featured place on, the ramp place is one less than the actor index.
            if (m_position >= r.featuredIndex) k -= 1;
        }
        if (r.reverse) {
            // Mirrors the place so that weights fall along the sequence; the featured actor
            // shortens the ramp by one more.
            k = count - k;
            if (m_featured) k -= 1;
        }
        const int32_t n = m_rampCount;
        if (n == 1) {
            m_repeatLeft = m_rampTotal;
        } else {
            const int32_t weight = Add(Div(Mul(Sub(m_weightRatio, 1), k - 1), n - 1), 1);
            // Picks to follow the one at the new position. With five actors, ratio 5, total 30 and
            // sum 15, stepping onto actor 2 gives weight 2 and a count of 4.
            m_repeatLeft = Div(Mul(weight, m_rampTotal), m_weightSum);
        }
    }
    // The sequence does not wrap: it rests on the last actor.
    if (m_position >= count) m_position = count - 1;
}

void ZELActorDistribution::AdvanceGradedRandom() {
    const int32_t featuredIndex = m_record.featuredIndex;
    m_position = Random() % m_actorCount;
    if (m_exhausted) {
        // Plain random picks until the cycle ends.
        if (m_featured && m_position == featuredIndex) m_position = Wrapped(m_position + 1);
        return;
    }
    int32_t& quota = m_quotas[size_t(m_position)];
    if (quota != 0) {
        quota = Sub(quota, 1);
        return;
    }
    // The drawn actor has no quota left. Searching in a random direction lets neighbours on both
    // sides inherit its draws.
    const int32_t direction = (Random() & 1) != 0 ? 1 : -1;
    int32_t k = m_position;
    // At most one full round, ending back at the drawn actor if no quota is found.
    for (int32_t steps = 0; steps < m_actorCount; ++steps) {
        k = Wrapped(k + direction);
        if (m_quotas[size_t(k)] != 0) break;
    }
    if (m_quotas[size_t(k)] != 0) {
        m_quotas[size_t(k)] = Sub(m_quotas[size_t(k)], 1);
        m_position = k;
        return;
    }
    // Stays set until Init, so later picks skip the search. The actor drawn above stands, unless
    // it is the featured one.
    m_exhausted = true;
    if (m_featured && m_position == featuredIndex) m_position = Wrapped(m_position + 1);
}
