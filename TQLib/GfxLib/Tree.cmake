# The drawing tree: draw contexts, surfaces, pixel formats and the blitter
# interface.
target_sources(tqlib PRIVATE
  GfxLib/TQGfxBlitter.cpp
  GfxLib/TQGfxDrawContext.cpp
  GfxLib/TQGfxPrimarySurface.cpp
  GfxLib/TQGfxSurface.cpp
  GfxLib/TQGfxSurfaceDib.cpp
  GfxLib/TQGfxSurfaceMask.cpp
  GfxLib/TQGfxSurfaceSession.cpp
  GfxLib/TQPixelFormat.cpp
)
