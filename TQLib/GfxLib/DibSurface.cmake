# The surfaces over DIB sections and the pattern fills.
target_sources(tqlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TQDIBSurface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQPatternFill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQPatternPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQPatternRows.cpp
)
