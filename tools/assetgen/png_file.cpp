// PNG input and output through libpng's simplified interface (no time stamps, so the
// same pixels always give the same bytes).
#include "png_file.hpp"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace assetgen {

// Converts between canvases and PNG files by way of tightly packed 8-bit RGBA buffers. Writing
// drops the alpha channel when no pixel needs it; reading requests RGBA whatever the file holds.
// Both report libpng's message on stderr and signal failure through the return value.
bool WritePng(const Canvas& canvas, const std::string& path) {
    std::vector<unsigned char> rgba = canvas.ToRgba8();
    bool opaque = true;
    // Alpha is the fourth byte of each pixel, and a single value below 255 keeps the RGBA format.
    for (std::size_t i = 3; i < rgba.size(); i += 4) opaque = opaque && rgba[i] == 255;
    png_image image;
    // libpng expects the control structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.Width());
    image.height = static_cast<png_uint_32>(canvas.Height());
    std::vector<unsigned char> rgb;
    const void* data = rgba.data();
    if (opaque) {
        rgb.reserve(rgba.size() / 4 * 3);
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
        image.format = PNG_FORMAT_RGB;
        data = rgb.data();
    } else {
        image.format = PNG_FORMAT_RGBA;
    }
    // The zero after data is the row stride, which tells libpng that rows follow each other
    // without padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, data, 0, nullptr)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

std::optional<Canvas> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), image.message);
        return std::nullopt;
    }
    // The format must be set between the two read calls: PNG_IMAGE_SIZE computes the buffer size
    // from it, and the finishing call converts the pixels to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot decode %s: %s\n", path.c_str(), image.message);
        return std::nullopt;
    }
    return Canvas::FromRgba8(static_cast<int>(image.width), static_cast<int>(image.height), rgba);
}

}  // namespace assetgen
