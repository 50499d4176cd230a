#pragma once

// A head shot that kills: a sound, an ease down to 0.3 of the speed, three seconds, an ease back, three more.

#include "engine/container/scope.h"
#include "engine/tween/tween.h"
#include "world/prelude.h"

namespace frame {
struct ISlowMoData;
class IAudioService;
class ITimeScaleService;
}  // namespace frame

namespace world {

struct OnCharacterDiedMessage;

class SlowMotionService final : public Service {
 public:
  static constexpr float kSlowSpeed = 0.3f;
  static constexpr float kHoldSeconds = 3;
  // Below this speed the player has slowed the game, or a slow motion is still easing back.
  static constexpr float kLowestStartSpeed = 0.98f;

  SlowMotionService(const ISlowMoData& slowMoData, IAudioService& audioService, ITimeScaleService& timeScaleService)
      : _slowMoData(slowMoData), _audioService(audioService), _timeScaleService(timeScaleService) {}

  void Start() override;
  // Ends a running slow motion where it stands, and lets the next scene start one.
  void Dispose() override;

  // True while this scene's slow motion runs.
  bool IsActive() const { return _isActive; }

 private:
  void OnDied(const OnCharacterDiedMessage& message);
  Task<> Sequence();

  const ISlowMoData& _slowMoData;
  IAudioService& _audioService;
  ITimeScaleService& _timeScaleService;
  Tween _ease;
  ActivityHandle _running;
  Lifetime _cancellation;
  bool _isActive = false;
};

}  // namespace world
