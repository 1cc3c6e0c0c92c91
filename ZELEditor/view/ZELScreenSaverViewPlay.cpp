// Playing the scene: the show clock, the sets started, updated and stopped
// by the timeline's mode, the sprites' drawing order and the frame step.
#include <algorithm>

#include "GfxLib/TQDXFlipSurface.h"
#include "GfxLib/TQDXSurfaceRestoreFailedException.h"
#include "GfxLib/TQGfxSession.h"
#include "GfxLib/TQGfxSurface.h"
#include "ZELBackground.h"
#include "ZELBehaviour.h"
#include "ZELHandover.h"
#include "ZELInt32.h"
#include "ZELScreenSaver.h"
#include "ZELScreenSaverView.h"
#include "ZELSprite.h"
#include "ZELSpriteSet.h"
#include "ZELTimeline.h"
#include "ZELViewSetInfo.h"
#include "platform/Platform.h"

namespace {

// The show clock moves at most this far in one frame; a longer stall is
// taken out of the show.
constexpr int32_t kMaxFrameAdvanceMs = 200;
// A set never has more live sprites than this.
constexpr int32_t kMaxSpritesPerSet = 10000;

// Sets the frame's clock for the life of the frame.
class FrameClock {
public:
    // Reads the clock once and makes Now() return that value until the frame ends, so the steps of
    // one frame agree on the time.
    FrameClock(bool& inFrame, DWORD& now) : m_inFrame(inFrame) {
        now = timeGetTime();
        m_inFrame = true;
    }
    // Runs on early returns and exceptions too, so Now() goes back to reading the live clock.
    ~FrameClock() { m_inFrame = false; }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

private:
    bool& m_inFrame;
};

// The slot index and pass of a show time in the sequence modes.
struct Slot {
    int32_t slot;
    int32_t pass;
    int32_t index;
};

// Splits a show time into intervals passed, passes over the sets and the place within the pass:
// 5500 at an interval of 1000 with 3 sets gives slot 5, pass 1, index 2. Both divisors must be
// above zero; the callers take the interval from PlayedInterval and return early when there are no
// sets.
Slot SlotAt(int32_t time, int32_t interval, int32_t count) {
    // A show time before the start counts as the start.
    const int32_t slot = std::max(time, 0) / interval;
    return Slot{slot, slot / count, slot % count};
}

}  // namespace

DWORD ZELScreenSaverView::Now() const { return m_inFrame ? m_frameNow : timeGetTime(); }

ZELSpriteSet* ZELScreenSaverView::Set(int32_t index) const {
    return m_document ? m_document->GetSpriteSet(index) : nullptr;
}

int32_t ZELScreenSaverView::SetCount() const { return m_document ? m_document->GetSpriteSetCount() : 0; }

// ------------------------------------------------------------------ sets

void ZELScreenSaverView::NewSetInfos() {
    DeleteSetInfos();
    for (int32_t i = 0; i < SetCount(); ++i) m_setInfos.push_back(std::make_unique<SetInfo>());
}

void ZELScreenSaverView::DeleteSetInfos() { m_setInfos.clear(); }

void ZELScreenSaverView::StartSet(int32_t index, int32_t startTime, int32_t endTime, int32_t now,
                                  const ZELHandover* handover) {
    ZELSpriteSet* set = Set(index);
    if (set == nullptr) return;
    // CreateSprite and DestroySprite act on m_currentSet, so it must name this set while the set's
    // own code runs. Putting the outer value back lets such calls nest.
    const int32_t outer = m_currentSet;
    m_currentSet = index;
    set->Start(this, startTime, endTime, now, handover);
    m_currentSet = outer;
}

// The returned handover belongs to the caller, who deletes it or keeps it in m_handover. It is
// null for a set that does not exist.
ZELHandover* ZELScreenSaverView::StopSet(int32_t index, int32_t stopTime, int32_t now, bool keepPositions) {
    ZELSpriteSet* set = Set(index);
    if (set == nullptr) return nullptr;
    const int32_t outer = m_currentSet;
    m_currentSet = index;
    ZELHandover* handover = set->Stop(this, stopTime, now, keepPositions);
    m_currentSet = outer;
    return handover;
}

void ZELScreenSaverView::UpdateSet(int32_t index, int32_t now) {
    ZELSpriteSet* set = Set(index);
    if (set == nullptr) return;
    const int32_t outer = m_currentSet;
    m_currentSet = index;
    set->Update(this, now);
    m_currentSet = outer;
}

// The coming set decides this, not the one being stopped: its behaviour must both support a
// handover and be set to take positions over.
bool ZELScreenSaverView::TakesHandover(int32_t setIndex) const {
    ZELSpriteSet* set = Set(setIndex);
    ZELBehaviour* behaviour = set ? set->GetBehaviour() : nullptr;
    return behaviour != nullptr && behaviour->SupportsHandover() && behaviour->GetTakeOverPositions();
}

ZELSprite* ZELScreenSaverView::CreateSprite(ZELActor* actor) {
    // Without a valid current set, without a root, or with the set already full, no sprite is
    // made, so callers must expect null.
    if (m_currentSet < 0 || size_t(m_currentSet) >= m_setInfos.size() || m_root == nullptr) return nullptr;
    SetInfo& info = *m_setInfos[size_t(m_currentSet)];
    if (info.sprites.GetCount() >= kMaxSpritesPerSet) return nullptr;
    auto* sprite = new ZELSprite(this, actor, m_session);
    // Set 0 gets group 0, set 1 group -1 and so on, so sprites of later sets come before those of
    // earlier ones in the ascending order SortSprites makes.
    sprite->SetSortGroup(-m_currentSet);
    info.sprites.AddHead(sprite);
    sprite->Initialise(m_root);
    return sprite;
}

void ZELScreenSaverView::DestroySprite(ZELSprite* sprite) {
    if (sprite == nullptr || m_currentSet < 0 || size_t(m_currentSet) >= m_setInfos.size()) return;
    // Only a sprite of the set is the set's to delete.
    if (m_setInfos[size_t(m_currentSet)]->sprites.Remove(sprite)) delete sprite;
}

std::vector<ZELSprite*> ZELScreenSaverView::GetSprites(int32_t setIndex) const {
    // The copied list stays the same while sprites come and go, but a pointer in it dangles once
    // DestroySprite has deleted its sprite.
    std::vector<ZELSprite*> sprites;
    if (setIndex < 0 || size_t(setIndex) >= m_setInfos.size()) return sprites;
    for (auto* node = m_setInfos[size_t(setIndex)]->sprites.GetFirst(); node; node = node->next)
        sprites.push_back(node->value);
    return sprites;
}

int32_t ZELScreenSaverView::GetSpriteCount() const {
    int32_t count = 0;
    for (const auto& info : m_setInfos) count += info->sprites.GetCount();
    return count;
}

// ---------------------------------------------------------------- sounds

void ZELScreenSaverView::PlaySound(ZELBehaviourSoundsDataItem* entry) {
    if (entry) m_soundPlayer.Play(entry);
}

void ZELScreenSaverView::StopSound(ZELBehaviourSoundsDataItem* entry) {
    if (entry) m_soundPlayer.Stop(entry);
}

// (Traced as "Playing background sound." where tracing is on.)
void ZELScreenSaverView::PlayBackgroundSound() {
    if (ZELBackground* background = m_document ? m_document->GetBackground() : nullptr)
        m_soundPlayer.Play(&background->backgroundSound);
}

// ------------------------------------------------------------ play state

void ZELScreenSaverView::Start() {
    if (m_root == nullptr) return;
    m_paused = false;
    m_pausedTotal = 0;
    m_root->Update(true);
    WAVEFORMATEX format{};
    m_document->GetSoundFormat(&format);
    m_soundPlayer.SetOutputFormat(format);
    PlayBackgroundSound();
    m_playMode = m_document->GetTimeline() ? m_document->GetTimeline()->GetMode() : ZELTimeline::AllTogether;
    // The clock starts after the sound has been set up, so that time is not part of the show.
    // m_playing is set after the sets have started; until then GetShowTime gives 0.
    m_startTime = Now();
    StartSets();
    m_playing = true;
}

void ZELScreenSaverView::StartSets() {
    // Solo overrides the timeline's mode: one set runs from 0 with the end time -1, which is also
    // what an event list passes when no further event follows.
    if (m_solo) {
        NewSetInfos();
        StartSet(m_soloSet, 0, -1, 0, nullptr);
        return;
    }
    switch (m_playMode) {
    case ZELTimeline::Sequence: StartSequence(); break;
    case ZELTimeline::AllTogether:
        NewSetInfos();
        for (int32_t i = 0; i < SetCount(); ++i) StartSet(i, 0, -1, 0, nullptr);
        break;
    case ZELTimeline::Events: StartEvents(m_startTime); break;
    case ZELTimeline::Shuffled: StartShuffled(); break;
    default: NewSetInfos(); break;  // a mode no timeline has: nothing plays
    }
}

namespace {
// An interval of 0 or less would divide by zero or count backwards.
int32_t PlayedInterval(const ZELTimeline* timeline) {
    const int32_t interval = timeline ? timeline->GetInterval() : 1;
    return interval > 0 ? interval : 1;
}
}  // namespace

void ZELScreenSaverView::StartSequence() {
    NewSetInfos();
    m_sequencePass = 0;
    m_sequencePosition = 0;
    // The first slot runs from 0 to one interval, the same bounds StepSequence works out for slot
    // 0.
    StartSet(0, 0, PlayedInterval(m_document->GetTimeline()), 0, nullptr);
}

void ZELScreenSaverView::StartShuffled() {
    NewSetInfos();
    m_sequencePass = 0;
    // Nothing has played yet, so no set is kept from coming first.
    DrawShuffleOrder(-1);
    m_shufflePosition = 0;
    if (!m_shuffleOrder.empty()) StartSet(m_shuffleOrder[0], 0, PlayedInterval(m_document->GetTimeline()), 0, nullptr);
}

void ZELScreenSaverView::StartEvents(DWORD now) {
    NewSetInfos();
    ZELTimeline* timeline = m_document->GetTimeline();
    for (int32_t j = 0; j < int32_t(m_setInfos.size()) && timeline; ++j) {
        SetInfo& info = *m_setInfos[size_t(j)];
        info.eventCursor = timeline->GetFirstEvent(j);
        info.hasEvents = info.eventCursor != nullptr;
        if (!info.hasEvents) continue;
        // GetEvent moves the position it is given. Reading through a copy leaves the cursor on the
        // first event, which StepEventList has yet to carry out.
        ZELTimeline::EventPosition peek = info.eventCursor;
        int32_t time = 0;
        timeline->GetEvent(j, peek, time);
        info.nextEventTime = m_startTime + DWORD(time);
    }
    // Events already due at the start are carried out now instead of waiting for the next frame.
    StepEvents(now);
}

// Fills the order with each set once by drawing numbers and dropping those already placed. The -1
// entries mark free places and can't match a draw. A valid `excluded` set is kept out of the first
// place only: with 3 sets and 2 excluded, the order begins with 0 or 1, and 2 follows later.
void ZELScreenSaverView::DrawShuffleOrder(int32_t excluded) {
    const int32_t n = SetCount();
    m_shuffleOrder.assign(size_t(n), -1);
    for (int32_t i = 0; i < n;) {
        int32_t c = platform::crt::rand() % n;
        // With a single set the inner loop would never find another number, hence the test for n >
        // 1.
        if (i == 0 && n > 1 && excluded >= 0)
            while (c == excluded) c = platform::crt::rand() % n;
        if (std::find(m_shuffleOrder.begin(), m_shuffleOrder.end(), c) != m_shuffleOrder.end()) continue;
        m_shuffleOrder[size_t(i++)] = c;
    }
}

bool ZELScreenSaverView::Stop() {
    // Must be read before m_playing is cleared, because GetShowTime gives 0 for a show that is not
    // playing.
    const int32_t showTime = int32_t(GetShowTime());
    m_playing = false;
    m_paused = false;
    if (m_solo) {
        // Nothing follows this stop, so no positions are kept and whatever comes back is deleted.
        delete StopSet(m_soloSet, -1, showTime, false);
        DeleteSetInfos();
    } else {
        StopSets(showTime);
    }
    m_soundPlayer.StopAll();
    return true;
}

void ZELScreenSaverView::StopSets(int32_t showTime) {
    switch (m_playMode) {
    case ZELTimeline::Sequence:
        delete StopSet(m_sequencePosition, -1, showTime, false);
        DeleteSetInfos();
        break;
    case ZELTimeline::AllTogether:
        for (int32_t i = 0; i < SetCount(); ++i) delete StopSet(i, -1, showTime, false);
        DeleteSetInfos();
        break;
    case ZELTimeline::Events:
        // Here several sets or none may be running, and only the active ones are stopped. The
        // infos stay until NewSetInfos replaces them at the next start.
        for (int32_t j = 0; j < int32_t(m_setInfos.size()); ++j) {
            if (!m_setInfos[size_t(j)]->active) continue;
            delete StopSet(j, -1, showTime, false);
            m_setInfos[size_t(j)]->active = false;
        }
        break;
    case ZELTimeline::Shuffled:
        if (size_t(m_shufflePosition) < m_shuffleOrder.size())
            delete StopSet(m_shuffleOrder[size_t(m_shufflePosition)], -1, showTime, false);
        DeleteSetInfos();
        m_shuffleOrder.clear();
        break;
    default: DeleteSetInfos(); break;
    }
}

void ZELScreenSaverView::Pause() {
    if (!m_playing || m_paused) return;
    if (!m_muted) m_soundPlayer.StopAll();
    // From here GetShowTime measures up to this moment, so the show time stands still.
    m_pauseTime = Now();
    m_paused = true;
}

void ZELScreenSaverView::Resume() {
    if (!m_playing || !m_paused) {
        Start();
        return;
    }
    if (!m_muted) ResumeSounds();
    m_paused = false;
    // The length of the pause is taken out of the show: paused at 5000 and resumed at 8000, the
    // total grows by 3000 and the show goes on where it stood.
    m_pausedTotal += Now() - m_pauseTime;
}

void ZELScreenSaverView::ResumeSounds() {
    PlayBackgroundSound();
    for (int32_t i = 0; i < SetCount(); ++i)
        if (ZELBehaviour* behaviour = Set(i)->GetBehaviour()) behaviour->PlaySound(this, ZELBehaviour::kRunningSound);
}

void ZELScreenSaverView::SetMute(bool mute) {
    // Compared before m_muted is overwritten; muting a muted show or unmuting an audible one must
    // not start the sounds again.
    const bool unmuting = m_muted && !mute;
    m_muted = mute;
    m_soundPlayer.SetMuted(mute);
    if (unmuting && m_playing) ResumeSounds();
}

void ZELScreenSaverView::SetSolo(bool solo) {
    if (!m_playing) {
        m_solo = solo;
        return;
    }
    // Stop and Start both clear m_paused, so it is remembered here to pause the restarted show
    // again.
    const bool wasPaused = m_paused;
    // Stop chooses the sets to end by m_solo, so it has to run while the old value still stands;
    // Start then needs the new one.
    Stop();
    m_solo = solo;
    Start();
    if (wasPaused) Pause();
}

void ZELScreenSaverView::SetSoloSet(int32_t index) {
    if (!m_playing || !m_solo) {
        m_soloSet = index;
        return;
    }
    const bool wasPaused = m_paused;
    // Stop ends the set m_soloSet names, so the index changes only afterwards.
    Stop();
    m_soloSet = index;
    Start();
    if (wasPaused) Pause();
}

DWORD ZELScreenSaverView::GetShowTime() const {
    if (!m_playing) return 0;
    const DWORD now = m_paused ? m_pauseTime : Now();
    // A clock at 10000, a start at 2000 and pauses of 3000 give 5000. The unsigned subtraction
    // stays right when the millisecond clock wraps past its 32 bits.
    return now - m_pausedTotal - m_startTime;
}

int32_t ZELScreenSaverView::GetDuration() const {
    const ZELTimeline* timeline = m_document ? m_document->GetTimeline() : nullptr;
    return timeline ? timeline->GetDuration() : -1;
}

int32_t ZELScreenSaverView::GetProgress() const {
    if (m_solo) return -1;
    const int32_t duration = GetDuration();
    // A show of no length has no progress to tell.
    if (duration <= 0) return -1;
    // The product below is worked out in 64 bits, as a long show times 100 would overflow 32. A
    // time of 7500 in a show of 5000 counts as 2500 into its second round and gives 50.
    const int64_t time = int32_t(GetShowTime());
    return int32_t(((time % duration) * 100 + 50) / duration);
}

void ZELScreenSaverView::Seek(int32_t ms) {
    if (m_root == nullptr) return;
    m_startTime = Now() - DWORD(ms) - m_pausedTotal;
    m_pausedTotal = 0;
    PlayBackgroundSound();
    m_root->Update(true);
}

void ZELScreenSaverView::Restart() {
    SetUpBackground();
    // Read before the clock is reset, because the running sets have to be stopped at the time of
    // the old run.
    const int32_t showTime = int32_t(GetShowTime());
    m_pausedTotal = 0;
    m_startTime = Now();
    // In solo only the clock goes back; the set itself is neither stopped nor started.
    if (!m_solo) {
        StopSets(showTime);
        StartSets();
    }
    m_soundPlayer.StopAll();
    PlayBackgroundSound();
    if (m_root) m_root->Update(true);
}

// ------------------------------------------------------------ frame step

int32_t ZELScreenSaverView::ClampedShowTime() {
    const DWORD now = Now();
    int32_t t = int32_t(now - m_startTime - m_pausedTotal);
    // The difference is taken in 64 bits so that it can't overflow. A time that went backwards, as
    // after a restart, is below the limit and is accepted as it is.
    if (int64_t(t) - m_lastShowTime > kMaxFrameAdvanceMs) {
        // The excess is booked as pause. With the last time at 1000, no pauses and a clock at
        // 1500, the total becomes 300 and the time 1200. A second call in the same frame then
        // gives 1200 again, which StepEventList relies on when it runs for several sets.
        m_pausedTotal = now - m_startTime - DWORD(m_lastShowTime) - DWORD(kMaxFrameAdvanceMs);
        t = m_lastShowTime + kMaxFrameAdvanceMs;
    }
    m_lastShowTime = t;
    return t;
}

bool ZELScreenSaverView::RepeatDue() {
    // Compares with m_lastShowTime, so ClampedShowTime has to run first. With a repeat time of
    // 5000 the show still plays at 5000 and restarts at 5001. After true the caller must end its
    // step, since the sets have been started anew and its time is out of date.
    const ZELTimeline* timeline = m_document->GetTimeline();
    if (timeline == nullptr || !timeline->GetRepeatAfterTime() || timeline->GetRepeatTime() >= m_lastShowTime)
        return false;
    Restart();
    return true;
}

void ZELScreenSaverView::StepAllTogether() {
    const int32_t t = ClampedShowTime();
    if (RepeatDue()) return;
    for (int32_t i = 0; i < SetCount(); ++i) UpdateSet(i, t);
}

void ZELScreenSaverView::StepSequence() {
    const int32_t t = ClampedShowTime();
    if (RepeatDue()) return;
    const int32_t n = SetCount();
    if (n == 0) return;  // no set to play
    const int32_t interval = PlayedInterval(m_document->GetTimeline());
    const Slot at = SlotAt(t, interval, n);
    // The pass counts as well as the index: with one set the index is 0 in every slot, and only
    // the new pass shows that the set is due to start again.
    if (at.index == m_sequencePosition && at.pass == m_sequencePass) {
        UpdateSet(at.index, t);
    } else {
        // Asked before the old set is stopped, because the answer tells StopSet whether to keep
        // the positions.
        const bool keep = TakesHandover(at.index);
        m_handover.reset();
        // The bounds come from the slot, not from the frame's time, so late frames add no drift:
        // at 2130 with an interval of 1000 the set starts at 2000 and ends at 3000.
        const int32_t start = zel32::Mul(at.slot, interval);
        m_handover.reset(StopSet(m_sequencePosition, start, t, keep));
        m_sequencePosition = at.index;
        StartSet(at.index, start, zel32::Add(start, interval), t, m_handover.get());
        // The handover serves this one start and is not kept for a later set.
        m_handover.reset();
    }
    m_sequencePass = at.pass;
}

void ZELScreenSaverView::StepShuffled() {
    const int32_t t = ClampedShowTime();
    if (RepeatDue()) return;
    const int32_t n = SetCount();
    // The order is indexed by set count below, so one drawn for a different number of sets can't
    // be used.
    if (n == 0 || m_shuffleOrder.size() != size_t(n)) return;
    const int32_t interval = PlayedInterval(m_document->GetTimeline());
    const Slot at = SlotAt(t, interval, n);
    if (m_shufflePosition == at.index && at.pass == m_sequencePass) {
        UpdateSet(m_shuffleOrder[size_t(m_shufflePosition)], t);
    } else {
        const int32_t old = m_shuffleOrder[size_t(m_shufflePosition)];
        // Moves one place per frame, even when more slots have gone by: from place 0 with index 2,
        // this frame starts place 1 and the next one place 2. At the end a new order is drawn that
        // does not begin with the set just played, unless it is the only one.
        if (++m_shufflePosition == n) {
            DrawShuffleOrder(old);
            m_shufflePosition = 0;
        }
        const int32_t next = m_shuffleOrder[size_t(m_shufflePosition)];
        const bool keep = TakesHandover(next);
        m_handover.reset();
        m_handover.reset(StopSet(old, t, t, keep));
        // Unlike in StepSequence, the set's time begins at this frame and lasts a full interval
        // from here.
        StartSet(next, t, zel32::Add(t, interval), t, m_handover.get());
        m_handover.reset();
    }
    m_sequencePass = at.pass;
}

void ZELScreenSaverView::StepEvents(DWORD now) {
    for (int32_t j = 0; j < int32_t(m_setInfos.size()); ++j) {
        if (!m_setInfos[size_t(j)]->hasEvents) continue;
        // False means the show was restarted and m_setInfos rebuilt, so the loop must not go on
        // with the old frame's values.
        if (!StepEventList(j, now)) return;
    }
}

bool ZELScreenSaverView::StepEventList(int32_t j, DWORD now) {
    // Runs before the due test below, since it may raise m_pausedTotal, which that test subtracts.
    const int32_t t = ClampedShowTime();
    if (RepeatDue()) return false;
    SetInfo& info = *m_setInfos[size_t(j)];
    ZELTimeline* timeline = m_document->GetTimeline();
    // Event times are kept on the clock without pauses, hence the subtraction. Reading the
    // difference as signed keeps the comparison right when the clock wraps. At most one event of a
    // list is carried out per call, so further overdue ones wait for the next frames.
    if (info.eventCursor != nullptr && int32_t(now - m_pausedTotal - info.nextEventTime) >= 0) {
        int32_t t1 = 0;
        // Also moves the cursor on; it becomes null after the last event, which is how the end of
        // the list is noticed.
        const int32_t kind = timeline->GetEvent(j, info.eventCursor, t1);
        bool wrapped = false;
        if (info.eventCursor == nullptr) {
            info.eventCursor = timeline->GetFirstEvent(j);
            wrapped = true;
        }
        ZELTimeline::EventPosition peek = info.eventCursor;
        int32_t t2 = t1;
        timeline->GetEvent(j, peek, t2);
        // For events at 0 and 4000 in a show of 10000, the step from the last back to the first
        // gives -4000. Adding the period makes 6000, so the first event is due again at 10000.
        int64_t gap = int64_t(t2) - t1;
        // A list repeats with the show's duration as its period, even where
        // its last and first events lie at the same time; without a period
        // it plays once.
        if (wrapped) {
            const int32_t period = timeline->GetDuration();
            if (period > 0)
                gap += period;
            else
                info.eventCursor = nullptr;
        }
        const DWORD due = info.nextEventTime;
        info.nextEventTime = due + DWORD(uint64_t(gap));
        // The set is told the time of the list's next event as its end, whatever kind that event
        // is, or -1 when the list is over.
        const int32_t endTime = info.eventCursor ? int32_t(info.nextEventTime - m_startTime) : -1;
        // A start for a running set and a stop for a stopped one change
        // nothing: the set keeps its sprites, the held positions stay.
        if (kind == ZELTimeline::StartSet && !info.active) {
            // The set gets its due time as the start, not the later frame time. The handover is
            // only lent, so it remains for other sets until the next stop replaces it.
            const ZELHandover* handover = TakesHandover(j) ? m_handover.get() : nullptr;
            StartSet(j, int32_t(due - m_startTime), endTime, t, handover);
            info.active = true;
            return true;
        }
        if (kind == ZELTimeline::StopSet && info.active) {
            m_handover.reset();
            // Positions are kept at each such stop, because it is not yet known which set will
            // start next or whether it takes them.
            m_handover.reset(StopSet(j, int32_t(due - m_startTime), t, true));
            info.active = false;
        }
    }
    if (info.active) UpdateSet(j, t);
    return true;
}

// No repeat is looked for here: a solo set runs until it is stopped.
void ZELScreenSaverView::StepSolo() { UpdateSet(m_soloSet, ClampedShowTime()); }

// Orders the root's sprites by ascending key, swapping neighbours until a pass moves nothing. Keys
// 3, 1, 2 become 1, 3, 2 in the first pass and 1, 2, 3 in the second; the third finds nothing to
// do. The child list is read again for each pass, as PlaceBelow changes it.
void ZELScreenSaverView::SortSprites() {
    if (m_root == nullptr) return;
    std::vector<TQGfxDrawContext*> children;
    for (bool moved = true; moved;) {
        moved = false;
        children.clear();
        for (auto* node = m_root->GetChildren().GetFirst(); node; node = node->next) children.push_back(node->value);
        int64_t lastKey = INT64_MIN;
        for (size_t i = 0; i < children.size(); ++i) {
            auto* sprite = dynamic_cast<ZELSprite*>(children[i]);
            if (sprite == nullptr) continue;
            const int32_t key = sprite->GetSortKey();
            // Equal keys are left alone, which keeps their order and lets the loop end. A child
            // that is not a sprite is never passed, so sprites on either side of it are sorted
            // apart.
            if (key < lastKey && i > 0 && dynamic_cast<ZELSprite*>(children[i - 1]) != nullptr) {
                sprite->PlaceBelow(children[i - 1]);
                std::swap(children[i - 1], children[i]);
                moved = true;
            }
            lastKey = key;
        }
    }
}

bool ZELScreenSaverView::FrameStep(bool force) {
    // False means only that no show is playing; a paused frame or a missing display still returns
    // true.
    if (!m_playing) return false;
    if (m_paused && !force) {
        platform::EndViewFrame();
        return true;
    }
    // Has to come before the steps, and before Start below, so that they share one frame time.
    const FrameClock clock(m_inFrame, m_frameNow);
    if (m_root == nullptr) {
        if (m_session) {
            m_session->Close();
            delete m_session;
            m_session = nullptr;
        }
        // No display again: nothing to play on.
        if (!InitialiseFullScreen()) return true;
        Start();
    }
    if (m_solo) {
        StepSolo();
    } else {
        switch (m_playMode) {
        case ZELTimeline::Sequence: StepSequence(); break;
        case ZELTimeline::AllTogether: StepAllTogether(); break;
        case ZELTimeline::Events: StepEvents(Now()); break;
        case ZELTimeline::Shuffled: StepShuffled(); break;
        default: break;
        }
    }
    // Sorting follows the step, which may have made sprites or changed their depth, and comes
    // before the drawing that uses the order.
    SortSprites();
    // A display lost to another program ends the frame even when nothing
    // is drawn in it.
    if (m_flipSurface) m_flipSurface->CheckLost();
    // Only what is dirty is drawn again; a clean root flips nothing, and the
    // display keeps showing what it shows.
    try {
        m_root->Update(true);
    } catch (const TQDXSurfaceRestoreFailedException&) {
        // "TQDXSurfaceRestoreFailedException: %x"
        throw;
    }
    // The frame waits for the display whether or not it flipped.
    platform::EndViewFrame();
    return true;
}
