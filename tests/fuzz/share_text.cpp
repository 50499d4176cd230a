// A save shared as text, as the clipboard brings it: a text that is taken reads again the same after it is packed.

#include "frame/utils/pictures.h"
#include "fuzz_input.h"
#include "sandbox/save/game_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::optional<sandbox::GameSave> save = sandbox::DecompressContent(fuzz::AsText(data, size));
  if (!save) return 0;
  frame::Base64ToTexture(save->PreviewImage);
  const std::optional<sandbox::GameSave> again = sandbox::DecompressContent(sandbox::CompressContent(*save));
  if (!again || again->Name != save->Name || again->SavableData.size() != save->SavableData.size())
    fuzz::Broken("a save that was taken does not read again after it is packed");
  return 0;
}
