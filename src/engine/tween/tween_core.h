#pragma once

// The inside of tweens: only the files of this folder include this.

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/curve.h"
#include "engine/tween/tween.h"

namespace engine {

// The timeline of a sequence: what plays when, in the order it was added.
struct SequenceTrack {
  struct Item {
    double Start = 0;
    double Span = 0;
    std::shared_ptr<TweenCore> Child;  // Empty for a callback.
    std::function<void()> Call;
  };

  // Brings every item to the sequence's time `t`: forwards in order, backwards newest first.
  void Render(double t, const Lifetime* owner);
  // Puts every item that has begun back at its start, and lets the callbacks fire again.
  void Rewind();
  double End() const;

  std::vector<Item> Items;
  double LastStart = 0;
  double Position = -1;
};

class TweenCore final : public Activity {
 public:
  // Renders the tween at `time`, counted from its start with the delay included.
  void Goto(double time);
  // Moves it on by a frame of its time base, and completes it at its end.
  void Advance(double seconds);
  void Complete();
  void Rewind();
  double Total() const;

  void End() override;
  bool HasEnded() const override { return Ended; }

  float Duration = 0;
  float Delay = 0;
  int Loops = 1;
  LoopType Loop = LoopType::Restart;
  Ease Shape = Tween::kDefaultEase;
  std::optional<Curve> ShapeCurve;
  TimeBase Base = TimeBase::Scaled;
  bool Kept = false;
  std::function<void()> Begin;
  std::function<void(float)> Apply;
  std::function<float()> Span;
  // Units a second, for a speed-based tween; its Duration is worked out when it begins.
  std::optional<float> Speed;
  std::optional<SequenceTrack> Track;
  std::vector<std::function<void()>> Started, Completed, Killed;
  Ref<Object> Owner;

  double Elapsed = 0;
  int LoopIndex = 0;
  bool HasBegun = false;
  bool Paused = false;
  bool IsComplete = false;
  bool Ended = false;
  bool Nested = false;

 private:
  void RenderLoop(int loop, double fraction);
};

// Plays the tweens that stand by themselves, in the order they were made, once each frame.
class TweenRunner final : public Object {
 public:
  TweenRunner();
  void Add(std::shared_ptr<TweenCore> tween) { _tweens.push_back(std::move(tween)); }

 private:
  void Step();

  std::vector<std::shared_ptr<TweenCore>> _tweens;
};

}  // namespace engine
