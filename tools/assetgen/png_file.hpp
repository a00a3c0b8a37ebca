// Reading and writing canvases as PNG files.
#pragma once

#include <optional>
#include <string>

#include "canvas.hpp"

namespace assetgen {

// Writes 8-bit RGBA, or RGB when every pixel is opaque; false (with a line on stderr) on failure.
bool WritePng(const Canvas& canvas, const std::string& path);
std::optional<Canvas> ReadPng(const std::string& path);

}  // namespace assetgen
