#pragma once

// 16-bit PCM WAV files, which every player reads: for tools that let a person listen to what the game made.

#include <filesystem>
#include <span>

namespace engine {

// Writes the samples, channels interleaved, at the mixer's rate; each is clamped to -1..1 first. False when the file
// cannot be written.
bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int channels);

// The loudest sample, as a fraction of full scale; above 1 it clipped.
float Peak(std::span<const float> samples);
// The root mean square, as a fraction of full scale.
float Rms(std::span<const float> samples);

}  // namespace engine
