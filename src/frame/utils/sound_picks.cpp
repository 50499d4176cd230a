/*
 * Plays one-shot sounds on temporary scene objects and looks up currency signs in a fixed table;
 * the two share nothing.
 */
#include "frame/utils/sound_picks.h"

#include <array>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_clip.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace frame {

bool PlayRandomAudioClip(std::span<const engine::Asset<engine::SoundClip>> list, engine::Vec3 position) {
  if (list.empty()) return false;
  // Four clips give Range(0, 3), hence 0, 1 or 2. A single clip skips the draw, as its range would
  // have no width.
  const int r = list.size() == 1 ? 0 : engine::Random().Range(0, static_cast<int>(list.size()) - 1);
  const engine::Asset<engine::SoundClip>& clip = list[static_cast<size_t>(r)];
  // Tested before the holder is made, so an empty entry leaves no object in the scene.
  if (!clip) return false;
  const engine::Ref<engine::SceneObject> holder = engine::SceneObject::Create("One shot audio");
  holder->SetPosition(position);
  const engine::Ref<engine::AudioSource> source = holder->Add<engine::AudioSource>();
  source->SetSpatial(true);
  source->Play(clip);
  // The delayed destruction removes the source too, once the clip's length has passed.
  holder->Destroy(clip->Length());
  return true;
}

bool TryGetCurrencySymbol(std::string_view isoCurrencySymbol, std::string& symbol) {
  // The currencies of the stores the game is sold in.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kSymbols{{
      {"USD", "$"},
      {"EUR", "€"},
      {"GBP", "£"},
      {"JPY", "¥"},
      {"CNY", "¥"},
      {"KRW", "₩"},
      {"INR", "₹"},
      {"RUB", "₽"},
      {"BRL", "R$"},
      {"TRY", "₺"},
      {"UAH", "₴"},
      {"PLN", "zł"},
      {"CAD", "$"},
      {"AUD", "$"},
      {"MXN", "$"},
      {"CHF", "CHF"},
  }};
  for (const auto& [code, sign] : kSymbols) {
    if (code == isoCurrencySymbol) {
      symbol = sign;
      return true;
    }
  }
  // `symbol` keeps its earlier value here.
  return false;
}

}  // namespace frame
