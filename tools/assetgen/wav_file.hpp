// Writing mono 16-bit PCM WAV files.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

// Samples in [-1, 1] are rounded to 16 bits; false (with a line on stderr) on failure.
bool WriteWav(const std::vector<float>& samples, const std::string& path);

}  // namespace assetgen
