# The sound library: sources, the manager, wave mixing. The MIDI player
# brings its own list (MidiSources.cmake) when it is part of the tree;
# until then the player of a system without MIDI output stands in.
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
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/MidiSources.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/MidiSources.cmake)
else()
  target_sources(tqlib PRIVATE sound/TQMidiPlayerNoDevice.cpp)
endif()
