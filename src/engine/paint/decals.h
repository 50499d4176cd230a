#pragma once

// Splats of paint that stay where they landed: on a limb, a weapon or a crate they are held in that object's space
// and move with it; on the ground they stay put. Each is a few flat discs drawn just above the surface, shrunk to
// stay on it, with all other cylinders in one instanced call. The cost is bounded: past a total or a per-object cap
// the oldest splat fades out, and nothing is allocated per splat once the store has been made.

#include <array>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/scenery.h"
#include "engine/scene/layers.h"

namespace engine {

struct DecalStyle;
class SceneObject;
class Collider;

// The world's decals: SystemOf<Decals>().
class Decals : public Object, public ShapeSource {
 public:
  static constexpr int kDefaultTotal = 160;
  static constexpr int kDefaultPerObject = 10;
  // Seconds that an evicted splat takes to fade out.
  static constexpr float kFadeSeconds = 0.5f;
  // How far before and beyond the point Project looks for a surface, in metres.
  static constexpr float kReach = 0.6f;

  Decals();
  ~Decals() override;

  // Sticks a splat onto `target` at a world point on its surface, facing out along `normal`; with no target it lies
  // in the world, on the ground. `tint` paints it in another colour than the style's. It is fitted to the target's
  // collider and drawn `raise` metres above it, for a target whose drawn shape stands proud of its collider. False,
  // and nothing painted, for a target that is gone or switched off, or a normal of zero length.
  bool Paint(const DecalStyle& style, Vec3 point, Vec3 normal, Ref<SceneObject> target = {},
             std::optional<Color> tint = {}, float raise = 0);
  // Looks along `direction` from a little before `point` to a little beyond it, and paints the first surface it
  // meets: the collider's object, or the floor plane y = 0 when no collider is in reach. False when there is none.
  bool Project(const DecalStyle& style, Vec3 point, Vec3 direction, std::optional<Color> tint = {},
               LayerMask layers = LayerMask::All());

  // Takes every splat away at once, or those on the object and its descendants. A scene unload clears them all, and
  // an object's go with it when it is destroyed or switched off (as a pool does with what it takes back).
  void Clear();
  void Clear(const SceneObject& root);

  // Splats that stay, without those fading out.
  int Count() const;
  int CountOn(const SceneObject& target) const;
  // Past `total` splats, or `perObject` on one moving object, the oldest fades out. Static objects and the ground
  // count only toward the total. Lowering them evicts at once.
  void SetLimits(int total, int perObject);
  int Total() const { return _total; }
  int PerObject() const { return _perObject; }

  void CollectShapes(ShapeList& into) const override;

 private:
  static constexpr int kMaxBlobs = 8;
  // Spare room for splats that are fading out; past it the oldest of them goes at once.
  static constexpr int kFadeRoom = 32;

  struct Blob {
    // Across the surface, in the splat's own plane.
    Vec2 Offset;
    Vec2 Size;
    float Turn = 0;
    float Lift = 0;
    Color Tint;
  };
  struct Decal {
    Ref<SceneObject> Target;
    bool Attached = false;
    // Only splats on moving objects count toward the per-object cap.
    bool Capped = false;
    // In the target's space when attached, else in the world's.
    Vec3 Position;
    Quat Rotation;
    std::array<Blob, kMaxBlobs> Blobs;
    int BlobCount = 0;
    // The main blob, its lobes and its core; droplets follow them.
    int BodyCount = 0;
    float Gloss = 0;
    float Emissive = 0;
    float Age = 0;
    // Seconds left while fading out; below 0 while it stays.
    float Fading = -1;
  };

  bool PaintOn(const DecalStyle& style, Vec3 point, Vec3 normal, Ref<SceneObject> target, const Collider* collider,
               std::optional<Color> tint, float raise = 0);
  void Advance(float seconds);
  void Compose(Decal& decal, const DecalStyle& style, std::optional<Color> tint) const;
  void Fit(Decal& decal, const Collider& collider, Vec3 point, Vec3 normal, Quat rotation) const;
  void MakeRoom(const SceneObject* target);
  void Evict(const SceneObject* target, int keep);
  bool Gone(const Decal& decal) const;

  std::vector<Decal> _decals;
  int _total = kDefaultTotal;
  int _perObject = kDefaultPerObject;
  int _painted = 0;
};

}  // namespace engine
