/*
 * Creates, updates and removes the sprites of a swarm: leaders that wander and followers that
 * chase them. Start makes the leaders first, because each follower takes its leader from that list
 * as it is made. Update then runs through the leaders and the followers, moving living sprites
 * through Move and deleting dead ones. Followers hold bare pointers to leaders, so a leader must
 * be cleared from them before it is deleted. Stop empties both lists and can return the positions
 * in the order in which a new start asks for them.
 */
#include "ZELBehaviourSwarm.h"

#include <algorithm>

#include "ZELHandover.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELScreenCoordinate.h"
#include "ZELSpriteSet.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

const ZELBehaviourId ZELBehaviourSwarm::kId(0x1A21E2E7u, 0x11D31387u, 0x80009A85u, 0x3C2A47C8u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound, ZELBehaviour::kStartSound, ZELBehaviour::kStopSound};

int32_t Clamped(int32_t count) { return std::clamp(count, 0, ZELBehaviourSwarm::kMaxSprites); }

}  // namespace

ZELBehaviourSwarm::ZELBehaviourSwarm(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourSwarm::~ZELBehaviourSwarm() { DeleteSprites(); }

void ZELBehaviourSwarm::SetDefaults() { m_settings = Settings{}; }

// The reads name no field, so their order alone matches values to settings, and moving one would
// shift the others. A missing leader count, for instance, gives 2, while a new behaviour starts
// with 1.
void ZELBehaviourSwarm::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    Settings& s = m_settings;
    // A missing field takes the value older records meant by its absence,
    // not the one a new behaviour starts with.
    s.reservedFlag1 = ReadFlagOr(reader, false);
    s.reservedFlag2 = ReadFlagOr(reader, false);
    s.reservedFlag3 = ReadFlagOr(reader, true);
    s.leaderCount = ReadFieldOr<int32_t>(reader, 2);
    s.leaderSpeed = ReadFieldOr<double>(reader, 25.0);
    s.leaderTurnLimit = ReadFieldOr<double>(reader, 20.0);
    s.margin = ReadFieldOr<int32_t>(reader, 30);
    s.reservedFlag4 = ReadFlagOr(reader, false);
    s.followerCount = ReadFieldOr<int32_t>(reader, 30);
    s.followerSpeed = ReadFieldOr<double>(reader, 20.0);
    s.followerTurnLimit = ReadFieldOr<double>(reader, 10.0);
}

ZELBehaviour* ZELBehaviourSwarm::Clone() const {
    auto* copy = new ZELBehaviourSwarm(GetId());
    CopyCommonTo(*copy);
    copy->m_settings = m_settings;
    return copy;
}

std::vector<ZELBehaviourSwarm::Member> ZELBehaviourSwarm::Members(const Group& group) {
    std::vector<Member> members;
    for (auto* node = group.GetFirst(); node; node = node->next) {
        const SpriteInfo& s = *node->value;
        // Followers never receive a serial, so theirs stays -1 even after they turn into leaders.
        members.push_back(Member{s.x, s.y, s.heading, s.turnRate, s.isLeader, s.serial,
                                 s.leader ? s.leader->serial : -1});
    }
    return members;
}

std::vector<ZELBehaviourSwarm::Member> ZELBehaviourSwarm::GetLeaders() const { return Members(m_leaders); }
std::vector<ZELBehaviourSwarm::Member> ZELBehaviourSwarm::GetFollowers() const { return Members(m_followers); }

void ZELBehaviourSwarm::ReadScreenSize(ZELScreenSaverView* view) {
    int width = 0;
    int height = 0;
    view->GetPictureSize(&width, &height);
    m_screenWidth = width;
    m_screenHeight = height;
}

void ZELBehaviourSwarm::Start(ZELScreenSaverView* view, int32_t startTime, int32_t /*endTime*/, int32_t /*now*/,
                              const ZELHandover* handover) {
    m_startTime = m_lastUpdate = startTime;
    // Only the rotation restarts here; m_nextSerial runs on, so serials are not reused by a later
    // start.
    m_nextLeader = 0;
    if (view == nullptr || GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    UpdateScale(view);
    InitDistributions();
    // Must come before the followers: NextLeader returns null while the leader list is empty.
    CreateGroup(view, startTime, handover, true);
    CreateGroup(view, startTime, handover, false);
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

void ZELBehaviourSwarm::CreateGroup(ZELScreenSaverView* view, int32_t time, const ZELHandover* handover,
                                    bool leaders) {
    const int32_t count = Clamped(leaders ? m_settings.leaderCount : m_settings.followerCount);
    // Followers read their handed-over positions after those of the leaders: with 2 leaders
    // configured, follower 0 asks for position 2.
    const int32_t first = leaders ? 0 : Clamped(m_settings.leaderCount);
    for (int32_t i = 0; i < count; ++i) {
        POINT at{0, 0};
        const bool given = HandoverPosition(handover, first + i, at);
        if (!AddSprite(view, time, leaders, given ? &at : nullptr)) break;
    }
}

bool ZELBehaviourSwarm::AddSprite(ZELScreenSaverView* view, int32_t time, bool isLeader, const POINT* at) {
    // Leaders draw from the first distribution and followers from the last, so with a single one
    // both share it.
    ZELActorDistribution* distribution = GetDistribution(isLeader ? 0 : GetDistributionCount() - 1);
    ZELActor* actor = distribution ? distribution->GetNext() : nullptr;
    if (actor == nullptr) return false;
    ReadScreenSize(view);
    const int32_t heading0 = platform::crt::rand() % 360;
    // A draft without a sprite holds the values until CreateSprite has succeeded, so a failure
    // leaves no half-made record in a list.
    SpriteInfo info(nullptr);
    // Degrees to radians: 90 becomes about 1.5708, heading right. SetAngle below is given the
    // degrees themselves.
    info.heading = heading0 * 3.1415927 * 0.005555555555555556;
    info.isLeader = isLeader;
    if (isLeader) {
        info.serial = m_nextSerial++;
        if (at == nullptr) PlaceLeader(info);
    } else {
        info.leader = NextLeader();
        if (at == nullptr) {
            info.x = platform::crt::rand() % ZELScreenDivisor(m_screenWidth);
            info.y = platform::crt::rand() % ZELScreenDivisor(m_screenHeight);
        }
    }
    if (at != nullptr) {
        info.x = at->x;
        info.y = at->y;
    }
    ZELSprite* sprite = view->CreateSprite(actor);
    if (sprite == nullptr) return false;
    auto* s = new SpriteInfo(sprite);
    s->leader = info.leader;
    s->x = info.x;
    s->y = info.y;
    s->heading = info.heading;
    s->isLeader = isLeader;
    s->serial = info.serial;
    sprite->SetScale(GetScale(), true);
    sprite->SetPosition(ZELScreenCoordinate(s->x), ZELScreenCoordinate(s->y), true);
    sprite->SetAngle(heading0, true);
    sprite->StartAnimation(time, true);
    (isLeader ? m_leaders : m_followers).AddTail(s);
    return true;
}

void ZELBehaviourSwarm::PlaceLeader(SpriteInfo& s) const {
    // One percent of half the width is 0.005 of it: margin 20 on 1000 pixels gives 100, the same
    // band LeaderTurn uses at the left edge.
    const double g = m_settings.margin * double(m_screenWidth) * 0.005;
    const double h = m_settings.margin * double(m_screenHeight) * 0.005;
    s.x = g + platform::crt::rand() % ZELScreenDivisor(m_screenWidth - ZELTruncate(g));
    s.y = h + platform::crt::rand() % ZELScreenDivisor(m_screenHeight - ZELTruncate(h));
}

ZELBehaviourSwarm::SpriteInfo* ZELBehaviourSwarm::NextLeader() {
    const int32_t leaders = m_leaders.GetCount();
    if (leaders == 0) return nullptr;
    // Fewer leaders than the record asked for may exist: the index wraps
    // at the list's end too.
    m_nextLeader = (m_nextLeader + 1) % std::max(Clamped(m_settings.leaderCount), 1);
    // Advancing before use gives followers of 3 leaders the indices 1, 2, 0 after a fresh start.
    // With 5 configured but 3 present, the counter's 3 and 4 fall back to 0 and 1.
    int32_t index = m_nextLeader % leaders;
    auto* node = m_leaders.GetFirst();
    while (index-- > 0) node = node->next;
    return node->value;
}

void ZELBehaviourSwarm::Update(ZELScreenSaverView* /*view*/, int32_t now) {
    if (GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    // Leaders move first, so followers steer by this update's places.
    UpdateGroup(m_leaders, now);
    UpdateGroup(m_followers, now);
    // Set last, because Move takes the elapsed time from the previous value.
    m_lastUpdate = now;
}

void ZELBehaviourSwarm::UpdateGroup(Group& group, int32_t now) {
    for (auto* node = group.GetFirst(); node;) {
        auto* next = node->next;
        SpriteInfo* s = node->value;
        if (IsAlive(s->sprite, now)) {
            Move(*s, now);
        } else {
            group.RemoveNode(node);
            // The leader is already out of the list here, so a follower that looks for a new one
            // cannot pick it again.
            Forget(s);
            delete s;
            PlaySound(kDiedSound);
        }
        node = next;
    }
}

void ZELBehaviourSwarm::Forget(const SpriteInfo* leader) {
    for (auto* node = m_followers.GetFirst(); node; node = node->next)
        if (node->value->leader == leader) node->value->leader = nullptr;
}

// Followers go first, so none is ever left pointing at a deleted leader.
void ZELBehaviourSwarm::DeleteSprites() {
    while (!m_followers.IsEmpty()) delete m_followers.RemoveHead();
    while (!m_leaders.IsEmpty()) delete m_leaders.RemoveHead();
}

ZELHandover* ZELBehaviourSwarm::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                     bool keepPositions) {
    ZELHandover* handover = keepPositions ? new ZELHandover : nullptr;
    // Positions must be collected before DeleteSprites, leaders first to match the indices
    // CreateGroup uses.
    for (const Group* group : {&m_leaders, &m_followers})
        for (auto* node = group->GetFirst(); node && handover; node = node->next)
            handover->Add(node->value->sprite->GetPosition());
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourSwarm::ViewResized(ZELScreenSaverView* view) {
    if (view == nullptr) return;
    // Kept before ReadScreenSize overwrites them. A size still at 0 gives a factor of 1 below
    // instead of a division by zero.
    const int32_t oldWidth = m_screenWidth;
    const int32_t oldHeight = m_screenHeight;
    ReadScreenSize(view);
    const double fx = oldWidth > 0 ? double(m_screenWidth) / oldWidth : 1.0;
    const double fy = oldHeight > 0 ? double(m_screenHeight) / oldHeight : 1.0;
    UpdateScale(view);
    for (const Group* group : {&m_leaders, &m_followers})
        for (auto* node = group->GetFirst(); node; node = node->next) {
            ZELSprite* sprite = node->value->sprite;
            const POINT p = sprite->GetPosition();
            sprite->SetScale(GetScale(), true);
            sprite->SetPosition(ZELScreenCoordinate(p.x * fx + 0.5), ZELScreenCoordinate(p.y * fy + 0.5), true);
        }
}
