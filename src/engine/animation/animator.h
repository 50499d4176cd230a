#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/human_bone.h"
#include "engine/scene/component.h"

namespace engine {

struct LayerPlayback;

// Where a layer stands. `NormalizedTime` counts whole loops in its integer part.
struct AnimatorStateInfo {
  AnimatorId Id;
  std::string_view Name;  // Valid while the animator lives.
  float NormalizedTime = 0;
  float Length = 0;  // Seconds, at speed 1.
  bool Loops = false;
};

// A layer entering or leaving a state. A state is entered when a transition to it begins, and left when it no longer
// counts: at the end of the fade out of it, when a new transition cuts the fade short, or when the animator stops.
struct AnimatorStateChange {
  int Layer = 0;
  AnimatorId State;
  std::string_view Name;  // Valid during the call.
};

// Plays an AnimatorController on the object tree below its object, in Phase::Animation:
//   "Animator": {"_controller": "animation/box", "_bones": {"Hips": "Hips", "Head": "Head"}}
// Each frame the layers advance, their transitions are tested, and the objects that the clips name are posed.
// Events, enters and exits are told once the pose is written, in the order they happened. While it is off the pose
// holds; turning it on again starts every layer in its default state, with the parameters kept.
class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  void Describe(Fields& fields) override;
  void CreateStep() override;
  void EnableStep() override;
  void DisableStep() override;

  const AnimatorController& Controller() const { return *_controller; }

  // An unknown parameter, or one of another kind, is logged as an error and left alone. A bool read of a trigger
  // tells whether it is set. A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetBool(AnimatorId parameter, bool value) { Set(parameter, ParameterType::Bool, value ? 1 : 0); }
  void SetInt(AnimatorId parameter, int value) { Set(parameter, ParameterType::Int, value); }
  void SetFloat(AnimatorId parameter, float value) { Set(parameter, ParameterType::Float, value); }
  void SetTrigger(AnimatorId parameter) { Set(parameter, ParameterType::Trigger, 1); }
  void ResetTrigger(AnimatorId parameter) { Set(parameter, ParameterType::Trigger, 0); }
  bool GetBool(AnimatorId parameter) const { return Value(parameter) != 0; }
  int GetInt(AnimatorId parameter) const { return static_cast<int>(Value(parameter)); }
  float GetFloat(AnimatorId parameter) const { return static_cast<float>(Value(parameter)); }

  // Moves a layer to a state now, from `normalizedTime`, fading over `fade` seconds; playing the current state again
  // restarts it. Does nothing while the animator is off; an unknown state is logged as an error.
  void Play(AnimatorId state, float fade = 0, int layer = 0, float normalizedTime = 0);
  // During a transition, the state it goes to.
  AnimatorStateInfo CurrentState(int layer = 0) const;
  bool IsInState(AnimatorId state, int layer = 0) const { return CurrentState(layer).Id == state; }
  bool IsInTransition(int layer = 0) const;
  // -1 when there is none.
  int LayerIndex(std::string_view name) const;
  float LayerWeight(int layer) const;
  // A layer with a weight parameter takes its weight from it each frame instead.
  void SetLayerWeight(int layer, float weight);

  // The length in seconds of the clip of that name that a state plays, overrides counted; 0 when none does.
  float ClipLength(std::string_view clipName) const;
  // The clip a state of that name plays on the layer, overrides counted; null for a blend or an unknown state.
  const AnimationClip* StateClip(AnimatorId state, int layer = 0) const;
  // For this animator only, states that play the clip named `clipName` play `clip` instead; null undoes it.
  void OverrideClip(std::string_view clipName, Asset<AnimationClip> clip);
  // For this animator only, the clip of that name (as played, after overrides) also has this event.
  void AddEvent(std::string_view clipName, AnimationEvent event);
  // Takes back the events of that name added to the clip of that name; the clip's own stay.
  void RemoveAddedEvents(std::string_view clipName, std::string_view eventName);

  const Signal<AnimationEvent>& Events() const { return _events; }
  const Signal<AnimatorStateChange>& StateEntered() const { return _entered; }
  const Signal<AnimatorStateChange>& StateExited() const { return _exited; }

  // Empty when the content maps no object to the bone.
  Ref<SceneObject> Bone(HumanBone bone) const { return _bones[static_cast<size_t>(bone)]; }

  // How an animated object or bone moved from the end of the previous frame to its pose now, IK included: metres
  // and radians per second, in world space. Known from Phase::Animation to the end of the frame, and only in a frame
  // that follows another animated one; zero otherwise, and for an object that is neither animated nor a bone.
  Vec3 Velocity(const SceneObject& object) const;
  Vec3 AngularVelocity(const SceneObject& object) const;
  // Its world pose at the end of the previous frame, when known.
  std::optional<Pose> PreviousWorldPose(const SceneObject& object) const;

 private:
  struct Notice;
  struct Binding {
    Asset<AnimationClip> Clip;
    std::vector<int> Targets;  // By track; -1 where the path leads nowhere.
  };
  struct Target {
    Ref<SceneObject> Object;
    Pose Rest;
    bool Animated = false;
  };

  void Set(AnimatorId parameter, ParameterType type, double value);
  double Value(AnimatorId parameter) const;
  int ParameterIndex(AnimatorId parameter, std::optional<ParameterType> type) const;

  // Playback, in animator_playback.cpp.
  void Update();
  void Advance(int layer, float seconds);
  void AdvanceState(int layer, int state, double& time, bool& fresh, float seconds);
  void TakeTransition(int layer);
  bool Holds(const AnimatorTransition& transition, int layer) const;
  void StartTransition(int layer, int state, float fade, float normalizedTime);
  void Sample(int layer);
  void SampleState(const AnimatorState& state, double normalizedTime, std::vector<Pose>& into);
  void WritePose();
  void Flush();

  // Clips and the objects they move, in animator_binding.cpp.
  const Asset<AnimationClip>& Played(const Asset<AnimationClip>& clip) const;
  const Binding& Bind(const Asset<AnimationClip>& clip);
  int AddTarget(SceneObject& object, bool animated);
  Ref<SceneObject> AtPath(std::string_view path) const;
  float StateLength(const AnimatorState& state) const;
  float StateSpeed(const AnimatorState& state) const;
  void CollectEvents(const AnimationClip& clip, double from, double to, bool fresh, std::vector<Notice>& into) const;
  bool IsMasked(int layer, int target);
  void TakePreviousPoses();
  void CapturePoses();
  int TargetIndex(const SceneObject& object) const;

  Asset<AnimatorController> _controller;
  std::array<Ref<SceneObject>, static_cast<size_t>(HumanBone::Count)> _bones;
  std::vector<double> _values;
  std::vector<LayerPlayback> _layers;
  std::vector<Target> _targets;
  std::map<uint64_t, int> _targetBySerial;
  std::map<const AnimationClip*, Binding> _bindings;
  std::map<std::string, Asset<AnimationClip>, std::less<>> _overrides;
  std::map<std::string, std::vector<AnimationEvent>, std::less<>> _addedEvents;
  std::vector<Pose> _pose;
  std::vector<Pose> _scratch;
  std::vector<Notice> _notices;
  std::vector<Pose> _captured;
  std::vector<Pose> _previous;
  int64_t _capturedFrame = -1;
  int64_t _previousFrame = -1;
  double _capturedAt = 0;
  double _span = 0;
  Signal<AnimationEvent> _events;
  Signal<AnimatorStateChange> _entered;
  Signal<AnimatorStateChange> _exited;
  ActivityHandle _animating;
  ActivityHandle _capturing;
};

}  // namespace engine
