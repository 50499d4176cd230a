#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The bones of a humanoid rig that game code asks an animator for. Content spells them as here.
enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  LeftToes,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  RightToes,
  Count,
};

// The bone that content spells so, if any.
std::optional<HumanBone> HumanBoneNamed(std::string_view name);

}  // namespace engine
