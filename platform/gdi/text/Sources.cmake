# The text layer of the GDI stand-in: fonts matched through fontconfig and
# rasterised by FreeType. Only these sources see the two libraries.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

target_sources(zel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Charset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceUnits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fontconfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontEnum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontMatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontSmoothing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FreeType.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstalledFonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SizedFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymbolFaces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnedText.cpp
)
target_link_libraries(zel_platform PRIVATE PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
