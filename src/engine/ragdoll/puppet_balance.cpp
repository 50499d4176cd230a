// Losing balance and finding it again: knock-outs, getting up, dying, and letting a corpse sleep.

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/ragdoll/prop_slot.h"
#include "engine/ragdoll/puppet_inside.h"

namespace engine {
namespace {

// Getting up blends from the fallen pose over this long; it begins once the pelvis has slowed below the speed.
constexpr float kRiseSeconds = 1;
constexpr float kRestingSpeed = 0.5f;
// A corpse whose pelvis and chest stay this close (at scale 1) for the time settles.
constexpr float kStillDistance = 0.2f;
constexpr float kStillSeconds = 1;
// A settled corpse sleeps at the first step when no body of it is faster than these (m/s at scale 1, rad/s).
constexpr float kSleepSpeed = 0.25f;
constexpr float kSleepSpin = 1;
constexpr float kLongestSolverStep = 0.01f;
// A figure standing calm holds its joints as well in fewer of the solver's rounds: the pins carry its weight, and
// nothing pulls it hard. Calm is every body near its bone and slower than the sleep speeds, the bones too, no muscle
// loose, limp or cut, for this long on end.
constexpr int kCalmSolverRounds = 4;
constexpr float kCalmReach = 0.1f;
// A standing head shivers at about 1 rad/s on its pins: calm allows twice the sleep spin.
constexpr float kCalmSpin = 2 * kSleepSpin;
constexpr float kCalmSeconds = 0.2f;
// The farthest (at scale 1) below the pelvis that a body getting up looks for the ground to rise on.
constexpr float kDeepestRise = 12;
// Far enough along an axis that a shape's nearest point to it is its end that way.
constexpr float kFarAway = 100;
// Ground is looked for from at least this far (at scale 1) above a body's lowest point.
constexpr float kLookDownFrom = 2;

// From the object rather than the body, so that a pose just written counts.
Vec3 CenterOf(const Muscle& muscle) {
  const SceneObject& object = muscle.Object();
  return object.Position() + object.Rotation() * muscle.Body->CenterOfMass();
}

}  // namespace

void Puppet::SetState(PuppetState state) {
  if (!_alive || state == _state.Value()) return;
  Inside& inside = *_inside;
  switch (state) {
    case PuppetState::Unpinned:
      inside.HeldUnpinned = true;
      _state.Set(state);
      break;
    case PuppetState::GetUp:
      BeginGetUp();
      break;
    case PuppetState::Puppet: {
      // Put back far from its bones, the body rises rather than being yanked there. Put back with its bones still
      // in the air (let go where nothing had moved it, as while the game stands still), it falls as if knocked out.
      const Muscle& pelvis = _muscles[0];
      const float reach = _knockOutDistance * _size;
      const float off = Distance(CenterOf(pelvis), inside.Drives[0].Center);
      const Vec3 feet = _targetRoot->Position();
      const bool aloft = feet.y - GroundBelow(feet + kUp * reach) > reach;
      if (_state.Value() == PuppetState::Unpinned && off > reach) {
        BeginGetUp();
      } else if (_state.Value() == PuppetState::Unpinned && aloft) {
        inside.HeldUnpinned = false;
        inside.Down = 0;
      } else {
        _state.Set(state);
      }
      break;
    }
  }
  ApplyLimits();
}

void Puppet::Kill() {
  if (!_alive) return;
  Inside& inside = *_inside;
  _alive = false;
  inside.Dead = 0;
  inside.MuscleAtDeath = _state.Value() == PuppetState::Puppet ? 1.0f : 0.2f;
  inside.StillFor = 0;
  inside.StillPelvis = _muscles[0].Body->Self().Position();
  inside.StillChest = inside.Chest >= 0 ? _muscles[inside.Chest].Body->Self().Position() : Vec3();
  _state.Set(PuppetState::Unpinned);
  ApplyLimits();
}

void Puppet::Loosen(int index, float amount) {
  if (!std::isfinite(amount) || amount <= 0) return;
  Inside& inside = *_inside;
  const float strongest = std::min(amount, 1.0f);
  for (Muscle& muscle : _muscles) {
    float immunity = 0;
    for (const ActiveBoost& active : inside.Boosts) {
      const auto& groups = active.Boost.Groups;
      if (groups.empty() || std::find(groups.begin(), groups.end(), muscle.Group) != groups.end()) {
        immunity = std::max(immunity, active.Boost.Immunity * active.Left / active.Boost.Seconds);
      }
    }
    const float share = std::pow(_unpinFalloff, static_cast<float>(inside.Distance[index][muscle.Index]));
    muscle.Loose = std::min(1.0f, muscle.Loose + strongest * share * (1 - immunity));
  }
}

void Puppet::PhysicsStep() {
  Inside& inside = *_inside;
  const float step = Time().Delta();
  // Joints hold only with short solver steps, whatever length the game speed gives the physics step.
  PhysicsWorld& physics = SystemOf<PhysicsWorld>();
  const int wanted = std::max(1, static_cast<int>(std::ceil(step / kLongestSolverStep - 1e-3f)));
  if (physics.SubSteps() < wanted) physics.SetSubSteps(wanted);
  // A figure standing calm holds its joints in fewer of the solver's rounds: the pins carry it.
  inside.CalmFor = StandsCalm() ? inside.CalmFor + step : 0;
  const int rounds = inside.CalmFor >= kCalmSeconds ? kCalmSolverRounds : -1;
  for (Muscle& muscle : _muscles) {
    if (btTypedConstraint* joint = muscle.Joint ? muscle.Joint->Native() : nullptr) {
      joint->setOverrideNumSolverIterations(rounds);
    }
  }
  for (Muscle& muscle : _muscles) muscle.Loose = std::max(0.0f, muscle.Loose - step);
  for (ActiveBoost& active : inside.Boosts) active.Left -= step;
  std::erase_if(inside.Boosts, [](const ActiveBoost& active) { return active.Left <= 0; });
  if (!_alive) {
    inside.Dead += step;
    SettleCorpse(step);
    return;
  }
  CheckBalance(step);
}

bool Puppet::StandsCalm() const {
  const Inside& inside = *_inside;
  if (!_alive || _state.Value() != PuppetState::Puppet || !inside.ReadOnce) return false;
  // A held prop leans on the hand's joints, and its aim wants them stiff; so does one on its way to the hand.
  for (const Ref<PropSlot>& slot : _propSlots) {
    if (slot && (slot->ActiveProp() || slot->RequestedProp())) return false;
  }
  const float speed = kSleepSpeed * _size;
  for (const Muscle& muscle : _muscles) {
    if (muscle.Severed || muscle.Unpinned || muscle.Loose > 0) return false;
    const btRigidBody* body = muscle.Body ? muscle.Body->Native() : nullptr;
    if (!body || body->isStaticOrKinematicObject()) continue;
    const Drive& drive = inside.Drives[muscle.Index];
    if (Length(drive.Velocity) > speed || Length(drive.Angular) > kCalmSpin) return false;
    if (body->getLinearVelocity().length() > speed || body->getAngularVelocity().length() > kCalmSpin) return false;
    if (Distance(FromBullet(body->getCenterOfMassPosition()), drive.Center) > kCalmReach * _size) return false;
  }
  return true;
}

void Puppet::CheckBalance(float step) {
  Inside& inside = *_inside;
  const float reach = _knockOutDistance * _size;
  const auto off = [&](int index) {
    if (index < 0 || _muscles[index].Severed) return false;
    const Drive& drive = inside.Drives[index];
    const Vec3 wanted = drive.Center + drive.Velocity * std::min(inside.SinceRead, 0.1f);
    return Distance(CenterOf(_muscles[index]), wanted) > reach;
  };
  switch (_state.Value()) {
    case PuppetState::Puppet: {
      bool fallen = off(0) || off(inside.Chest);
      for (const Muscle& muscle : _muscles)
        fallen = fallen || (_knockOutUnpinned && muscle.Loose >= 1 && off(muscle.Index));
      if (fallen) {
        inside.HeldUnpinned = false;
        inside.Down = 0;
        _state.Set(PuppetState::Unpinned);
        ApplyLimits();
      }
      break;
    }
    case PuppetState::Unpinned:
      if (inside.HeldUnpinned) break;
      inside.Down += step;
      if (inside.Down >= _getUpDelay && Length(_muscles[0].Body->Velocity()) < kRestingSpeed * _size) {
        BeginGetUp();
        ApplyLimits();
      }
      break;
    case PuppetState::GetUp:
      inside.Rising += step / kRiseSeconds;
      if (inside.Rising >= 1) {
        _state.Set(PuppetState::Puppet);
        ApplyLimits();
      }
      break;
  }
}

float Puppet::LiftOutOfGround() {
  // Every body's lowest point, and a height above the whole figure to look down for the ground from: a ray that
  // starts inside the floor would not see it.
  std::vector<Vec3> lowest;
  float top = -kInfinity;
  for (const Muscle& muscle : _muscles) {
    if (muscle.Severed) continue;
    for (const Ref<Collider>& collider : muscle.Body->Self().GetAllInChildren<Collider>()) {
      if (collider->IsTrigger() || collider->AttachedRigidbody() != muscle.Body) continue;
      const Vec3 centre = collider->Self().Position();
      lowest.push_back(collider->ClosestPoint(centre - kUp * kFarAway));
      top = std::max(top, collider->ClosestPoint(centre + kUp * kFarAway).y);
    }
  }
  float lift = 0;
  for (const Vec3& low : lowest) {
    const Vec3 above(low.x, std::max(top, low.y + kLookDownFrom * _size), low.z);
    if (const std::optional<float> ground = GroundWithin(above, above.y - low.y))
      lift = std::max(lift, *ground - low.y);
  }
  // The bodies hang from the pelvis.
  SceneObject& pelvis = _muscles[0].Object();
  if (lift > 0) pelvis.SetPosition(pelvis.Position() + kUp * lift);
  return std::max(lift, 0.0f);
}

float Puppet::GroundBelow(Vec3 point) const {
  const float reach = 3 * _size;
  return GroundWithin(point, reach).value_or(point.y - reach);
}

std::optional<float> Puppet::GroundWithin(Vec3 point, float reach) const {
  for (const RaycastHit& hit : RaycastAll({point, -kUp}, reach, {.Layers = _groundLayers, .HitTriggers = false})) {
    const Ref<Rigidbody> body = hit.Collider->AttachedRigidbody();
    if (!body || MuscleIndexOf(*body) < 0) return hit.Point.y;
  }
  return std::nullopt;
}

void Puppet::BeginGetUp() {
  Inside& inside = *_inside;
  const Muscle& chest = _muscles[inside.Chest >= 0 ? inside.Chest : 0];
  _lying = Dot(chest.Object().Forward(), kUp) >= 0 ? LyingOn::Back : LyingOn::Front;
  if (GetUpClip().empty()) return;
  PlaceTargetToRise();
  for (const Muscle& muscle : _muscles) {
    Drive& drive = inside.Drives[muscle.Index];
    drive.Fallen = muscle.Object().WorldPose();
    drive.Center = CenterOf(muscle);
    drive.Rotation = drive.Fallen.Rotation;
    drive.Velocity = drive.Angular = {};
    drive.HasAngles = false;
  }
  inside.Rising = 0;
  inside.HeldUnpinned = false;
  _state.Set(PuppetState::GetUp);
  // The rig plays the state of that name from its first pose, at once. A trigger of the same name that a listener
  // fired on hearing the new state would play it a second time once this ends, so it is taken back.
  if (const Ref<Animator> animator = _targetRoot->Get<Animator>()) {
    animator->Play(GetUpClip());
    const auto parameters = animator->Controller().Parameters();
    if (std::any_of(parameters.begin(), parameters.end(), [&](const AnimatorParameter& parameter) {
          return parameter.Type == ParameterType::Trigger && parameter.Name == GetUpClip();
        })) {
      animator->ResetTrigger(GetUpClip());
    }
  }
  inside.ReadOnce = false;
  ReadTarget();
}

void Puppet::PlaceTargetToRise() {
  // Turned the way the body lies: on the back the feet point ahead, on the front the head does.
  const Vec3 pelvis = _muscles[0].Object().Position();
  const Muscle& chest = _muscles[_inside->Chest >= 0 ? _inside->Chest : 0];
  Vec3 along = chest.Object().Position() - pelvis;
  along.y = 0;
  Quat facing = _targetRoot->Rotation();
  if (Length(along) > 0.05f * _size) facing = LookRotation(_lying == LyingOn::Back ? -along : along);
  // The get-up clip starts lying beside the spot it rises on: the root goes where the clip's first pelvis key puts
  // the pelvis right where the body lies, so the figure does not slide as it rises.
  Vec3 start;
  const Ref<Animator> animator = _targetRoot->Get<Animator>();
  const AnimationClip* clip = animator ? animator->StateClip(GetUpClip()) : nullptr;
  std::string path(_muscles[0].Target->Name());
  for (Ref<SceneObject> up = _muscles[0].Target->Parent(); up && up != _targetRoot; up = up->Parent()) {
    path = fmt::format("{}/{}", up->Name(), path);
  }
  if (const BoneTrack* track = clip ? clip->Track(path) : nullptr; track && !track->Position.IsEmpty()) {
    const Vec4 key = track->Position.Values.front();
    start = facing * Vec3(key.x * _size, 0, key.z * _size);
  }
  // It rises on the ground however far below it was let go, not in the air.
  const float ground = GroundWithin(pelvis, kDeepestRise * _size).value_or(GroundBelow(pelvis));
  _targetRoot->SetPositionAndRotation({pelvis.x - start.x, ground, pelvis.z - start.z}, facing);
}

void Puppet::SettleCorpse(float step) {
  Inside& inside = *_inside;
  const Vec3 pelvis = _muscles[0].Body->Self().Position();
  const Vec3 chest = inside.Chest >= 0 ? _muscles[inside.Chest].Body->Self().Position() : Vec3();
  const float reach = kStillDistance * _size;
  const bool moved = Distance(pelvis, inside.StillPelvis) > reach || Distance(chest, inside.StillChest) > reach;
  inside.StillFor += step;
  if (moved || inside.StillFor >= kStillSeconds) {
    // Judged a second at a time, so a corpse that only creeps down a pile still counts as lying still.
    inside.StillPelvis = pelvis;
    inside.StillChest = chest;
    inside.StillFor = 0;
    inside.Settled = !moved;
  }
  // Bullet lets a whole pile sleep only once every body in it has been slow for a while, and a light hand rocking
  // on a neighbour keeps resetting that. A settled corpse is put to sleep each step instead: while anything it
  // touches is awake Bullet keeps simulating it, so a shove still moves it, and a pile of them sleeps at once.
  if (!inside.Settled) return;
  for (const Muscle& muscle : _muscles) {
    const Rigidbody& body = *muscle.Body;
    if (Length(body.Velocity()) > kSleepSpeed * _size || Length(body.AngularVelocity()) > kSleepSpin) return;
  }
  for (const Muscle& muscle : _muscles) muscle.Body->Sleep();
}

}  // namespace engine
