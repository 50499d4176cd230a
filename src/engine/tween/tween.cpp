/*
 * Advances tweens and carries out the calls made on their handles. A Tween is a handle to a shared
 * core, which its owner and the runner also hold. In the Tweens phase the runner advances each
 * core that is due; Goto turns the elapsed time into a loop and a fraction, and RenderLoop eases
 * that and applies it. Cores in a sequence are moved by its track instead.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <limits>

#include "engine/tasks/task.h"
#include "engine/tween/tween_core.h"

namespace engine {

float detail::Span(Color from, Color to) {
  const float r = to.R - from.R, g = to.G - from.G, b = to.B - from.B, a = to.A - from.A;
  return std::sqrt(r * r + g * g + b * b + a * a);
}

namespace {

void Fire(const std::vector<std::function<void()>>& actions, const Lifetime* owner) {
  for (size_t i = 0; i < actions.size(); ++i) Guarded(owner, actions[i]);
}

std::shared_ptr<TweenCore> NewCore(Lifetime& owner, float seconds) {
  // Zero passes: Goto then takes the fraction as 1 and shows the end value at once.
  if (!std::isfinite(seconds) || seconds < 0) throw std::invalid_argument("a tween cannot last a negative time");
  auto core = std::make_shared<TweenCore>();
  core->Duration = seconds;
  core->Owner = dynamic_cast<Object*>(&owner);
  owner.Own(core);
  SystemOf<TweenRunner>().Add(core);
  return core;
}

}  // namespace

void TweenCore::Goto(double time) {
  if (time < Delay) {
    // Reached when a sequence moves back before the child's delay has passed. A tween that has not
    // begun is left untouched.
    if (HasBegun) RenderLoop(0, 0);
    return;
  }
  if (!HasBegun) {
    HasBegun = true;
    if (Begin) Begin();
    // Comes after Begin, since the span depends on the start value Begin reads. A span of 6 at
    // speed 2 lasts 3 s.
    if (Speed) Duration = *Speed > 0 && Span ? Span() / *Speed : 0;
    Fire(Started, Owner.Get());
    if (Ended) return;
  }
  const double local = time - Delay;
  int loop = LoopIndex;
  double fraction = 1;
  // With a delay of 1, a duration of 2 and 3 loops, time 4.5 gives loop 1 at 0.75. At time 7 the
  // test fails and loop 2 is shown at 1, not a fourth loop at 0.
  if (Duration > 0 && (Loops < 0 || local < static_cast<double>(Duration) * Loops)) {
    loop = static_cast<int>(local / Duration);
    fraction = local / Duration - loop;
  } else if (Loops > 0) {
    loop = Loops - 1;
  }
  if (loop > LoopIndex) {
    // The end of the loop that was playing, so that it lands on its end value and fires its last callbacks.
    RenderLoop(LoopIndex, 1);
    // Sets the track's Position back, so that its callbacks can fire again in the new loop.
    if (Loop == LoopType::Restart && Track) Track->Rewind();
  }
  LoopIndex = loop;
  RenderLoop(loop, fraction);
}

void TweenCore::RenderLoop(int loop, double fraction) {
  // Flipped before easing, so odd loops retrace the same curve: a quarter into loop 1 shows
  // progress 0.75.
  if (Loop == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
  const auto progress = static_cast<float>(fraction);
  const float eased = ShapeCurve ? ShapeCurve->Evaluate(progress) : Eased(Shape, progress);
  if (Track) {
    Track->Render(eased * Duration, Owner.Get());
  } else if (Apply) {
    Apply(eased);
  }
}

void TweenCore::Advance(double seconds) {
  Elapsed += seconds;
  Goto(Elapsed);
  // Total is read after Goto, because a speed-based tween has no duration until it begins.
  if (!Ended && Elapsed >= Total()) Complete();
}

void TweenCore::Complete() {
  if (IsComplete || Ended) return;
  // Set before the actions run, so that one of them calling Kill(true) does not fire them all
  // again.
  IsComplete = true;
  Fire(Completed, Owner.Get());
  if (!Kept) End();
}

// HasBegun stays set, so a replay reuses the start value and does not fire Started again.
void TweenCore::Rewind() {
  Elapsed = 0;
  LoopIndex = 0;
  IsComplete = false;
  Paused = false;
  if (Track) Track->Rewind();
}

double TweenCore::Total() const {
  return Loops < 0 ? std::numeric_limits<double>::infinity() : Delay + static_cast<double>(Duration) * Loops;
}

void TweenCore::End() {
  // The flag goes up first, so an action that kills the tween again returns here and Killed fires
  // once.
  if (std::exchange(Ended, true)) return;
  if (Track) {
    for (const SequenceTrack::Item& item : Track->Items) {
      if (item.Child) item.Child->End();
    }
  }
  Fire(Killed, Owner.Get());
}

TweenRunner::TweenRunner() {
  OnPhase(Phase::Tweens).Subscribe(*this, [this] { Step(); });
}

void TweenRunner::Step() {
  // A tween made during this run starts with the next.
  for (size_t i = 0, count = _tweens.size(); i < count; ++i) {
    // A copy, because advancing may add tweens and move the vector's storage.
    const std::shared_ptr<TweenCore> tween = _tweens[i];
    if (tween->Ended || tween->Nested || tween->Paused || tween->IsComplete) continue;
    const float seconds = Time().Delta(tween->Base);
    // While its clock stands still, even a tween of zero length neither begins nor completes.
    if (seconds <= 0) continue;
    // A setter that throws, say through a dead Ref, ends its tween.
    if (!Guarded(tween->Owner.Get(), [&] { tween->Advance(seconds); })) tween->End();
  }
  // Completed tweens that are kept stay in the list, which is why Restart need not add them again.
  std::erase_if(_tweens, [](const auto& tween) { return tween->Ended || tween->Nested; });
}

Tween Tween::Make(Lifetime& owner, float seconds, std::function<void()> begin, std::function<void(float)> apply,
                  std::function<float()> span) {
  const auto core = NewCore(owner, seconds);
  core->Begin = std::move(begin);
  core->Apply = std::move(apply);
  core->Span = std::move(span);
  return Tween(core);
}

Tween& Tween::SetEase(Ease ease) {
  if (_core) {
    _core->Shape = ease;
    // RenderLoop prefers the curve, so a leftover one would hide the new ease.
    _core->ShapeCurve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
  if (_core) _core->ShapeCurve = curve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (_core) _core->Delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetSpeedBased() {
  // A second call is ignored, as it would take the zeroed duration for the speed.
  if (_core && !_core->Speed && !_core->HasBegun) {
    _core->Speed = _core->Duration;
    _core->Duration = 0;
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (_core) {
    // Any negative count means endless, and 0 becomes 1.
    _core->Loops = count < 0 ? -1 : std::max(count, 1);
    _core->Loop = type;
  }
  return *this;
}

Tween& Tween::SetTimeBase(TimeBase base) {
  if (_core) _core->Base = base;
  return *this;
}

Tween& Tween::LinkTo(Lifetime& other) {
  if (_core) other.Own(_core);
  return *this;
}

Tween& Tween::KeepAfterCompletion() {
  if (_core) _core->Kept = true;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> action) {
  if (_core) _core->Started.push_back(std::move(action));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  if (_core) _core->Completed.push_back(std::move(action));
  return *this;
}

Tween& Tween::OnKill(std::function<void()> action) {
  if (_core) _core->Killed.push_back(std::move(action));
  return *this;
}

void Tween::Kill(bool complete) {
  const auto core = _core;  // A callback may drop or replace this handle.
  if (!core || core->Ended) return;
  if (complete && !core->IsComplete) {
    const double end = core->Loops < 0 ? core->Delay + core->Duration * (core->LoopIndex + 1.0) : core->Total();
    Guarded(core->Owner.Get(), [&] { core->Goto(end); });
    core->Complete();
  }
  // Does nothing if Complete has already ended the core; a kept tween is ended here.
  core->End();
}

void Tween::Pause() {
  if (_core) _core->Paused = true;
}

void Tween::Play() {
  if (_core) _core->Paused = false;
}

bool Tween::Restart(bool includeDelay) {
  // A completed tween can restart only if it was kept, since Complete ends the others.
  if (!_core || _core->Ended) return false;
  _core->Rewind();
  if (!includeDelay) _core->Elapsed = _core->Delay;
  return true;
}

bool Tween::IsActive() const { return _core && !_core->Ended; }

bool Tween::IsPlaying() const { return IsActive() && !_core->Paused && !_core->IsComplete; }

bool Tween::IsComplete() const { return _core && _core->IsComplete; }

float Tween::Duration() const { return _core ? _core->Duration : 0; }

ActivityHandle Tween::Handle() const { return ActivityHandle(_core); }

Wait operator co_await(const Tween& tween) {
  // Looked at in the Tweens phase, where subscribers such as the runner go before tasks, so the
  // waiter wakes in the frame the tween completes. A paused tween keeps it waiting.
  return Until([core = tween._core] { return !core || core->Ended || core->IsComplete; }, Phase::Tweens);
}

}  // namespace engine
