// JPEG data in memory decoded into a DIB buffer, rows in blue, green, red
// order. An empty buffer is created at the image's size with 24 bits; an
// existing one must have the image's width and height and either 24 bits
// (colour and greyscale images) or 8 bits (greyscale images only, written
// as indices). Images of four components (CMYK, YCCK), other precisions,
// damaged or cut-short data are refused. A refusal leaves the buffer as it
// was: rows are decoded aside and copied in only when all of them came.
#pragma once

#include <cstddef>
#include <cstdint>

class TQMaskDIBBuffer;

bool TQDecodeJpeg(const uint8_t* data, size_t size, TQMaskDIBBuffer& target);
