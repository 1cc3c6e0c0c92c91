# The DIB and GDI graphics of the maker's library.
target_sources(tqlib PRIVATE
  GfxLib/TQDefaultPalette.cpp
  GfxLib/TQDIBSection.cpp
  GfxLib/TQDibChannels.cpp
  GfxLib/TQFitToAspect.cpp
  GfxLib/TQGfxDC.cpp
  GfxLib/TQGfxDCCopy.cpp
  GfxLib/TQGfxDCPlayback.cpp
  GfxLib/TQGfxPalette.cpp
  GfxLib/TQMaskDIBBuffer.cpp
  GfxLib/TQMaskDIBBufferEdit.cpp
  GfxLib/TQMetaFile.cpp
  GfxLib/TQMetaFileHeader.cpp
  GfxLib/TQMetaRecordFilter.cpp
  GfxLib/TQPackedDib.cpp
  GfxLib/TQPackedDibWiden.cpp
  GfxLib/TQPalette.cpp
  GfxLib/TQPaletteDither.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/Spans.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Tree.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DirectDraw.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/effects/Effects.cmake)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/DibSurface.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/DibSurface.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/layered/Layered.cmake)
