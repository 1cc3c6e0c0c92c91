// Chooses which actor of a sprite set a behaviour uses for each pick:
// random, in sequence with repeats, a graded sequence or graded random with
// quotas, optionally with one featured actor given a fixed number of
// appearances. The choice runs in cycles of cycleLength picks.
#pragma once

#include <cstdint>
#include <vector>

class TQFolderFile;
class ZELActor;
class ZELSpriteSet;

class ZELActorDistribution {
public:
    enum Mode : int32_t { kRandom = 0, kSequence = 1, kGradedSequence = 2, kGradedRandom = 3 };

    // The stored fields, with the values a missing field takes.
    struct Record {
        int32_t cycleLength = 0;
        int32_t mode = kRandom;
        int32_t repeatCount = 2;
        int32_t weightRatio = 1;
        bool reverse = false;
        bool featured = false;
        int32_t featuredIndex = 0;
        int32_t featuredCount = 1;
    };

    ZELActorDistribution() = default;
    explicit ZELActorDistribution(const Record& record) : m_record(record) {}
    virtual ~ZELActorDistribution() = default;
    // A copy has the record and fresh run-time fields, bound to no set.
    ZELActorDistribution(const ZELActorDistribution& other) : m_record(other.m_record) {}
    ZELActorDistribution& operator=(const ZELActorDistribution&) = delete;

    // Reads the record from the next sub-folder without a key.
    void Load(TQFolderFile& reader);
    // Binds the set and computes the first position.
    void Init(ZELSpriteSet* spriteSet);
    // The actor at the current position, then the position of the next
    // pick. Null before Init or when the set has no actor there.
    ZELActor* GetNext();
    void Advance();

    const Record& GetRecord() const { return m_record; }
    // The index the next GetNext returns.
    int32_t GetPosition() const { return m_position; }
    bool IsExhausted() const { return m_exhausted; }

private:
    void InitRandom();
    void InitSequence();
    // False when the cycle leaves no picks to the ramp: the featured actor
    // takes them all.
    bool InitGradedSequence();
    void InitGradedRandom();
    void AdvanceRandom(int32_t remaining);
    void AdvanceSequence(int32_t remaining);
    void AdvanceGradedSequence(int32_t remaining);
    void AdvanceGradedRandom();
    // A random index other than the current one.
    void PickAnother();
    int32_t WeightSum() const;
    // The weight ratio and sum of the graded modes.
    void ChooseWeights();
    // The featured index the random mode compares with: the stored one, or
    // the default 0 when it names no actor.
    int32_t FeaturedIndex() const;
    int32_t Wrapped(int32_t index) const;
    void TakeFirstQuota();

    Record m_record;
    ZELSpriteSet* m_spriteSet = nullptr;  // not owned
    int32_t m_position = 0;
    int32_t m_actorCount = 0;  // N
    int32_t m_rampCount = 0;   // n
    int32_t m_rampTotal = 0;   // t
    int32_t m_pickCounter = 0;
    int32_t m_repeatReload = 0;
    int32_t m_weightSum = 0;  // S
    int32_t m_repeatLeft = 0;
    int32_t m_sequenceIndex = 0;
    int32_t m_featuredLeft = 0;
    std::vector<int32_t> m_quotas;
    bool m_exhausted = false;
    // The featured option as it applies to the bound set: off when the
    // featured index names no actor of it.
    bool m_featured = false;
    // The ramp's weight ratio; 1 where the stored one makes the weight sum 0.
    int32_t m_weightRatio = 1;
};
