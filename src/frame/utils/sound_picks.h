#pragma once

// A random clip of a list, played once where something happened, on a sound source of its own that goes when the
// clip ends; and the money sign of a currency code for price labels.

#include <span>
#include <string>
#include <string_view>

#include "engine/content/asset.h"
#include "engine/math/math.h"

namespace engine {
class SoundClip;
}

namespace frame {

// The last clip of a list of several is never picked: callers list a spare one at the end. One clip always plays;
// none, or an empty entry, plays nothing. True when a clip started.
bool PlayRandomAudioClip(std::span<const engine::Asset<engine::SoundClip>> list, engine::Vec3 position);

// The sign written before prices in that ISO 4217 currency; false for a code the table does not know.
bool TryGetCurrencySymbol(std::string_view isoCurrencySymbol, std::string& symbol);

}  // namespace frame
