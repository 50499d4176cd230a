#pragma once

// The animator's inner records, shared by its source files and by no one else.

#include <vector>

#include "engine/animation/animator.h"

namespace engine {

// Something to tell once the pose is written.
struct Animator::Notice {
  enum class Kind { Event, Enter, Exit };
  Kind What = Kind::Event;
  float When = 0;  // How far into the frame an event fell, 0..1, so that those of several clips interleave.
  AnimationEvent Event;
  int Layer = 0;
  int State = -1;
};

// How one layer plays. Times are normalised and unwrapped.
struct LayerPlayback {
  int State = -1;
  double Time = 0;
  double PreviousTime = 0;
  bool Fresh = true;  // The state's first moment has yet to fire its events.

  // The state being faded out of, unless the fade starts from a frozen pose because it cut another short.
  int From = -1;
  double FromTime = 0;
  bool FromFresh = false;
  bool FromPose = false;
  std::vector<Pose> Frozen;
  float Fade = 0;
  float Faded = 0;

  float Weight = 1;
  std::vector<Pose> Output;
  bool HasMask = false;
  std::vector<Ref<SceneObject>> MaskObjects;
  std::vector<char> Masked;  // By target, filled in as targets appear.

  bool InTransition() const { return Fade > 0 && Faded < Fade; }
};

}  // namespace engine
