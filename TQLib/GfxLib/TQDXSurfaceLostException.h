// Thrown once a lost DirectDraw surface has been restored: its pixels are
// gone and the frame that found the loss cannot be finished.
#pragma once

class TQDXSurfaceLostException {};
