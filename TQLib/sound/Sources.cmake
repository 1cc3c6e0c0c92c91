# The sound library: sources, the manager, wave mixing. MIDI music brings
# its own list.
target_sources(tqlib PRIVATE
  sound/TQMidiDataSource.cpp
  sound/TQMixSamples.cpp
  sound/TQSoundManager.cpp
  sound/TQSoundManagerLines.cpp
  sound/TQStdWaveMixer.cpp
  sound/TQStdWaveMixerThread.cpp
  sound/TQWaveChannel.cpp
  sound/TQWaveConverter.cpp
  sound/TQWaveDataSource.cpp
  sound/TQWaveMixer.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/MidiSources.cmake)
