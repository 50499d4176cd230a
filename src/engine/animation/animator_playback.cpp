// The animator's frame: advance each layer, take a transition, sample, lay the layers over one another, write.

#include <algorithm>
#include <cmath>

#include "engine/animation/animator_parts.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Pose Blend(const Pose& from, const Pose& to, float t) {
  return {LerpUnclamped(from.Position, to.Position, t), SlerpUnclamped(from.Rotation, to.Rotation, t),
          LerpUnclamped(from.Scale, to.Scale, t)};
}

// Whether the exit time falls in (from, to]: in each loop when it is a fraction of a looping state, else once reached.
bool ReachesExitTime(double from, double to, float exitTime, bool loops) {
  if (!loops || exitTime >= 1) return to >= exitTime;
  // Asks whether some whole loop plus the exit time lies in the span. With 0.9, going from 1.8 to
  // 1.95 gives floor(1.05) = 1, above 0.9, so it is reached; from 1.95 to 2.1 gives floor(1.2) =
  // 1, not above 1.05, so it is not. Conditions that fail in that frame must wait for the next
  // loop, whereas a state that does not loop stays past its exit time.
  return to >= exitTime && std::floor(to - exitTime) > from - exitTime;
}

}  // namespace

// Previous poses are taken before anything moves, and notices go out only after the pose is
// written. Layers advance in order, so a trigger used up by one layer is already 0 when the layers
// above it are tested.
void Animator::Update() {
  const float seconds = DeltaTime();
  TakePreviousPoses();
  for (int layer = 0; layer < static_cast<int>(_layers.size()); ++layer) {
    Advance(layer, seconds);
    TakeTransition(layer);
  }
  for (int layer = 0; layer < static_cast<int>(_layers.size()); ++layer) {
    const std::optional<AnimatorId>& weight = _controller->Layers()[layer].WeightParameter;
    if (layer > 0 && weight) _layers[layer].Weight = Clamp01(GetFloat(*weight));
    Sample(layer);
  }
  WritePose();
  Flush();
}

void Animator::Advance(int layer, float seconds) {
  LayerPlayback& run = _layers[layer];
  const size_t firstEvent = _notices.size();
  // Remembered before Faded grows, because InTransition turns false in the very frame that
  // finishes the fade, and that frame still has to tell of the exit.
  const bool fading = run.InTransition();
  run.PreviousTime = run.Time;
  AdvanceState(layer, run.State, run.Time, run.Fresh, seconds);
  if (fading && !run.FromPose) AdvanceState(layer, run.From, run.FromTime, run.FromFresh, seconds);
  // Only the notices added by this call are sorted. The two fading states are collected one after
  // the other, and this puts their events in order of time.
  std::stable_sort(_notices.begin() + firstEvent, _notices.end(),
                   [](const Notice& a, const Notice& b) { return a.When < b.When; });
  if (!fading) return;
  run.Faded += seconds;
  if (run.InTransition()) return;
  // A fade from a frozen pose has no exit left to tell, since StartTransition told of both states
  // when it cut the earlier fade short.
  if (!run.FromPose) _notices.push_back({Notice::Kind::Exit, 0, {}, layer, run.From});
  run.Fade = run.Faded = 0;
  run.FromPose = false;
}

void Animator::AdvanceState(int layer, int index, double& time, bool& fresh, float seconds) {
  const AnimatorState& state = _controller->Layers()[layer].States[index];
  const double from = time;
  // Time counts in lengths of the state: 0.1 s at speed 2 in a state of 4 s adds 0.05. All clips
  // of a blend share this one time, which keeps them in step although their lengths differ;
  // collect turns it back into each clip's own seconds.
  time += seconds * StateSpeed(state) / StateLength(state);
  const auto collect = [&](const Asset<AnimationClip>& clip) {
    const AnimationClip& played = *Played(clip);
    CollectEvents(played, from * played.Length(), time * played.Length(), fresh, _notices);
  };
  if (state.Clip) {
    collect(state.Clip);
  } else {
    // The clips on either side of the parameter's value sound; at a threshold or beyond the ends, one alone.
    const float value = GetFloat(*state.BlendParameter);
    const auto above = std::find_if(state.Blend.begin(), state.Blend.end(),
                                    [&](const BlendChild& child) { return child.Threshold >= value; });
    if (above != state.Blend.end()) collect(above->Clip);
    if (above != state.Blend.begin() && (above == state.Blend.end() || above->Threshold > value)) {
      collect(std::prev(above)->Clip);
    }
  }
  fresh = false;
}

bool Animator::Holds(const AnimatorTransition& transition, int layer) const {
  const LayerPlayback& run = _layers[layer];
  const AnimatorState& state = _controller->Layers()[layer].States[run.State];
  // The exit time is measured on the state being played or faded into, also when an any-state
  // transition is tested during a fade.
  if (transition.ExitTime && !ReachesExitTime(run.PreviousTime, run.Time, *transition.ExitTime, state.Loops())) {
    return false;
  }
  return std::all_of(transition.Conditions.begin(), transition.Conditions.end(), [&](const AnimatorCondition& c) {
    // _values runs parallel to the controller's parameters, so the distance from the first
    // parameter is the index of the value.
    const double value = _values[_controller->FindParameter(c.Parameter) - _controller->Parameters().data()];
    switch (c.Test) {
      case Comparison::If:
        return value != 0;
      case Comparison::IfNot:
        return value == 0;
      case Comparison::Greater:
        return value > c.Value;
      case Comparison::Less:
        return value < c.Value;
      case Comparison::Equals:
        return value == c.Value;
      case Comparison::NotEquals:
        return value != c.Value;
    }
    return false;
  });
}

void Animator::TakeTransition(int layer) {
  const AnimatorLayer& states = _controller->Layers()[layer];
  const LayerPlayback& run = _layers[layer];
  const AnimatorTransition* taken = nullptr;
  for (const AnimatorTransition& transition : states.AnyState) {
    // Without the target test, a bool that stays true would restart its state every frame.
    if ((transition.ToSelf || transition.Target != run.State) && Holds(transition, layer)) {
      taken = &transition;
      break;
    }
  }
  if (!taken && !run.InTransition()) {
    for (const AnimatorTransition& transition : states.States[run.State].Transitions) {
      if (Holds(transition, layer)) {
        taken = &transition;
        break;
      }
    }
  }
  if (!taken) return;
  // Only the triggers of the transition taken are used up. Those of transitions that failed stay
  // set and can still fire in a later frame.
  for (const AnimatorCondition& condition : taken->Conditions) {
    const AnimatorParameter* parameter = _controller->FindParameter(condition.Parameter);
    if (parameter->Type == ParameterType::Trigger) _values[parameter - _controller->Parameters().data()] = 0;
  }
  StartTransition(layer, taken->Target, taken->Fade, taken->Offset);
}

// Makes state the current one and keeps what is needed to fade from the old one. With a fade, the
// old state's exit is told when Advance finishes the fade; without one, it is told here, as no
// fade will end later. Enter is always told at once, after any exits.
void Animator::StartTransition(int layer, int state, float fade, float normalizedTime) {
  LayerPlayback& run = _layers[layer];
  if (run.InTransition()) {
    // Cut short: what was on show fades out as it stands, and both states it was made of are left.
    run.Frozen = run.Output;
    if (!run.FromPose) _notices.push_back({Notice::Kind::Exit, 0, {}, layer, run.From});
    _notices.push_back({Notice::Kind::Exit, 0, {}, layer, run.State});
    run.FromPose = true;
  } else {
    run.From = run.State;
    run.FromTime = run.Time;
    run.FromFresh = run.Fresh;
    run.FromPose = false;
    if (fade <= 0) _notices.push_back({Notice::Kind::Exit, 0, {}, layer, run.From});
  }
  run.State = state;
  run.Time = run.PreviousTime = normalizedTime;
  run.Fresh = true;
  run.Fade = std::max(fade, 0.0f);
  run.Faded = 0;
  if (fade <= 0) run.FromPose = false;
  _notices.push_back({Notice::Kind::Enter, 0, {}, layer, state});
}

// Fills Output with the current state, then mixes in what is being faded out. In the frame a fade
// starts Faded is 0, so the old pose still shows in full; 0.05 s into a fade of 0.2 s the new
// state weighs 0.25.
void Animator::Sample(int layer) {
  LayerPlayback& run = _layers[layer];
  const AnimatorLayer& states = _controller->Layers()[layer];
  SampleState(states.States[run.State], run.Time, run.Output);
  if (!run.InTransition()) return;
  if (!run.FromPose) SampleState(states.States[run.From], run.FromTime, _scratch);
  std::vector<Pose>& from = run.FromPose ? run.Frozen : _scratch;
  const float weight = run.Faded / run.Fade;
  for (size_t i = 0; i < run.Output.size(); ++i) {
    // A frozen pose may be older than some targets. Those have no entry in it and fade from their
    // rest pose.
    run.Output[i] = Blend(i < from.size() ? from[i] : _targets[i].Rest, run.Output[i], weight);
  }
}

void Animator::SampleState(const AnimatorState& state, double normalizedTime, std::vector<Pose>& into) {
  const auto apply = [&](const Asset<AnimationClip>& asset, std::vector<Pose>& poses) {
    const AnimationClip& clip = *Played(asset);
    // Binding can add targets, so it has to come before poses is sized and filled.
    const Binding& binding = Bind(Played(asset));
    poses.resize(_targets.size());
    // Targets that this clip does not move lie at rest, and do not keep what an earlier sample
    // left in the buffer.
    for (size_t i = 0; i < _targets.size(); ++i) poses[i] = _targets[i].Rest;
    const float time = clip.LocalTime(normalizedTime * clip.Length());
    for (size_t track = 0; track < binding.Targets.size(); ++track) {
      if (binding.Targets[track] >= 0) clip.Tracks()[track].Sample(time, poses[binding.Targets[track]]);
    }
  };
  if (state.Clip) {
    apply(state.Clip, into);
    return;
  }
  const float value = GetFloat(*state.BlendParameter);
  const auto above = std::find_if(state.Blend.begin(), state.Blend.end(),
                                  [&](const BlendChild& child) { return child.Threshold >= value; });
  if (above == state.Blend.begin() || above == state.Blend.end() || above->Threshold == value) {
    apply(above == state.Blend.end() ? state.Blend.back().Clip : above->Clip, into);
    return;
  }
  const auto below = std::prev(above);
  // Both clips are bound before either is sampled. If binding the upper clip added targets after
  // into was sized, upper would be longer and the last loop would write past the end of into.
  Bind(Played(below->Clip));
  Bind(Played(above->Clip));
  std::vector<Pose> upper;
  apply(below->Clip, into);
  apply(above->Clip, upper);
  const float t = InverseLerp(below->Threshold, above->Threshold, value);
  for (size_t i = 0; i < upper.size(); ++i) into[i] = Blend(into[i], upper[i], t);
}

void Animator::WritePose() {
  _pose = _layers[0].Output;
  // Output has the size _targets had when the layer was sampled. Targets bound since then, by the
  // layers above for instance, start at rest.
  for (size_t i = _pose.size(); i < _targets.size(); ++i) _pose.push_back(_targets[i].Rest);
  for (int layer = 1; layer < static_cast<int>(_layers.size()); ++layer) {
    const LayerPlayback& run = _layers[layer];
    if (run.Weight <= 0) continue;
    for (int i = 0; i < static_cast<int>(run.Output.size()); ++i) {
      // Each layer is laid over the result of those below it. Output holds rest poses for targets
      // its clips leave alone, so an unmasked layer at weight 1 sends those back to rest.
      if (IsMasked(layer, i)) _pose[i] = Blend(_pose[i], run.Output[i], run.Weight);
    }
  }
  for (size_t i = 0; i < _targets.size(); ++i) {
    // Targets that are tracked but not animated keep the pose they have, and those whose object is
    // gone are passed over while their index stays in use.
    if (_targets[i].Animated && _targets[i].Object) _targets[i].Object->SetLocalPose(_pose[i]);
  }
}

}  // namespace engine
