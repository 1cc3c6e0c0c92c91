// The one object through which the scene plays sounds: up to eight wave
// sounds mixed in software, and one MIDI music. It hands out a handle for
// every sound it starts and owns the sources handed to it unless the caller
// keeps them. MIDI volume goes through the system mixer's synthesizer line,
// relative to the volume found at construction; the three lines it touches
// are put back as they were when it is destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/TQUpdateTarget.h"
#include "platform/MMSystem.h"

class TQMidiPlayer;
class TQMidiSource;
class TQStdWaveMixer;
class TQWaveChannel;
class TQWaveSource;

class TQSoundManager : public TQUpdateTarget {
public:
    static constexpr int32_t kSlotCount = 8;
    static constexpr int32_t kAnyFreeSlot = -1;
    static constexpr int32_t kStopAllSlots = -2;

    TQSoundManager();
    ~TQSoundManager() override;

    bool GetNextUpdateTime(uint32_t now, uint32_t& next) override;
    virtual void OnChannelStarted(TQWaveChannel* channel);
    // A channel's sound has ended or was stopped: its slot is freed.
    virtual void OnChannelStopped(TQWaveChannel* channel);

    // Opens the wave mixer with `format` and eight channels, replacing any
    // open one; without a device the manager plays no wave sounds.
    void OpenMixer(const WAVEFORMATEX& format, bool preferDirectSound);
    void CloseMixer();
    bool IsMixerOpen() const { return m_mixer != nullptr; }

    // Returns the length in milliseconds, -1 for endless, 0 on failure (the
    // source is then deleted unless the caller keeps it). `slot`: a slot
    // number, kAnyFreeSlot or kStopAllSlots. Volumes are percentages.
    int32_t PlayWave(TQWaveSource* source, int32_t* handle, int32_t loops, int32_t startMs, int32_t endMs,
                     bool callerKeepsSource, int32_t leftVolume, int32_t rightVolume, int32_t slot);
    void StopWave(int32_t handle);
    int32_t PlayMidi(TQMidiSource* source, int32_t* handle, int32_t loops, int32_t startMs, int32_t endMs,
                     bool callerKeepsSource, int32_t leftVolume, int32_t rightVolume);
    // Handle 0 always stops the current music.
    void StopMidi(int32_t handle);
    void StopAll();

    // For tests and diagnostics.
    TQStdWaveMixer* GetMixer() const { return m_mixer.get(); }
    TQMidiPlayer* GetMidiPlayer() const { return m_midiPlayer.get(); }
    int32_t BusySlotCount() const;

private:
    struct Slot {
        TQWaveSource* source = nullptr;
        bool ownsSource = false;
        TQWaveChannel* channel = nullptr;
        int32_t handle = 0;
    };
    // The raw control values of one line as found, and as percentages.
    struct SavedLine {
        bool found = false;
        DWORD raw[2] = {0, 0};
        DWORD channels = 0;
        int32_t percent[2] = {100, 100};
    };

    int32_t ChooseSlot(int32_t slot);
    void FreeSlot(int32_t index);
    void StopAllWaves();
    void DropMidi();
    void DeleteRetired();
    void SetLineVolume(DWORD line, int32_t left, int32_t right);
    SavedLine& Saved(DWORD line);
    static void ReadLine(DWORD line, SavedLine& saved);
    static void RestoreLine(DWORD line, const SavedLine& saved);
    static void WriteLine(DWORD line, DWORD left, DWORD right);

    std::unique_ptr<TQStdWaveMixer> m_mixer;
    std::unique_ptr<TQMidiPlayer> m_midiPlayer;
    Slot m_slots[kSlotCount];
    int32_t m_lastWaveHandle = 0;
    TQMidiSource* m_midiSource = nullptr;
    bool m_ownsMidiSource = false;
    int32_t m_midiHandle = 0;
    int32_t m_midiHandleCounter = 0;
    SavedLine m_waveLine;
    SavedLine m_synthLine;
    SavedLine m_cdLine;
    // Channels that reported their own end, closed, to be deleted once
    // their call has returned.
    std::vector<TQWaveChannel*> m_retired;
};
