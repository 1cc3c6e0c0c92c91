# The alpha surfaces, masks from colours and the software blitters that
# composite surfaces with keys, masks and alpha onto their parents.
target_sources(tqlib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TQDIBAlphaSurface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQEffectAlphaBlend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQEffectDither.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQEffectMaskCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQEffectTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQEffectTargetMask.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQGDIBlitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQMapFunctionBlitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQMaskFromColour.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQSimpleEffectBlitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TQStretchBlitter.cpp
)
