#pragma once

// Values that move over time: a tween calls a setter with values between a start and an end, and a sequence plays
// tweens and callbacks on one timeline. Tweens advance in Phase::Tweens and end with their owner. Each callback is
// guarded by itself; a setter that throws, say through a dead Ref, ends its tween after one logged error.
//
//   MoveTo(*_lid, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Pop(); });
//   co_await RotateTo(Self(), Euler(0, 90, 0), 1);   // resumes when the turn completes or is killed

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/clock.h"
#include "engine/core/lifetime.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace engine {

struct Curve;
class TweenCore;
class Wait;

enum class LoopType {
  // Each loop starts again from the start.
  Restart,
  // Every second loop plays backwards.
  Yoyo,
};

// A handle to a tween; copies share it. An empty handle is inactive, and everything on it does nothing.
class Tween {
 public:
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  Tween() = default;
  // The engine of every tween: `begin` runs once the delay is over and takes the start values; `apply` then gets the
  // eased progress, 0 to 1, which back and elastic eases take beyond that range. Owned by `owner`. `span`, read once
  // `begin` has run, is how far the tween goes (units, or degrees for a turn); a speed-based tween needs it.
  static Tween Make(Lifetime& owner, float seconds, std::function<void()> begin, std::function<void(float)> apply,
                    std::function<float()> span = {});

  // Settings, made before the first frame of the tween.
  Tween& SetEase(Ease ease);
  // The curve maps progress 0..1 to eased progress; it replaces the ease.
  Tween& SetEase(const Curve& curve);
  Tween& SetDelay(float seconds);
  // Reads the tween's seconds as a speed, in units (or degrees) a second: once the delay is over and the start is
  // known, it lasts as long as its way takes at that speed, and no time at all when there is no way to go. Until
  // then its Duration is 0. In a sequence it keeps its number as seconds, since the sequence is laid out at once.
  Tween& SetSpeedBased();
  // Plays it `count` times in all; -1 loops until it is killed.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Real time goes on at a time scale of 0; scaled time, the default, does not.
  Tween& SetTimeBase(TimeBase base);
  // Ends it also with `other`, as well as with its owner.
  Tween& LinkTo(Lifetime& other);
  // Keeps it after it completes, so that Restart can play it again. It still ends with its owner or Kill.
  Tween& KeepAfterCompletion();
  Tween& OnStart(std::function<void()> action);
  Tween& OnComplete(std::function<void()> action);
  // Whenever it ends: completed, killed, or with its owner.
  Tween& OnKill(std::function<void()> action);

  // Ends it where it stands, or, with `complete`, at its end value and with its completion callback.
  void Kill(bool complete = false);
  void Pause();
  void Play();
  // Plays it again from its start, after its delay unless `includeDelay` is false, with the start values it read the
  // first time. False when it has ended.
  bool Restart(bool includeDelay = true);

  // Until it is killed or, unless kept, completes.
  bool IsActive() const;
  // Active, not paused and not yet complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  // One loop, without the delay.
  float Duration() const;
  ActivityHandle Handle() const;

  explicit operator bool() const { return _core != nullptr; }
  bool operator==(const Tween&) const = default;

 protected:
  friend class Sequence;
  friend Wait operator co_await(const Tween& tween);
  explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}
  std::shared_ptr<TweenCore> _core;
};

// Several tweens, intervals and callbacks on one timeline, which is itself a tween. A tween that goes into a sequence
// is played by the sequence from then on, so its own time base and pausing no longer count; it still ends with its
// owner, and the sequence then goes on without it. An endless tween in a sequence plays one loop. A sequence cannot
// change once it has begun.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(Lifetime& owner);

  // After everything so far.
  Sequence& Append(Tween tween);
  // At the same time as the last thing appended or joined.
  Sequence& Join(Tween tween);
  Sequence& Insert(float seconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> action);
  Sequence& InsertCallback(float seconds, std::function<void()> action);
};

// Awaiting a tween waits until it completes or ends; it resumes in the phase the tween ended in.
Wait operator co_await(const Tween& tween);

namespace detail {

inline float Interpolate(float from, float to, float t) { return LerpUnclamped(from, to, t); }
inline Vec2 Interpolate(Vec2 from, Vec2 to, float t) { return LerpUnclamped(from, to, t); }
inline Vec3 Interpolate(Vec3 from, Vec3 to, float t) { return LerpUnclamped(from, to, t); }
inline Color Interpolate(Color from, Color to, float t) { return LerpUnclamped(from, to, t); }
inline Quat Interpolate(Quat from, Quat to, float t) { return SlerpUnclamped(from, to, t); }

inline float Span(float from, float to) { return std::abs(to - from); }
inline float Span(Vec2 from, Vec2 to) { return Distance(from, to); }
inline float Span(Vec3 from, Vec3 to) { return Distance(from, to); }
float Span(Color from, Color to);
inline float Span(Quat from, Quat to) { return Angle(from, to); }

}  // namespace detail

// Calls `set` with values from `from` to `to`: floats, Vec2, Vec3, Color and Quat.
template <class T, std::invocable<T> Set>
Tween TweenValue(Lifetime& owner, T from, std::type_identity_t<T> to, float seconds, Set set) {
  return Tween::Make(
      owner, seconds, {}, [=](float t) mutable { set(detail::Interpolate(from, to, t)); },
      [=] { return detail::Span(from, to); });
}

// Reads the start with `get` when the tween starts, after its delay, and calls `set` on the way to `to`.
template <std::invocable Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
requires std::invocable<Set&, T> Tween TweenTo(Lifetime& owner, Get get, Set set, std::type_identity_t<T> to,
                                               float seconds) {
  const auto from = std::make_shared<T>();
  return Tween::Make(
      owner, seconds, [=]() mutable { *from = get(); },
      [=](float t) mutable { set(detail::Interpolate(*from, to, t)); }, [=] { return detail::Span(*from, to); });
}

}  // namespace engine
