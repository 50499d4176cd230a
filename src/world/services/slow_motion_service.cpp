/*
 * Turns a killing ray-cast hit to the head into a timed slow motion. The bus message passes the
 * filters of OnDied, which runs Sequence as an activity of _cancellation. _isActive bars a second
 * start until the sequence has run through or Dispose has cut it short.
 */
#include "world/services/slow_motion_service.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "frame/audio/audio_service.h"
#include "frame/data/tuning_data.h"
#include "frame/prefs/hashes.h"
#include "frame/services/time_services.h"
#include "world/messages/bus_messages.h"

namespace world {

void SlowMotionService::Start() {
  Bus().Subscribe<OnCharacterDiedMessage>(*this, [this](const OnCharacterDiedMessage& message) { OnDied(message); });
}

void SlowMotionService::Dispose() {
  // A sequence cut short by the end of its scene would otherwise leave every later scene without slow motion.
  if (_running.IsRunning()) _isActive = false;
  _cancellation.EndActivities();
  _ease.Kill();
}

void SlowMotionService::OnDied(const OnCharacterDiedMessage& message) {
  if (message.PartType != PartType::Head || message.Args.HitType != HitType::RayCast || _isActive) return;
  if (Time().Scale() < kLowestStartSpeed) return;
  // A victim that crawls starts nothing; a message without a character, or a character without an
  // animator, still does.
  if (message.Character) {
    const Ref<Animator> animator = message.Character->GetInChildren<Animator>();
    if (animator && animator->GetBool(AHash::Crawl)) return;
  }
  _running = _cancellation.Run(Sequence());
}

Task<> SlowMotionService::Sequence() {
  _isActive = true;
  _audioService.PlayOneShot(_slowMoData.Sound, Vec3(0), [](AudioSource& source) {
    source.SetVolume(0.3f);
    source.SetSpatial(false);
  });
  _ease = _timeScaleService.SmoothScaleChange(kSlowSpeed);
  co_await _ease;
  co_await RealDelay(kHoldSeconds);
  _ease = _timeScaleService.SmoothScaleChange(1);
  co_await _ease;
  co_await RealDelay(kHoldSeconds);
  // Cleared only after the second hold, so a kill during those three seconds starts nothing
  // although the speed is back at 1.
  _isActive = false;
}

}  // namespace world
