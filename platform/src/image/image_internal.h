// What the picture sources share.
#pragma once

#include "qvplat/image.h"

namespace qvplat::image {

// A GDI bitmap of a picture's colours (its alpha dropped); 0 with error 8
// when its memory cannot be had.
win::HBITMAP bitmap_of(const Image& img);

}  // namespace qvplat::image
