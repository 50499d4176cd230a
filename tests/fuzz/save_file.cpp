// A save file in the data folder, whatever a crash, a disk or a hand left in it.

#include <unistd.h>

#include <filesystem>

#include "engine/platform/files.h"
#include "engine/render/image.h"
#include "fuzz_input.h"
#include "sandbox/save/save_data_provider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / fmt::format("fuzz-save-{}.save", ::getpid());
  if (!engine::WriteFileSafely(file, fuzz::AsText(data, size))) return 0;
  const std::optional<sandbox::DataComposite> save = sandbox::SaveDataProvider::LoadSaveFile(file);
  if (save && (!save->Data || !save->Texture || save->Texture->Width <= 0))
    fuzz::Broken("a save file was taken without its record or a picture to show");
  return 0;
}
