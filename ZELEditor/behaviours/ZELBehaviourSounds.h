// The view's sound player: plays and stops sound entries through the sound
// manager, opening the manager's mixer with the document's format before
// the first sound, and keeps quiet while muted.
#pragma once

#include <memory>

#include "platform/MMSystem.h"

class TQSoundManager;
class ZELBehaviourSoundsDataItem;

class ZELBehaviourSounds {
public:
    ZELBehaviourSounds();
    virtual ~ZELBehaviourSounds();
    ZELBehaviourSounds(const ZELBehaviourSounds&) = delete;
    ZELBehaviourSounds& operator=(const ZELBehaviourSounds&) = delete;

    // The document's format; an open mixer closes, so that the next sound
    // opens it anew in this format.
    void SetOutputFormat(const WAVEFORMATEX& format);
    const WAVEFORMATEX& GetOutputFormat() const { return m_format; }
    // Plays the entry's sound (a null entry, a silent kind, a muted player
    // or a resource that cannot be locked play nothing). True when it sounds.
    bool Play(ZELBehaviourSoundsDataItem* entry);
    void Stop(ZELBehaviourSoundsDataItem* entry);
    // Muting stops everything that sounds.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_muted; }
    void StopAll();
    void Close();
    bool IsOpened() const { return m_opened; }

    TQSoundManager* GetSoundManager() const { return m_manager.get(); }

private:
    bool PlayResource(ZELBehaviourSoundsDataItem& entry);

    std::unique_ptr<TQSoundManager> m_manager;
    WAVEFORMATEX m_format{};
    bool m_opened = false;
    bool m_muted = false;
};
