#pragma once

// The pooled effects and sounds of a scene's scope, with the services they lean on, for tests that make the scope by
// hand.

#include <memory>

#include "engine/container/scope_builder.h"
#include "frame/audio/audio_service.h"
#include "frame/data/tuning_data.h"
#include "frame/effects/vfx_factory.h"
#include "frame/services/scene_loader.h"
#include "frame/services/time_services.h"

namespace frame {

// Registers the pools over `effects` as a scene does; the caller builds the scope.
inline void AddScenePools(engine::ScopeBuilder& builder, std::shared_ptr<const VFXData> effects) {
  builder.AddAsset(std::move(effects));
  builder.Add<SceneLoaderService, ISceneLoaderService>();
  builder.Add<TimeScaleService, ITimeScaleService>();
  builder.Add<VFXFactory, IVFXFactory>();
  builder.Add<AudioFactory, IAudioFactory>();
  builder.Add<AudioService, IAudioService>();
}

}  // namespace frame
