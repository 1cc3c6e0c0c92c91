// The actor distribution's picks, with the C runtime's generator seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "PlayFixtures.h"
#include "ZELActorDistribution.h"

namespace {

using Record = ZELActorDistribution::Record;

// A set of `count` actors without frames: the picks only need them apart.
class Actors {
public:
    // The set belongs to no document; the picks work on the set alone.
    explicit Actors(int count) : set(nullptr, "") {
        for (int i = 0; i < count; ++i) set.AddActor(new ZELActor);
    }
    // Compares by address, as the actors are otherwise alike. A null pointer or an actor of
    // another set gives -1, which tests can tell from every real index.
    int IndexOf(ZELActor* actor) const {
        for (int i = 0; i < set.GetActorCount(); ++i)
            if (set.GetActor(i) == actor) return i;
        return -1;
    }
    ZELSpriteSet set;
};

// Plays `count` picks and returns them as indices. Seeding comes before Init because Init already
// works out the first pick, and reseeding on each call keeps one case's draws from shifting the
// next. The set is declared before the distribution that points to it, so it is destroyed after
// it.
std::vector<int> Picks(const Record& record, int actors, int count, unsigned seed = 1) {
    platform::crt::srand(seed);
    Actors set(actors);
    ZELActorDistribution distribution(record);
    distribution.Init(&set.set);
    std::vector<int> picks;
    for (int i = 0; i < count; ++i) picks.push_back(set.IndexOf(distribution.GetNext()));
    return picks;
}

// Fields other than these two keep the record's defaults; tests then change just the one they are
// about.
Record Mode(int32_t mode, int32_t cycleLength) {
    Record r;
    r.mode = mode;
    r.cycleLength = cycleLength;
    return r;
}

// Actors that were not picked get no entry, so comparing whole maps also catches a stray index
// such as -1.
std::map<int, int> Count(const std::vector<int>& picks) {
    std::map<int, int> counts;
    for (int p : picks) ++counts[p];
    return counts;
}

}  // namespace

TEST(Distribution, TheDefaultRecordAvoidsActorZeroFirstAndStartsOverEverySecondPick) {
    // The list fits odd picks, the first of each cycle, drawn as 1 + r % 2 and even ones as r % 3.
    // With seed 1 the draws begin 41, 18467, 6334, 26500: 1 + 1 = 2, then 2, then 1 + 0 = 1, then
    // 1. Actor 0 first appears at the eighth pick, an even one.
    EXPECT_EQ(Picks(Record{}, 3, 10), (std::vector<int>{2, 2, 1, 1, 2, 1, 1, 0, 1, 2}));
}

TEST(Distribution, SequencesRepeatEachActorAndWrap) {
    struct Case {
        int32_t repeatCount;
        std::vector<int> picks;
    } cases[] = {{2, {0, 0, 1, 1, 2, 2, 3, 3, 0, 0}}, {1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}}};
    for (const Case& c : cases) {
        // A cycle of 100 is far longer than the ten picks, so the return to actor 0 comes from
        // running out of actors, not from the cycle starting over.
        Record r = Mode(ZELActorDistribution::kSequence, 100);
        r.repeatCount = c.repeatCount;
        EXPECT_EQ(Picks(r, 4, 10), c.picks) << "repeat " << c.repeatCount;
    }
}

TEST(Distribution, GradedRandomSharesTheCycleByQuotasThenPicksAtRandom) {
    Record flat = Mode(ZELActorDistribution::kGradedRandom, 10);
    // Three picks more than the cycle are taken but only the first ten are counted, since the
    // quotas of 5 and 5 bind only those.
    std::vector<int> picks = Picks(flat, 2, 13);
    EXPECT_EQ(Count({picks.begin(), picks.begin() + 10}), (std::map<int, int>{{0, 5}, {1, 5}}));

    // Weights 1, 2, 3 over a cycle of 12: quotas 2, 4 and 6.
    Record ramp = Mode(ZELActorDistribution::kGradedRandom, 12);
    // The last actor weighs three times the first and the middle one lies halfway; 12 / (1 + 2 +
    // 3) gives 2 picks for each unit of weight.
    ramp.weightRatio = 3;
    picks = Picks(ramp, 3, 12);
    EXPECT_EQ(Count(picks), (std::map<int, int>{{0, 2}, {1, 4}, {2, 6}}));
}

TEST(Distribution, TheGradedRandomCycleEndsWithTwoFreePicksBeforeStartingOver) {
    platform::crt::srand(7);
    Actors set(2);
    ZELActorDistribution distribution(Mode(ZELActorDistribution::kGradedRandom, 10));
    distribution.Init(&set.set);
    // Each GetNext returns a pick and works out the next one.
    for (int pick = 1; pick <= 9; ++pick) distribution.GetNext();
    EXPECT_FALSE(distribution.IsExhausted());
    distribution.GetNext();  // the 11th pick finds every quota used
    EXPECT_TRUE(distribution.IsExhausted());
    distribution.GetNext();  // the 12th is free too
    EXPECT_TRUE(distribution.IsExhausted());
    distribution.GetNext();  // the 12th Advance initialises the next cycle
    EXPECT_FALSE(distribution.IsExhausted());
}

TEST(Distribution, GradedSequenceRestsOnTheLastActorUntilTheCycleEnds) {
    // 40 picks do not divide evenly among three actors. Those left over must stay on actor 2;
    // going back to 0 within the cycle would break the sorted order.
    std::vector<int> picks = Picks(Mode(ZELActorDistribution::kGradedSequence, 40), 3, 40);
    EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    EXPECT_EQ(picks.front(), 0);
    EXPECT_EQ(picks.back(), 2);
}

// Records that would divide by zero or pick outside the set still pick
// actors of the set.
TEST(Distribution, FaultyRecordsStillPickActorsOfTheSet) {
    struct Case {
        const char* what;
        Record record;
        int actors;
    };
    Record farFeatured = Mode(ZELActorDistribution::kGradedRandom, 12);
    farFeatured.featured = true;
    farFeatured.featuredIndex = 7;
    Record negativeFeatured = Mode(ZELActorDistribution::kRandom, 5);
    negativeFeatured.featured = true;
    negativeFeatured.featuredIndex = -3;
    // Weights run evenly from 1 to the ratio, so -1 gives 1 and -1 over two actors, or 1, 0 and -1
    // over three. Both sum to zero, the divisor when the cycle is shared out.
    Record flatSum2 = Mode(ZELActorDistribution::kGradedSequence, 12);
    flatSum2.weightRatio = -1;
    Record flatSum3 = Mode(ZELActorDistribution::kGradedRandom, 12);
    flatSum3.weightRatio = -1;
    // Used with a set of one actor, where featuring it leaves no others to divide the rest of the
    // cycle among.
    Record lonelyFeatured = Mode(ZELActorDistribution::kGradedSequence, 12);
    lonelyFeatured.featured = true;
    Record lonelyFeaturedRandom = lonelyFeatured;
    lonelyFeaturedRandom.mode = ZELActorDistribution::kGradedRandom;
    // Both values are the largest int32_t, so multiplying or adding them does not fit in 32 bits.
    Record huge = Mode(ZELActorDistribution::kGradedRandom, 0x7FFFFFFF);
    huge.weightRatio = 0x7FFFFFFF;
    const Case cases[] = {{"featured index past the end", farFeatured, 3},
                          {"negative featured index", negativeFeatured, 3},
                          {"weight ratio -1 over two actors", flatSum2, 2},
                          {"weight ratio -1 over three actors", flatSum3, 3},
                          {"one featured actor, graded sequence", lonelyFeatured, 1},
                          {"one featured actor, graded random", lonelyFeaturedRandom, 1},
                          {"huge cycle and ratio", huge, 4}};
    for (const Case& c : cases) {
        // Thirty picks outlast the cycles of 5 and 12, so starting over is covered too. A null
        // actor shows up as -1 and fails the lower bound.
        for (int pick : Picks(c.record, c.actors, 30)) {
            EXPECT_GE(pick, 0) << c.what;
            EXPECT_LT(pick, c.actors) << c.what;
        }
    }
}

TEST(Distribution, WithoutASetOrActorsThereIsNoActor) {
    // Init is not called here, so there is no set to pick from, unlike the bound but empty set
    // below.
    ZELActorDistribution unbound;
    EXPECT_EQ(unbound.GetNext(), nullptr);
    Actors none(0);
    ZELActorDistribution empty;
    empty.Init(&none.set);
    EXPECT_EQ(empty.GetNext(), nullptr);
    // Asking for an actor in vain leaves the position at the start.
    EXPECT_EQ(empty.GetPosition(), 0);
}
