#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/math/math.h"

namespace engine {

// How a channel moves between two keys. Smooth passes through every key on a cubic curve.
enum class Interpolation { Linear, Step, Smooth };

// A named moment of a clip, heard through Animator::Events(), with one argument of each kind.
struct AnimationEvent {
  float Time = 0;  // Seconds from the start of the clip.
  std::string Name;
  std::string String;
  int Int = 0;
  float Float = 0;

  void Describe(Fields& fields);
};

// The keys of one channel, in time order. Rotations are kept as quaternions in (x, y, z, w).
struct KeyTrack {
  std::vector<float> Times;
  std::vector<Vec4> Values;

  bool IsEmpty() const { return Times.empty(); }
  // Level before the first key and after the last.
  Vec4 Sample(float time, Interpolation mode, bool rotation) const;
};

// What a clip does to one object of the tree under the animator.
struct BoneTrack {
  // Names of children from the animator's object down, joined by slashes; empty for the object itself.
  std::string Path;
  Interpolation Mode = Interpolation::Linear;
  KeyTrack Position;
  KeyTrack Rotation;
  KeyTrack Scale;

  void Describe(Fields& fields);
  // Overwrites the channels that the track has, and leaves the others.
  void Sample(float time, Pose& pose) const;
};

// Keyframed motion of an object tree, with events. In content (under animation/):
//   {"type": "AnimationClip", "length": 1, "loop": true,
//    "tracks": [{"path": "Lid", "interpolation": "Smooth", "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]],
//                "rotation": [[0, [0, 90, 0]]]}],           // Euler degrees, or a quaternion [x, y, z, w]
//    "events": [{"time": 0.5, "name": "Top", "int": 2}]}
// Without a length, the clip ends at its last key.
class AnimationClip : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  // What overrides and look-ups call the clip: its "name", or else its file's.
  std::string Name() const { return _name.empty() ? AssetName() : _name; }
  // In seconds, always positive.
  float Length() const { return _length; }
  bool Loops() const { return _loop; }
  std::span<const BoneTrack> Tracks() const { return _tracks; }
  // Null when the clip does not move that path.
  const BoneTrack* Track(std::string_view path) const;
  // In time order.
  std::span<const AnimationEvent> Events() const { return _events; }
  // The moment within the clip `time` seconds after it began: wrapped when it loops, else held at the ends.
  float LocalTime(double time) const;

 private:
  std::string _name;
  float _length = 0;
  bool _loop = false;
  std::vector<BoneTrack> _tracks;
  std::vector<AnimationEvent> _events;
};

}  // namespace engine
