// The game's sound effects, synthesised: samples at 44.1 kHz in [-1, 1], peak-normalised,
// with short fades at both ends so they never click.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct SoundEffect {
    std::string name;  // file name without ".wav"
    std::vector<float> samples;
};

// Ticks at 0, 1, 2, 3 and 4 s and a brighter "go" chord at 5 s: played one second into
// the five-second countdown, the chord lands when the answers open.
std::vector<float> CountdownSound();
// A short rising two-note chime.
std::vector<float> CorrectSound();
// A soft, low, falling two-tone.
std::vector<float> WrongSound();
// About 1.5 s of light applause from a few pairs of hands.
std::vector<float> SmallClapSound();
// About 3 s of fuller applause with a cheering swell.
std::vector<float> BigClapSound();

std::vector<SoundEffect> AllSounds();

}  // namespace assetgen
