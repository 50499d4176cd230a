/*
 * Stores float samples as a 16-bit PCM file and measures how loud they are. The writer lays down a
 * 44-byte header whose sizes come from the sample count, then the samples in the order given.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/audio/synth.h"

namespace engine {
namespace {

// Sends the lowest byte first whatever the machine's own byte order: 44100 in 4 bytes goes out as
// 44 AC 00 00.
void Put(std::ofstream& file, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file.put(static_cast<char>(value >> (8 * i) & 0xFF));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, std::span<const float> samples, int channels) {
  std::ofstream file(path, std::ios::binary);
  if (!file) return false;
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  const auto frameBytes = static_cast<uint32_t>(2 * channels);
  file << "RIFF";
  Put(file, 36 + bytes, 4);
  file << "WAVEfmt ";
  Put(file, 16, 4);
  Put(file, 1, 2);
  Put(file, static_cast<uint32_t>(channels), 2);
  Put(file, kSampleRate, 4);
  Put(file, kSampleRate * frameBytes, 4);
  Put(file, frameBytes, 2);
  Put(file, 16, 2);
  file << "data";
  Put(file, bytes, 4);
  for (const float sample : samples) {
    // Going through int16_t keeps the sign bits: -1 becomes -32767, stored as 01 80.
    Put(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767))), 2);
  }
  // Flushing first lets a failure in the last buffered bytes reach the result.
  return static_cast<bool>(file.flush());
}

float Peak(std::span<const float> samples) {
  float peak = 0;
  for (const float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

float Rms(std::span<const float> samples) {
  if (samples.empty()) return 0;
  double sum = 0;
  for (const float sample : samples) sum += double(sample) * sample;
  return static_cast<float>(std::sqrt(sum / samples.size()));
}

}  // namespace engine
