# MIDI music: the standard MIDI file reader, the stream converter and the player.
target_sources(tqlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TQMidiConverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQMidiPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQMidiStreamWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQMidiTempo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQMidiTrack.cpp
)
