# Layered images and the JPEG decoding of their chunks.
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
target_sources(tqlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TQJpegDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQLayeredChunk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQLayeredImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQLayeredMaskFromColour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQLayeredTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQRunDecoder.cpp
)
target_link_libraries(tqlib PRIVATE PkgConfig::LIBJPEG)
