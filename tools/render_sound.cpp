// Renders sound recipes to WAV files, to listen to them or look at them with sox while tuning:
//   build/render_sound sounds/knock [more...] --out /tmp
// Prints each sound's length, peak and offset from zero.

#include <CLI/CLI.hpp>

#include "engine/audio/sound_clip.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/content/content.h"
#include "engine/scene/world.h"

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
      const float peak = engine::Peak(clip->Samples());
      double sum = 0;
      for (const float sample : clip->Samples()) sum += sample;
      const auto file = out / (clip->AssetName() + ".wav");
      if (!engine::WriteWav(file, clip->Samples(), 1)) {
        fmt::print(stderr, "cannot write {}\n", file.string());
        return 1;
      }
      fmt::print("{}: {:.3f} s, peak {:.1f} dBFS, offset {:.5f}\n", file.string(), clip->Length(),
                 20 * std::log10(std::max(peak, 1e-9f)), sum / std::max<size_t>(clip->Samples().size(), 1));
    } catch (const std::exception& error) {
      fmt::print(stderr, "{}\n", error.what());
      return 1;
    }
  }
  return 0;
}
