/*
 * Sets up an animator from its controller, takes parameter changes and state requests, and tells
 * listeners what happened. CreateStep makes one value per parameter and one playback record per
 * layer, in the controller's order, so an index into the controller's lists also serves for
 * _values and _layers. Enabling puts the layers in their default states and subscribes the frame's
 * work. Enters, exits and clip events wait as notices in _notices until Flush emits them.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animator_parts.h"
#include "engine/content/fields.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(Animator);

std::optional<HumanBone> HumanBoneNamed(std::string_view name) {
  for (const Enumerator& bone : Enumerators<HumanBone>()) {
    // Count is the size of the bone array, so as a bone it would index past the end.
    if (bone.Name == name && bone.Value != static_cast<int>(HumanBone::Count))
      return static_cast<HumanBone>(bone.Value);
  }
  return std::nullopt;
}

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(Fields& fields) {
  REQUIRED_FIELD(_controller);
  std::map<std::string, Ref<SceneObject>> bones;
  fields("_bones", bones);
  for (const auto& [name, object] : bones) {
    const std::optional<HumanBone> bone = HumanBoneNamed(name);
    fields.Check(bone.has_value(), fmt::format("\"{}\" is not a humanoid bone", name));
    _bones[static_cast<size_t>(*bone)] = object;
  }
}

void Animator::CreateStep() {
  if (!_controller) return;
  for (const AnimatorParameter& parameter : _controller->Parameters()) _values.push_back(parameter.Default);
  _layers.resize(_controller->Layers().size());
  for (size_t i = 0; i < _layers.size(); ++i) {
    const AnimatorLayer& layer = _controller->Layers()[i];
    LayerPlayback& run = _layers[i];
    // The first layer has a fixed weight of 1, whatever its content says; SetLayerWeight leaves it
    // alone too.
    run.Weight = i == 0 ? 1 : layer.Weight;
    // Taken from the names written, not from the objects found, so a mask whose names all fail
    // still counts as a mask.
    run.HasMask = !layer.Mask.empty();
    for (const std::string& entry : layer.Mask) {
      const std::optional<HumanBone> bone = HumanBoneNamed(entry);
      Ref<SceneObject> object = bone ? Bone(*bone) : Ref<SceneObject>();
      // Reached for a plain path, and also for a bone name that the content maps to no object.
      if (!object) object = AtPath(entry);
      if (!object)
        LogWarning("{}: the mask of layer \"{}\" names \"{}\", which is not here", DebugName(), layer.Name, entry);
      run.MaskObjects.push_back(object);
    }
  }
  // Every clip binds now, so that each object's rest pose is the one it was made with.
  for (const AnimatorLayer& layer : _controller->Layers()) {
    for (const AnimatorState& state : layer.States) {
      if (state.Clip) Bind(state.Clip);
      for (const BlendChild& child : state.Blend) Bind(child.Clip);
    }
  }
  // Mapped bones become targets even when no clip moves them.
  for (const Ref<SceneObject>& bone : _bones) {
    if (bone) AddTarget(*bone, false);
  }
}

void Animator::EnableStep() {
  if (!_controller) return;
  for (size_t i = 0; i < _layers.size(); ++i) {
    LayerPlayback& run = _layers[i];
    // Playback starts afresh, while _values is not touched and so carries the parameters over from
    // before.
    run.Fade = run.Faded = 0;
    run.From = -1;
    run.FromPose = false;
    run.State = _controller->Layers()[i].DefaultState;
    run.Time = run.PreviousTime = 0;
    run.Fresh = true;
    // Only queued: listeners hear of it at the next Flush, not while the component is being
    // enabled.
    _notices.push_back({Notice::Kind::Enter, 0, {}, static_cast<int>(i), run.State});
  }
  _animating = OnPhase(Phase::Animation).Subscribe(*this, [this] { Update(); });
  // Captured late in the frame, so that the poses include what inverse kinematics did after the
  // animation.
  _capturing = OnPhase(Phase::Late).Subscribe(*this, [this] { CapturePoses(); });
}

void Animator::DisableStep() {
  _animating.Cancel();
  _capturing.Cancel();
  for (size_t i = 0; i < _layers.size(); ++i) {
    LayerPlayback& run = _layers[i];
    // During a fade two states count as entered, so both are left, the one faded from first. A
    // fade from a pose has no source state to report.
    if (run.InTransition() && !run.FromPose)
      _notices.push_back({Notice::Kind::Exit, 0, {}, static_cast<int>(i), run.From});
    if (run.State >= 0) _notices.push_back({Notice::Kind::Exit, 0, {}, static_cast<int>(i), run.State});
    run.Fade = 0;
  }
  // The frame update is cancelled by now, so the exits have to be told here.
  Flush();
}

int Animator::ParameterIndex(AnimatorId parameter, std::optional<ParameterType> type) const {
  const auto all = _controller ? _controller->Parameters() : std::span<const AnimatorParameter>();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].Id != parameter) continue;
    // A trigger also takes a bool, but a bool does not take a trigger. Without a type, as when
    // Value reads, every kind fits.
    const bool fits =
        !type || all[i].Type == *type || (*type == ParameterType::Bool && all[i].Type == ParameterType::Trigger);
    if (fits) return static_cast<int>(i);
    LogError("{}: the parameter \"{}\" is a {}", DebugName(), all[i].Name, EnumName(all[i].Type));
    return -1;
  }
  LogError("{}: there is no parameter with the id {:#010x}", DebugName(), parameter.Value);
  return -1;
}

void Animator::Set(AnimatorId parameter, ParameterType type, double value) {
  const int index = ParameterIndex(parameter, type);
  if (index >= 0) _values[index] = value;
}

// All kinds share one double, which holds any int exactly. GetInt cuts the fraction off, so a
// stored 2.7 reads as 2.
double Animator::Value(AnimatorId parameter) const {
  const int index = ParameterIndex(parameter, std::nullopt);
  return index >= 0 ? _values[index] : 0;
}

int Animator::LayerIndex(std::string_view name) const {
  const auto layers = _controller->Layers();
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

float Animator::LayerWeight(int layer) const { return _layers.at(layer).Weight; }

void Animator::SetLayerWeight(int layer, float weight) {
  // Negative indices are ignored along with layer 0, but one past the last layer throws from at().
  if (layer > 0) _layers.at(layer).Weight = Clamp01(weight);
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
  const LayerPlayback& run = _layers.at(layer);
  // A negative state means that the layer has none, and the result is then all defaults.
  if (run.State < 0) return {};
  const AnimatorState& state = _controller->Layers()[layer].States[run.State];
  return {state.Id, state.Name, static_cast<float>(run.Time), StateLength(state), state.Loops()};
}

bool Animator::IsInTransition(int layer) const { return _layers.at(layer).InTransition(); }

void Animator::Play(AnimatorId state, float fade, int layer, float normalizedTime) {
  if (!IsActiveAndEnabled()) return;
  if (layer < 0 || layer >= static_cast<int>(_layers.size())) {
    LogError("{}: there is no layer {}", DebugName(), layer);
    return;
  }
  const int index = _controller->Layers()[layer].FindState(state);
  if (index < 0) {
    LogError("{}: layer {} has no state with the id {:#010x}", DebugName(), layer, state.Value);
    return;
  }
  StartTransition(layer, index, fade, normalizedTime);
  // Listeners run before Play returns, and they also hear any notices still queued from earlier.
  Flush();
}

const AnimationClip* Animator::StateClip(AnimatorId state, int layer) const {
  const auto layers = _controller->Layers();
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
  const int index = layers[layer].FindState(state);
  if (index < 0 || !layers[layer].States[index].Clip) return nullptr;
  return Played(layers[layer].States[index].Clip).get();
}

float Animator::ClipLength(std::string_view clipName) const {
  // Overrides are keyed by the name of the clip they replace, not by their own name.
  if (const auto found = _overrides.find(clipName); found != _overrides.end()) return found->second->Length();
  for (const AnimatorLayer& layer : _controller->Layers()) {
    for (const AnimatorState& state : layer.States) {
      if (state.Clip && state.Clip->Name() == clipName) return Played(state.Clip)->Length();
      for (const BlendChild& child : state.Blend) {
        if (child.Clip->Name() == clipName) return Played(child.Clip)->Length();
      }
    }
  }
  return 0;
}

void Animator::OverrideClip(std::string_view clipName, Asset<AnimationClip> clip) {
  if (!clip) {
    if (const auto found = _overrides.find(clipName); found != _overrides.end()) _overrides.erase(found);
    return;
  }
  // Binding comes first, so the clip's paths are already matched to objects when a state plays it,
  // and before the move below empties the handle.
  Bind(clip);
  _overrides.insert_or_assign(std::string(clipName), std::move(clip));
}

void Animator::AddEvent(std::string_view clipName, AnimationEvent event) {
  auto& events = _addedEvents[std::string(clipName)];
  // Finds the place after all events of the same or an earlier time. Adding one at 0.5 to events
  // at 0.2, 0.5 and 0.8 puts it third, so equal times keep the order of adding.
  const auto after = std::upper_bound(events.begin(), events.end(), event.Time,
                                      [](float time, const AnimationEvent& other) { return time < other.Time; });
  events.insert(after, std::move(event));
}

void Animator::RemoveAddedEvents(std::string_view clipName, std::string_view eventName) {
  // A name without added events is left without an entry, which operator[] would have created.
  const auto found = _addedEvents.find(clipName);
  if (found == _addedEvents.end()) return;
  std::erase_if(found->second, [&](const AnimationEvent& event) { return event.Name == eventName; });
}

void Animator::Flush() {
  // The queue is emptied before anything is emitted, because a listener may call Play, which adds
  // notices and flushes again. Those go out at once, ahead of the rest of this batch, and no
  // notice is told twice.
  const std::vector<Notice> notices = std::exchange(_notices, {});
  for (const Notice& notice : notices) {
    if (notice.What == Notice::Kind::Event) {
      _events.Emit(notice.Event);
      continue;
    }
    const AnimatorState& state = _controller->Layers()[notice.Layer].States[notice.State];
    const AnimatorStateChange change{notice.Layer, state.Id, state.Name};
    (notice.What == Notice::Kind::Enter ? _entered : _exited).Emit(change);
  }
}

}  // namespace engine
