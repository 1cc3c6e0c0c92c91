# The DirectDraw stand-in: software surfaces over DIB sections, blitters,
# flip chains presented through the display backend.
target_sources(zel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Blitters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectDrawObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Presenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StretchBlits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceBlits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceFlip.cpp
)
target_link_libraries(zel_platform PRIVATE ${CMAKE_DL_LIBS})
