/*
 * Keeps a bounded store of paint splats and draws them as flat cylinders. Paint and Project both
 * end in PaintOn, which makes room first, then composes random blobs, fits them to the collider
 * and stores the pose in the target's space. Advance ages the splats each frame and erases those
 * faded out or whose target has gone, while CollectShapes turns the rest into world shapes. The
 * store stays in painting order, and eviction relies on it to find the oldest.
 */
#include "engine/paint/decals.h"

#include <algorithm>
#include <stdexcept>

#include "engine/paint/decal_style.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Paint lies this far above its surface, each newer splat a little higher, so that overlapping ones never flicker.
constexpr float kLift = 0.003f;
constexpr float kLayerStep = 0.0008f;
// The lift cycles through five heights, 3.0, 3.8, 4.6, 5.4 and 6.2 mm, then starts again at 3.0,
// so it never piles up.
constexpr int kLayers = 5;
constexpr float kCoreLift = 0.0015f;
constexpr float kThickness = 0.002f;
// A splat shrinks until its rim, this far inside the surface, is within the collider: off an edge, or lifting from
// a curve by more than this, it would float.
constexpr float kFitDepth = 0.015f;
constexpr float kFitShrink = 0.8f;
// Seven steps of 0.8 bring a splat down to about 0.21 of its size at the least.
constexpr int kFitSteps = 7;
constexpr int kRimPoints = 12;
// A fresh splat grows to its size over this long, from this part of it.
constexpr float kGrowSeconds = 0.08f;
constexpr float kGrowFrom = 0.55f;

Vec3 InPlane(Vec2 offset) { return {offset.x, 0, offset.y}; }

// A point of a blob's rim, in the splat's space, at `degrees` round it.
Vec3 Rim(Vec2 offset, Vec2 size, float turn, float degrees) {
  const Vec3 edge(size.x / 2 * std::cos(Radians(degrees)), 0, size.y / 2 * std::sin(Radians(degrees)));
  return InPlane(offset) + AngleAxis(turn, kUp) * edge;
}

}  // namespace

Decals::Decals() {
  // Made first, so that the scenery outlives the decals that it lists.
  SystemOf<Scenery>().Sources.Add(this);
  _decals.reserve(_total + kFadeRoom);
  OnPhase(Phase::Presentation).Subscribe(*this, [this] { Advance(DeltaTime()); });
  World::Current().SceneUnloading().Subscribe(*this, [this] { Clear(); });
}

Decals::~Decals() { SystemOf<Scenery>().Sources.Remove(this); }

bool Decals::Paint(const DecalStyle& style, Vec3 point, Vec3 normal, Ref<SceneObject> target, std::optional<Color> tint,
                   float raise) {
  // A handle that was given but has gone is not the ground.
  if (target.Id() != ObjectId() && !target) return false;
  return PaintOn(style, point, normal, target, target ? target->Get<Collider>().Get() : nullptr, tint, raise);
}

bool Decals::Project(const DecalStyle& style, Vec3 point, Vec3 direction, std::optional<Color> tint, LayerMask layers) {
  if (!IsFinite(point) || !IsFinite(direction)) throw std::invalid_argument("a decal needs a finite point and way");
  if (LengthSquared(direction) < kEpsilon * kEpsilon) return false;
  const Ray ray{point - Normalized(direction) * kReach, Normalized(direction)};
  if (const auto hit = Raycast(ray, kReach * 2, {.Layers = layers, .HitTriggers = false}))
    return PaintOn(style, hit->Point, hit->Normal, &hit->Collider->Self(), hit->Collider.Get(), tint);
  // Only a ray heading down can meet the floor, and the test also keeps a zero out of the
  // division. A point 0.1 m up, looked at straight down, starts the ray at 0.7 and gives a
  // distance of 0.7, within the 1.2 allowed.
  if (ray.Direction.y > -kEpsilon) return false;
  const float distance = -ray.Origin.y / ray.Direction.y;
  if (distance < 0 || distance > kReach * 2) return false;
  return PaintOn(style, ray.At(distance), kUp, {}, nullptr, tint);
}

bool Decals::PaintOn(const DecalStyle& style, Vec3 point, Vec3 normal, Ref<SceneObject> target,
                     const Collider* collider, std::optional<Color> tint, float raise) {
  if (!IsFinite(point) || !IsFinite(normal)) throw std::invalid_argument("a decal needs a finite point and normal");
  if (LengthSquared(normal) < kEpsilon * kEpsilon) return false;
  if (target && (!target->IsActive() || target->IsDoomed())) return false;
  const Vec3 up = Normalized(normal);
  // Spun at random about its own up axis first, then tilted onto the surface; the product applies
  // from right to left.
  const Quat rotation = FromToRotation(kUp, up) * AngleAxis(Random().Range(0.0f, 360.0f), kUp);
  const bool capped = target && target->GetInParents<Rigidbody>();
  // Room is made only once nothing can refuse the splat, and before emplace_back, since an erase
  // would shift the store under the new reference. An uncapped target passes null and is held to
  // the total alone.
  MakeRoom(capped ? target.Get() : nullptr);

  Decal& decal = _decals.emplace_back();
  Compose(decal, style, tint);
  if (collider && !collider->IsTrigger()) Fit(decal, *collider, point, up, rotation);
  // Added to every blob alike, so the core stays 1.5 mm above its body; a negative raise counts as
  // 0.
  const float lift = std::max(raise, 0.0f) + kLift + static_cast<float>(_painted++ % kLayers) * kLayerStep;
  for (int i = 0; i < decal.BlobCount; ++i) decal.Blobs[i].Lift += lift;
  decal.Target = target;
  decal.Attached = static_cast<bool>(target);
  decal.Capped = capped;
  decal.Position = target ? target->ToLocal(point) : point;
  decal.Rotation = target ? Inverse(target->Rotation()) * rotation : rotation;
  return true;
}

void Decals::Compose(Decal& decal, const DecalStyle& style, std::optional<Color> tint) const {
  RandomSource& dice = Random();
  const Color paint = tint.value_or(style.Tint);
  const float size = dice.Range(style.Size.x, style.Size.y);
  const float stretch = dice.Range(style.Stretch.x, style.Stretch.y);
  const auto add = [&](Vec2 offset, Vec2 blobSize, float turn, float lift, Color color) {
    decal.Blobs[decal.BlobCount++] = {offset, blobSize, turn, lift, color};
  };
  const auto around = [&](float distance) {
    const float degrees = dice.Range(0.0f, 360.0f);
    return Vec2(std::cos(Radians(degrees)), std::sin(Radians(degrees))) * distance;
  };
  // Stretching keeps the area: size 0.3 with a stretch of 1.2 gives 0.36 by 0.25.
  add({}, {size * stretch, size / stretch}, 0, 0, paint);
  for (int i = 0; i < style.Lobes; ++i) {
    const float lobe = size * dice.Range(0.45f, 0.7f);
    add(around(size * dice.Range(0.22f, 0.36f)), {lobe * dice.Range(1.0f, 1.3f), lobe}, dice.Range(0.0f, 180.0f), 0,
        paint);
  }
  if (style.CoreSize > 0) {
    // Recoloured paint keeps its core, a shade darker than itself.
    const Color core = tint ? Color{tint->R * 0.62f, tint->G * 0.62f, tint->B * 0.62f, tint->A} : style.CoreTint;
    add({}, Vec2(size * stretch, size / stretch) * style.CoreSize, 0, kCoreLift, core);
  }
  // Counted before the droplets are added, because Fit shrinks the splat for the sake of these
  // blobs only.
  decal.BodyCount = decal.BlobCount;
  decal.Gloss = style.Gloss;
  decal.Emissive = style.Emissive;
  // The upper bound is exclusive, hence the + 1: a style of 3 droplets gets 0 to 3.
  const int droplets = dice.Range(0, style.Droplets + 1);
  for (int i = 0; i < droplets; ++i) {
    const float drop = size * dice.Range(style.DropletSize.x, style.DropletSize.y);
    add(around(size * dice.Range(0.62f, 0.95f)), Vec2(drop), 0, 0, paint);
  }
}

void Decals::Fit(Decal& decal, const Collider& collider, Vec3 point, Vec3 normal, Quat rotation) const {
  // Each of 12 rim points is pushed 15 mm into the surface. Inside the collider the closest point
  // is the point itself, so a gap above 0.1 mm (1e-8 when squared) means that the rim overhangs.
  const auto fits = [&](const Blob& blob, float scale) {
    for (int i = 0; i < kRimPoints; ++i) {
      const Vec3 rim = Rim(blob.Offset * scale, blob.Size * scale, blob.Turn, 360.0f * i / kRimPoints);
      const Vec3 below = point + rotation * rim - normal * kFitDepth;
      if (LengthSquared(collider.ClosestPoint(below) - below) > 1e-8f) return false;
    }
    return true;
  };
  // The body shrinks together, as far as it must; then what still hangs over the edge goes, droplets first of all.
  float scale = 1;
  const auto bodyFits = [&] {
    for (int i = 0; i < decal.BodyCount; ++i)
      if (!fits(decal.Blobs[i], scale)) return false;
    return true;
  };
  for (int step = 0; step < kFitSteps && !bodyFits(); ++step) scale *= kFitShrink;
  int kept = 0, body = 0;
  for (int i = 0; i < decal.BlobCount; ++i) {
    Blob blob = decal.Blobs[i];
    // The main blob is kept even when it still does not fit, so no splat ends up empty.
    if (i > 0 && !fits(blob, scale)) continue;
    blob.Offset *= scale;
    blob.Size *= scale;
    decal.Blobs[kept++] = blob;
    if (i < decal.BodyCount) ++body;
  }
  decal.BlobCount = kept;
  decal.BodyCount = body;
}

void Decals::MakeRoom(const SceneObject* target) {
  // One less than each limit is kept, leaving a place for the splat about to be added. The
  // object's cap goes first, so that what it evicts no longer counts toward the total.
  if (target) Evict(target, _perObject - 1);
  Evict(nullptr, _total - 1);
  if (static_cast<int>(_decals.size()) < _total + kFadeRoom) return;
  // Too many fading at once: the oldest of them goes now.
  const auto fading = std::find_if(_decals.begin(), _decals.end(), [](const Decal& d) { return d.Fading >= 0; });
  _decals.erase(fading != _decals.end() ? fading : _decals.begin());
}

void Decals::Evict(const SceneObject* target, int keep) {
  // Splats already fading are not counted, so their timers are not restarted; a null target counts
  // the whole store.
  const auto counts = [&](const Decal& decal) {
    return decal.Fading < 0 && !Gone(decal) && (!target || (decal.Capped && decal.Target == target));
  };
  int count = static_cast<int>(std::count_if(_decals.begin(), _decals.end(), counts));
  // Oldest first: the store keeps the order they were painted in.
  for (Decal& decal : _decals) {
    if (count <= std::max(keep, 0)) break;
    if (!counts(decal)) continue;
    decal.Fading = kFadeSeconds;
    --count;
  }
}

// Attached remembers that there was a target, which tells a splat whose object has died from one
// on the ground.
bool Decals::Gone(const Decal& decal) const { return decal.Attached && (!decal.Target || !decal.Target->IsActive()); }

void Decals::Advance(float seconds) {
  for (Decal& decal : _decals) {
    decal.Age += seconds;
    if (decal.Fading >= 0) decal.Fading = std::max(decal.Fading - seconds, 0.0f);
  }
  // The clamp above lands on exactly 0, so the equality holds; a staying splat is at -1 and is
  // passed over.
  std::erase_if(_decals, [this](const Decal& decal) { return Gone(decal) || decal.Fading == 0; });
}

void Decals::Clear() { _decals.clear(); }

void Decals::Clear(const SceneObject& root) {
  std::erase_if(_decals, [&](const Decal& decal) { return decal.Target && decal.Target->IsUnder(root); });
}

int Decals::Count() const {
  return static_cast<int>(
      std::count_if(_decals.begin(), _decals.end(), [this](const Decal& d) { return d.Fading < 0 && !Gone(d); }));
}

int Decals::CountOn(const SceneObject& target) const {
  return static_cast<int>(std::count_if(
      _decals.begin(), _decals.end(), [&](const Decal& d) { return d.Fading < 0 && !Gone(d) && d.Target == &target; }));
}

void Decals::SetLimits(int total, int perObject) {
  if (total < 1 || perObject < 1) throw std::invalid_argument("decal limits are at least 1");
  _total = total;
  _perObject = perObject;
  _decals.reserve(_total + kFadeRoom);
  std::vector<const SceneObject*> targets;
  for (const Decal& decal : _decals)
    if (decal.Capped && decal.Target && std::find(targets.begin(), targets.end(), decal.Target.Get()) == targets.end())
      targets.push_back(decal.Target.Get());
  // Nothing is about to be added here, so the full limits are kept, without MakeRoom's minus one.
  for (const SceneObject* target : targets) Evict(target, _perObject);
  Evict(nullptr, _total);
}

void Decals::CollectShapes(ShapeList& into) const {
  for (const Decal& decal : _decals) {
    // A target can go between the last Advance and this call, and the lines below would then
    // follow a dead handle.
    if (Gone(decal)) continue;
    Vec3 position = decal.Position;
    Quat rotation = decal.Rotation;
    if (decal.Attached) {
      position = decal.Target->ToWorld(decal.Position);
      rotation = decal.Target->Rotation() * decal.Rotation;
    }
    const float alpha = decal.Fading >= 0 ? decal.Fading / kFadeSeconds : 1;
    // Half-way through growing, at 0.04 s, a splat is at 0.55 + 0.45 / 2 = 0.775 of its size.
    const float grown = decal.Age >= kGrowSeconds ? 1 : Lerp(kGrowFrom, 1.0f, decal.Age / kGrowSeconds);
    for (int i = 0; i < decal.BlobCount; ++i) {
      const Blob& blob = decal.Blobs[i];
      // Offsets grow with the blobs but the lift does not, so layers keep their order from the
      // first frame.
      const Pose pose{position + rotation * (InPlane(blob.Offset * grown) + kUp * blob.Lift),
                      rotation * AngleAxis(blob.Turn, kUp), Vec3(1)};
      const Vec2 size = blob.Size * grown;
      into.Add({ShapeKind::Cylinder,
                PoseMatrix(pose),
                {size.x, kThickness, size.y},
                0,
                {blob.Tint.WithAlpha(blob.Tint.A * alpha), decal.Emissive, decal.Gloss},
                false});
    }
  }
}

}  // namespace engine
