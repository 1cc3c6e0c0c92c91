/*
 * Sets up, drives and tears down a group of sprites that all run the same list of turtle commands,
 * each at its own pace. Start measures the view, builds the loop table and adds the sprites.
 * Update then lets each living, unhalted sprite advance its running command, writes the changed
 * state to the sprite and starts the next command once that one is done. Program counter, pen,
 * heading and loop counts belong to the sprite, while commands, loop table, picture size and
 * background surface are shared. Start has to run before Update, because the sprites and the
 * shared state are set up there.
 */
#include "ZELBehaviourLogo.h"

#include <algorithm>

#include "GfxLib/TQGfxSurface.h"
#include "ZELHandover.h"
#include "ZELScreenCoordinate.h"
#include "ZELRecordReader.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELTruncate.h"
#include "platform/Platform.h"

const ZELBehaviourId ZELBehaviourLogo::kId(0x5AF1D325u, 0x451DE3B5u, 0x7165F0AFu, 0x2E5DC009u);

namespace {

const int32_t kEvents[] = {ZELBehaviour::kRunningSound,       ZELBehaviour::kStartSound,
                           ZELBehaviour::kStopSound,          ZELBehaviourLogo::kForwardSound,
                           ZELBehaviourLogo::kBackSound,      ZELBehaviourLogo::kMoveSound,
                           ZELBehaviourLogo::kJumpSound,      ZELBehaviourLogo::kTurnSound,
                           ZELBehaviourLogo::kPenDownSound,   ZELBehaviourLogo::kPenUpSound,
                           ZELBehaviourLogo::kHaltSound,      ZELBehaviourLogo::kWaitSound,
                           ZELBehaviourLogo::kEndSound};

// The rainbow's level of one channel at hue `a`.
int32_t Level(int32_t a) {
    // Hues come in from -120 to 480 when the base hue is 0 to 360, so one correction is enough to
    // bring b into 0 to 359. Hue 0, for example, gives -60 and then 300.
    int32_t b = a - 60;
    if (b < 0)
        b = a + 300;
    else if (b >= 360)
        b = a - 420;
    // The level stays full for 120 degrees, falls to 0 over the next 60, rests there, and rises
    // again over the last 60. At b = 150 it is -127 + 255 = 128, at b = 330 it is 127.
    if (b < 120) return 255;
    if (b < 180) return (120 - b) * 255 / 60 + 255;
    if (b > 300) return (b - 300) * 255 / 60;
    return 0;
}

}  // namespace

ZELBehaviourLogo::ZELBehaviourLogo(const ZELBehaviourId& id) : ZELBehaviour(id) {
    SetDefaults();
    GetSounds().CreateForEvents(kEvents, int32_t(std::size(kEvents)));
}

ZELBehaviourLogo::~ZELBehaviourLogo() { DeleteSprites(); }

void ZELBehaviourLogo::SetDefaults() {
    m_spriteCount = 1;
    m_commands.clear();
}

void ZELBehaviourLogo::SetCommands(std::vector<ZELLogoCommand> commands) {
    if (commands.size() > size_t(kMaxCommands)) commands.resize(size_t(kMaxCommands));
    // The loop table is built only in Start, so a new program has to be in place before that for
    // its loops to be found.
    m_commands = std::move(commands);
}

void ZELBehaviourLogo::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    m_spriteCount = ReadFieldOr<int32_t>(reader, 1);
    // A negative count reads as an empty program, a count above the limit stops after the first
    // 4096 commands.
    const int32_t count = std::clamp(ReadFieldOr<int32_t>(reader, 0), 0, kMaxCommands);
    m_commands.clear();
    for (int32_t i = 0; i < count; ++i) {
        ZELLogoCommand c;
        // Fields are told apart only by their order in the record, so these reads must keep their
        // sequence.
        c.opcode = ReadFieldOr<int32_t>(reader, ZELLogoCommand::kNothing);
        c.angle = ReadFieldOr<int32_t>(reader, 0);
        c.x = ReadFieldOr<int32_t>(reader, 0);
        c.y = ReadFieldOr<int32_t>(reader, 0);
        c.duration = ReadFieldOr<int32_t>(reader, 0);
        c.spare = ReadFieldOr<int32_t>(reader, 0);
        c.colour = ReadFieldOr<uint32_t>(reader, 0);
        m_commands.push_back(c);
    }
}

// Copies the settings and the program but no running state: the copy has no sprites until its own
// Start.
ZELBehaviour* ZELBehaviourLogo::Clone() const {
    auto* copy = new ZELBehaviourLogo(GetId());
    copy->m_spriteCount = m_spriteCount;
    copy->m_commands = m_commands;
    CopyCommonTo(*copy);
    return copy;
}

std::vector<ZELBehaviourLogo::Turtle> ZELBehaviourLogo::GetTurtles() const {
    std::vector<Turtle> turtles;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        const SpriteInfo& s = *node->value;
        turtles.push_back(Turtle{s.x, s.y, s.heading, s.scaleX, s.scaleY, s.penDown, s.halted, s.penColour,
                                 s.penWidth, s.programCounter});
    }
    return turtles;
}

uint32_t ZELBehaviourLogo::RainbowColour(int32_t k, int32_t spriteCount) {
    // White, and no division by zero below.
    if (spriteCount <= 0) return 0xFFFFFF;
    // k is at most the sprite count + 1, so k * 360 stays in range.
    const int32_t h = int32_t(int64_t(k) * 360 / spriteCount);
    // Green and blue read the same curve 120 degrees ahead and behind. Sprite 1 of 4 has hue 90,
    // which gives red 255, green 128 and blue 0.
    const auto red = uint32_t(Level(h)) & 0xFF;
    const auto green = uint32_t(Level(h + 120)) & 0xFF;
    const auto blue = uint32_t(Level(h - 120)) & 0xFF;
    return red | green << 8 | blue << 16;
}

void ZELBehaviourLogo::ReadScreenSize(ZELScreenSaverView* view) {
    int width = 0;
    int height = 0;
    view->GetPictureSize(&width, &height);
    m_width = width;
    m_height = height;
    m_widthF = float(width);
    m_heightF = float(height);
}

void ZELBehaviourLogo::Start(ZELScreenSaverView* view, int32_t startTime, int32_t /*endTime*/, int32_t now,
                             const ZELHandover* handover) {
    // Set even without a view, since Advance measures the first elapsed time from here.
    m_startTime = m_lastUpdate = startTime;
    if (view == nullptr) return;
    // Earlier pen lines vanish with each start.
    view->ResetBackgroundSurface();
    m_background = view->GetBackgroundSurface();
    if (GetSpriteSet() == nullptr || GetSpriteSet()->GetActorCount() == 0) return;
    // Scale, distributions, picture size and loop table must all be ready before AddSprite, which
    // draws an actor, picks a random place, copies the loop counts and already starts the first
    // command.
    UpdateScale(view);
    InitDistributions();
    ReadScreenSize(view);
    m_loops.Build(m_commands);
    // A count of zero or less simply adds no sprites.
    const int32_t count = std::min(m_spriteCount, kMaxSprites);
    for (int32_t k = 0; k < count; ++k) {
        POINT at{0, 0};
        const bool given = HandoverPosition(handover, k, at);
        AddSprite(view, now, given ? &at : nullptr);
    }
    PlaySound(view, kStartSound);
    PlaySound(view, kRunningSound);
}

bool ZELBehaviourLogo::AddSprite(ZELScreenSaverView* view, int32_t now, const POINT* at) {
    const int32_t number = m_sprites.GetCount() + 1;
    ZELActorDistribution* distribution = GetDistribution(0);
    ZELActor* actor = distribution ? distribution->GetNext() : nullptr;
    ZELSprite* sprite = actor ? view->CreateSprite(actor) : nullptr;
    if (sprite == nullptr) return false;
    auto* s = new SpriteInfo(sprite);
    sprite->SetScale(GetScale(), false);
    // Read back so that a later scaling by a factor starts from the scale the sprite really has.
    sprite->GetScale(s->scaleX, s->scaleY);
    if (at != nullptr) {
        s->x = float(at->x);
        s->y = float(at->y);
    } else {
        // Taking off 20 and adding 10 keeps the random place about 10 pixels away from the edges.
        s->x = float(platform::crt::rand() % ZELScreenDivisor(m_width - 20) + 10);
        s->y = float(platform::crt::rand() % ZELScreenDivisor(m_height - 20) + 10);
    }
    s->lastX = ZELScreenCoordinate(s->x);
    s->lastY = ZELScreenCoordinate(s->y);
    // Placed with its geometry, so that the sprite takes the angle next.
    sprite->SetPosition(s->lastX, s->lastY, true);
    const int32_t degrees = platform::crt::rand() % 360;
    sprite->SetAngle(degrees, true);
    // Degrees times pi over 180, so 90 becomes about 1.5708.
    s->heading = float(degrees) * 3.1415927f * 0.0055555557f;
    s->loopCounts = m_loops.InitialCounts();
    s->programCounter = 0;
    StartCommand(*s, now, number);
    sprite->StartAnimation(now, true);
    // Added at the tail, so Stop hands positions over in the order in which Start gives them out
    // again.
    m_sprites.AddTail(s);
    return true;
}

void ZELBehaviourLogo::DeleteSprites() {
    while (!m_sprites.IsEmpty()) delete m_sprites.RemoveHead();
}

void ZELBehaviourLogo::Update(ZELScreenSaverView* /*view*/, int32_t now) {
    // Numbers the living sprites in list order. When an earlier sprite goes, later ones move down
    // by one, and a rainbow pen they start afterwards changes with it.
    int32_t index = 0;
    for (auto* node = m_sprites.GetFirst(); node;) {
        // Taken first, because the node may be removed below.
        auto* next = node->next;
        SpriteInfo* s = node->value;
        if (!IsAlive(s->sprite, now)) {
            m_sprites.RemoveNode(node);
            delete s;
        } else if (!Run(*s, now, index++)) {
            m_sprites.RemoveNode(node);
            delete s;
            PlaySound(kEndSound);
        }
        node = next;
    }
    // Moved on only after the loop, as every sprite measures its elapsed time from the previous
    // update.
    m_lastUpdate = now;
}

bool ZELBehaviourLogo::Run(SpriteInfo& s, int32_t now, int32_t number) {
    // A halted sprite stays on screen, but neither its program nor its animation frame goes on.
    if (s.halted) return true;
    s.sprite->SetFrameForTime(now, true);
    const bool going = Advance(s, now);
    // Has to come before StartCommand, which clears the flags read here; otherwise the last step
    // of a move, turn or scaling would never reach the sprite.
    ShowChanges(s);
    if (going) return true;
    return StartCommand(s, now, number);
}

void ZELBehaviourLogo::ShowChanges(SpriteInfo& s) const {
    if (s.turning) s.sprite->SetAngle(ZELTruncate(s.heading * 180.0f * 0.31830987f), true);
    if (s.moving) {
        s.lastX = ZELScreenCoordinate(s.x);
        s.lastY = ZELScreenCoordinate(s.y);
        s.sprite->SetPosition(s.lastX, s.lastY, true);
    }
    if (s.scaling) s.sprite->SetScale(s.scaleX, s.scaleY, true);
}

ZELHandover* ZELBehaviourLogo::Stop(ZELScreenSaverView* view, int32_t /*stopTime*/, int32_t /*now*/,
                                    bool keepPositions) {
    ZELHandover* handover = keepPositions ? new ZELHandover : nullptr;
    // Positions are collected while the sprites still exist. Without a handover the loop ends at
    // once and the caller gets null.
    for (auto* node = m_sprites.GetFirst(); node && handover; node = node->next)
        handover->Add(node->value->sprite->GetPosition());
    DeleteSprites();
    PlaySound(view, kStopSound);
    StopSound(view, kRunningSound);
    return handover;
}

void ZELBehaviourLogo::ViewResized(ZELScreenSaverView* view) {
    if (view == nullptr) return;
    const float oldScale = GetScale();
    UpdateScale(view);
    // Carries positions over to the new scale: going from 0.5 to 1.0 moves x from 100 to 200.
    const float r = GetScale() / oldScale;
    for (auto* node = m_sprites.GetFirst(); node; node = node->next) {
        SpriteInfo& s = *node->value;
        s.sprite->SetScale(GetScale(), false);
        s.x *= r;
        s.y *= r;
        // Targets move along with the positions, so a running move still ends at the matching
        // place and time.
        s.targetX *= r;
        s.targetY *= r;
        s.lastX = ZELScreenCoordinate(s.x);
        s.lastY = ZELScreenCoordinate(s.y);
        s.sprite->SetPosition(s.lastX, s.lastY, true);
    }
    ReadScreenSize(view);
}
