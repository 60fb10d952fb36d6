// ImageWell's instance data.
#pragma once
#include "../records.h"

// Zero-filled data is the empty well: no image, and a zero width and height that make
// DrawWellPicture draw nothing.
struct ImageWellData {
    int32_t reserved0;
    HostPictureDescription pictureDescription;  // of `image`, locked with it
    HostObject image;                           // "Image", one lock
};
// These asserts fix the record at 24 bytes with `image` last, at offset 20, so HostObject must be
// 4 bytes here; resizing HostPictureDescription fails the build instead of moving `image`.
static_assert(sizeof(ImageWellData) == 24, "ImageWellData");
static_assert(offsetof(ImageWellData, reserved0) == 0, "reserved0");
static_assert(offsetof(ImageWellData, pictureDescription) == 4, "pictureDescription");
static_assert(offsetof(ImageWellData, pictureDescription.width) == 12, "picture width");
static_assert(offsetof(ImageWellData, pictureDescription.height) == 16, "picture height");
static_assert(offsetof(ImageWellData, image) == 20, "image");
