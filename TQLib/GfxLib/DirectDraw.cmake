# The session and the surfaces over DirectDraw, and the DirectDraw blitter.
target_sources(tqlib PRIVATE
  GfxLib/TQDXBlitter.cpp
  GfxLib/TQDXBuffer.cpp
  GfxLib/TQDXBufferSurface.cpp
  GfxLib/TQDXFlipSurface.cpp
  GfxLib/TQDXObjectSurface.cpp
  GfxLib/TQDXPixelValue.cpp
  GfxLib/TQDXSurface.cpp
  GfxLib/TQGfxSession.cpp
)
