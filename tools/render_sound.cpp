// Renders sound recipes to WAV files, to listen to them or look at them with sox while tuning:
//   build/render_sound sounds/knock [more...] --out /tmp
// Prints each sound's length, peak and offset from zero.

#include <CLI/CLI.hpp>
#include <fstream>

#include "engine/audio/sound_clip.h"
#include "engine/audio/synth.h"
#include "engine/content/content.h"
#include "engine/scene/world.h"

namespace {

void Put(std::ofstream& file, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file.put(static_cast<char>(value >> (8 * i) & 0xFF));
}

// 16-bit mono PCM, which every player reads.
void WriteWav(const std::filesystem::path& path, std::span<const float> samples) {
  std::ofstream file(path, std::ios::binary);
  const auto bytes = static_cast<uint32_t>(samples.size() * 2);
  file << "RIFF";
  Put(file, 36 + bytes, 4);
  file << "WAVEfmt ";
  Put(file, 16, 4);
  Put(file, 1, 2);
  Put(file, 1, 2);
  Put(file, engine::kSampleRate, 4);
  Put(file, engine::kSampleRate * 2, 4);
  Put(file, 2, 2);
  Put(file, 16, 2);
  file << "data";
  Put(file, bytes, 4);
  for (const float sample : samples) Put(file, static_cast<uint16_t>(std::lround(sample * 32767)), 2);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Renders sound recipes to WAV files");
  std::vector<std::string> paths;
  std::filesystem::path out = ".";
  app.add_option("paths", paths, "content paths, such as sounds/knock")->required();
  app.add_option("--out", out, "the folder for the WAV files");
  CLI11_PARSE(app, argc, argv);

  engine::World world(std::make_unique<engine::Content>(std::vector{engine::Content::ShippedFolder()}));
  for (const std::string& path : paths) {
    try {
      const auto clip = engine::LoadAsset<engine::SoundClip>(path);
      float peak = 0;
      double sum = 0;
      for (const float sample : clip->Samples()) {
        peak = std::max(peak, std::abs(sample));
        sum += sample;
      }
      const auto file = out / (clip->AssetName() + ".wav");
      WriteWav(file, clip->Samples());
      fmt::print("{}: {:.3f} s, peak {:.1f} dBFS, offset {:.5f}\n", file.string(), clip->Length(),
                 20 * std::log10(std::max(peak, 1e-9f)), sum / std::max<size_t>(clip->Samples().size(), 1));
    } catch (const std::exception& error) {
      fmt::print(stderr, "{}\n", error.what());
      return 1;
    }
  }
  return 0;
}
