// What the animator's clips move: objects found by path, their rest poses, events in a span of time, and motion.

#include <algorithm>
#include <cmath>

#include "engine/animation/animator_parts.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A span of time that covers this many loops or more is a stall, not a frame.
constexpr int kMostLoopsInAFrame = 256;

}  // namespace

// Looks the clip up by name among the overrides and otherwise hands back the argument. The result
// refers either into _overrides or to the argument itself, so keep it no longer than both stay
// unchanged.
const Asset<AnimationClip>& Animator::Played(const Asset<AnimationClip>& clip) const {
  if (!_overrides.empty()) {
    if (const auto found = _overrides.find(clip->Name()); found != _overrides.end()) return found->second;
  }
  return clip;
}

// Resolves each track of a clip to an index into _targets, once per clip. Later calls return the
// stored binding and do not walk the paths again, so the warning for a missing object comes once
// per binding.
const Animator::Binding& Animator::Bind(const Asset<AnimationClip>& asset) {
  const AnimationClip& clip = *asset;
  if (const auto found = _bindings.find(&clip); found != _bindings.end()) return found->second;
  Binding binding;
  // The binding keeps the clip alive, so that its address cannot come back as another clip's.
  binding.Clip = asset;
  for (const BoneTrack& track : clip.Tracks()) {
    const Ref<SceneObject> object = AtPath(track.Path);
    if (!object)
      LogWarning("{}: the clip \"{}\" moves \"{}\", which is not here", DebugName(), clip.Name(), track.Path);
    // A missing object still takes a place, as -1, because SampleState pairs Targets[i] with
    // Tracks()[i]. Leaving it out would move every later track onto the wrong object.
    binding.Targets.push_back(object ? AddTarget(*object, true) : -1);
  }
  return _bindings.emplace(&clip, std::move(binding)).first->second;
}

// Gives an object one index, however many clips move it. The rest pose is its local pose at the
// first call, so an object must be added before anything has posed it. Animated can only turn on
// here: a later call with false leaves it set.
int Animator::AddTarget(SceneObject& object, bool animated) {
  const auto [found, added] = _targetBySerial.emplace(object.Serial(), static_cast<int>(_targets.size()));
  if (added) _targets.push_back({&object, object.LocalPose(), false});
  _targets[found->second].Animated |= animated;
  return found->second;
}

// Walks down from the animator's own object one name at a time: "Hips/Spine" takes the child Hips,
// then its child Spine. An empty path or "." gives the object itself, the first child of a
// matching name wins, and a missing name gives a null Ref.
Ref<SceneObject> Animator::AtPath(std::string_view path) const {
  Ref<SceneObject> object = &Self();
  while (!path.empty() && object) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // At the last name slash is npos, and npos + 1 wraps to 0, so substr would give the same path
    // again and the walk would not move on.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (name == ".") continue;
    const auto children = object->Children();
    const auto child =
        std::find_if(children.begin(), children.end(), [&](SceneObject* c) { return c->Name() == name; });
    object = child == children.end() ? Ref<SceneObject>() : Ref<SceneObject>(*child);
  }
  return object;
}

float Animator::StateLength(const AnimatorState& state) const {
  if (state.Clip) return Played(state.Clip)->Length();
  const float value = GetFloat(*state.BlendParameter);
  const auto above = std::find_if(state.Blend.begin(), state.Blend.end(),
                                  [&](const BlendChild& child) { return child.Threshold >= value; });
  if (above == state.Blend.begin()) return Played(above->Clip)->Length();
  if (above == state.Blend.end()) return Played(state.Blend.back().Clip)->Length();
  const auto below = std::prev(above);
  // With clips of 2 s at threshold 0 and 1 s at threshold 2, a value of 0.5 lies a quarter of the
  // way up and gives 1.75 s.
  return Lerp(Played(below->Clip)->Length(), Played(above->Clip)->Length(),
              InverseLerp(below->Threshold, above->Threshold, value));
}

float Animator::StateSpeed(const AnimatorState& state) const {
  return state.Speed * (state.SpeedParameter ? GetFloat(*state.SpeedParameter) : 1.0f);
}

// Gathers the events in (from, to], in seconds that keep counting across loops. With fresh set, an
// event exactly at from counts too, since no earlier span could have held it.
void Animator::CollectEvents(const AnimationClip& clip, double from, double to, bool fresh,
                             std::vector<Notice>& into) const {
  if (to < from) return;
  const auto added = _addedEvents.find(clip.Name());
  const std::span<const AnimationEvent> lists[2] = {
      clip.Events(), added == _addedEvents.end() ? std::span<const AnimationEvent>() : std::span(added->second)};
  const double length = clip.Length();
  // A clip that does not loop stops at its end, and so do its events.
  const double start = clip.Loops() ? from : std::min(from, length);
  const double end = clip.Loops() ? to : std::min(to, length);
  if (start == end && !fresh) return;
  const auto offer = [&](const AnimationEvent& event, double at) {
    if ((at > start || (fresh && at >= start)) && at <= end) {
      into.push_back({Notice::Kind::Event, to > from ? static_cast<float>((at - from) / (to - from)) : 0, event});
    }
  };
  const double first = clip.Loops() ? std::floor(start / length) : 0;
  const double last = clip.Loops() ? std::floor(end / length) : 0;
  // Each event is offered once per loop that the span touches. For a looping clip of 2 s and a
  // span from 1.9 to 2.3, loops 0 and 1 are tried: an event at 0.1 misses as 0.1 but falls in as
  // 2.1, halfway through the frame.
  for (double loop = first; loop <= last && loop - first < kMostLoopsInAFrame; ++loop) {
    for (const auto& list : lists) {
      for (const AnimationEvent& event : list) offer(event, loop * length + event.Time);
    }
  }
}

// True when the layer acts on the target. Answers are worked out in target order up to the one
// asked for and then kept, so moving an object in the hierarchy does not change an answer already
// stored.
bool Animator::IsMasked(int layer, int target) {
  LayerPlayback& run = _layers[layer];
  while (run.Masked.size() <= static_cast<size_t>(target)) {
    const SceneObject* object = _targets[run.Masked.size()].Object.Get();
    const bool masked =
        !run.HasMask ||
        (object && std::any_of(run.MaskObjects.begin(), run.MaskObjects.end(),
                               [&](const Ref<SceneObject>& under) { return under && object->IsUnder(*under); }));
    run.Masked.push_back(masked);
  }
  return run.Masked[target];
}

void Animator::CapturePoses() {
  _captured.resize(_targets.size());
  for (size_t i = 0; i < _targets.size(); ++i) {
    if (const SceneObject* object = _targets[i].Object.Get()) _captured[i] = object->WorldPose();
  }
  _capturedFrame = Time().Frame();
  _capturedAt = Time().Now();
}

void Animator::TakePreviousPoses() {
  // Only poses captured in the frame just before count as previous. After a gap the span is 0 and
  // the list is empty, so the velocity queries report nothing instead of a jump.
  const bool continues = _capturedFrame == Time().Frame() - 1;
  _previousFrame = Time().Frame();
  _span = continues ? Time().Now() - _capturedAt : 0;
  if (continues)
    _previous = _captured;
  else
    _previous.clear();
}

int Animator::TargetIndex(const SceneObject& object) const {
  const auto found = _targetBySerial.find(object.Serial());
  // A target added after the last capture has an index past the end of _previous, and so no
  // earlier pose to compare with.
  if (found == _targetBySerial.end() || found->second >= static_cast<int>(_previous.size())) return -1;
  if (_span <= 0 || _previousFrame != Time().Frame()) return -1;
  return found->second;
}

std::optional<Pose> Animator::PreviousWorldPose(const SceneObject& object) const {
  const int index = TargetIndex(object);
  if (index < 0) return std::nullopt;
  return _previous[index];
}

Vec3 Animator::Velocity(const SceneObject& object) const {
  const int index = TargetIndex(object);
  if (index < 0) return {};
  return (object.Position() - _previous[index].Position) / static_cast<float>(_span);
}

Vec3 Animator::AngularVelocity(const SceneObject& object) const {
  const int index = TargetIndex(object);
  if (index < 0) return {};
  Quat turn = Normalized(object.Rotation() * Inverse(_previous[index].Rotation));
  // A quaternion and its negative are the same rotation. Keeping w positive picks the shorter way
  // round, so a turn of 350 degrees is read as 10 degrees the other way.
  if (turn.w < 0) turn = -turn;
  const Vec3 axis(turn.x, turn.y, turn.z);
  const float sine = Length(axis);
  if (sine < kEpsilon) return {};
  // The vector part has the length of the sine of half the angle, hence the doubling. A quarter
  // turn has sine and w both near 0.707, which gives pi / 2; over 0.5 s that is pi radians a
  // second.
  const float radians = 2 * std::atan2(sine, turn.w);
  return axis / sine * (radians / static_cast<float>(_span));
}

}  // namespace engine
