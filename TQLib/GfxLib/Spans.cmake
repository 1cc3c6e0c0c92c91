# The span routines and the affine texture mapper.
target_sources(tqlib PRIVATE
  GfxLib/TQSpanBlend.cpp
  GfxLib/TQSpanCopy.cpp
  GfxLib/TQSpanDither.cpp
  GfxLib/TQSpanMaskUpdate.cpp
  GfxLib/TQSpanReveal.cpp
  GfxLib/TQSpanTable.cpp
  GfxLib/TQTexMapBlitter.cpp
  GfxLib/TQTexMapData.cpp
  GfxLib/TQTexMapRender.cpp
)
