/*
 * Turns the muscle list of the content into jointed bodies, and handles blows, cuts, limits and
 * teleports on them. Describe checks the list, then Build fills _muscles and, at the same indices,
 * the drives and the joint distances in _inside, on which Sever, Reconnect and Teleport rely.
 * While enabled, two subscriptions drive the bodies at each physics sub-step and read the animated
 * copy at the mapping phase. Contacts come in through each body's MuscleRelay, go out as signals
 * and may then loosen the muscle.
 */
#include "engine/ragdoll/puppet.h"

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/ragdoll/muscle_relay.h"
#include "engine/ragdoll/prop_slot.h"
#include "engine/ragdoll/puppet_inside.h"

namespace engine {
namespace {

// The muscle whose body is the nearest one above `body`'s object, among the first `count`.
int ParentAmong(const std::vector<MuscleSettings>& settings, size_t count, const Rigidbody& body) {
  // The search starts above the body's own object and passes over objects that carry no muscle.
  // Callers give the muscle's own index as `count`, so a parent's index is always smaller than its
  // child's.
  for (Ref<SceneObject> object = body.Self().Parent(); object; object = object->Parent()) {
    for (size_t i = 0; i < count; ++i) {
      if (settings[i].Body && &settings[i].Body->Self() == object.Get()) return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

REGISTER_TYPE(Puppet);

void MuscleSettings::Describe(Fields& fields) {
  fields.Required("body", Body);
  fields.Required("target", Target);
  fields("group", Group);
  fields("torque", Torque);
  fields("flex", Flex);
  fields("twist", Twist);
  fields("side", Side);
  fields("axis", Axis);
  fields("twistAxis", TwistAxis);
  fields.Check(Torque >= 0, "a muscle's torque cannot be negative");
  fields.Check(Flex.x <= Flex.y, "a muscle's flex runs from its least angle to its greatest");
  fields.Check(Twist >= 0 && Side >= 0, "twist and side limits are sizes, not signed angles");
}

void PuppetBoost::Describe(Fields& fields) {
  fields("immunity", Immunity);
  fields("strength", Strength);
  fields("seconds", Seconds);
  fields("groups", Groups);
  fields.Check(Immunity >= 0 && Immunity <= 1, "a boost's immunity lies in 0..1");
  fields.Check(Seconds > 0, "a boost lasts some time");
}

SceneObject& Muscle::Object() const { return Body->Self(); }

// Inside is only declared in the header, so both the constructor and the destructor are defined
// here, where its full type is known.
Puppet::Puppet() : _inside(std::make_unique<Inside>()) {}
Puppet::~Puppet() = default;

void Puppet::Describe(Fields& fields) {
  fields.Required("targetRoot", _targetRoot);
  fields.Required("muscles", _settings);
  fields("pinWeight", _pinWeight);
  fields("muscleWeight", _muscleWeight);
  fields("knockOutDistance", _knockOutDistance);
  fields("collisionResistance", _collisionResistance);
  fields("collisionThreshold", _collisionThreshold);
  fields("unpinFalloff", _unpinFalloff);
  fields("getUpDelay", _getUpDelay);
  fields("knockOutUnpinned", _knockOutUnpinned);
  fields("manualLimits", _manualLimits);
  fields("groundLayers", _groundLayers);
  fields("getUpFromBack", _getUpFromBack);
  fields("getUpFromFront", _getUpFromFront);
  fields.Check(!_settings.empty(), "a puppet needs muscles, the pelvis first");
  for (size_t i = 0; i < _settings.size(); ++i) {
    const int parent = ParentAmong(_settings, i, *_settings[i].Body);
    // Both sides must agree: muscle 0 with no parent passes, while muscle 3 with no earlier body
    // above it compares false with true and is refused.
    fields.Check((i == 0) == (parent < 0),
                 fmt::format("muscle {} ({}) must lie under an earlier muscle's body, and only the first may not", i,
                             _settings[i].Body->Self().Name()));
    for (size_t j = 0; j < i; ++j) {
      fields.Check(_settings[j].Body != _settings[i].Body, "two muscles share a body");
    }
  }
  fields.Check(_pinWeight >= 0 && _pinWeight <= 1 && _muscleWeight >= 0 && _muscleWeight <= 1, "weights lie in 0..1");
  // Relay divides by the resistance, so zero cannot be let through.
  fields.Check(_knockOutDistance > 0 && _collisionResistance > 0, "knock-out distance and resistance are positive");
  fields.Check(_unpinFalloff >= 0 && _unpinFalloff <= 1, "the unpin falloff lies in 0..1");
}

void Puppet::CreateStep() { Build(); }

void Puppet::Build() {
  // Only the x scale is read, so the figure is taken to be scaled evenly. At scale 2 masses grow 8
  // times and torques 16 times.
  _size = Self().Scale().x;
  const float mass = _size * _size * _size;
  // The remainder plus one keeps the group above zero and within an int. All limbs of the figure
  // share it.
  const int group = static_cast<int>(Self().Serial() % 0x7fffffff) + 1;
  Inside& inside = *_inside;
  for (size_t i = 0; i < _settings.size(); ++i) {
    const MuscleSettings& settings = _settings[i];
    // This reference holds only until the next emplace_back, so nothing may keep it past this turn
    // of the loop.
    Muscle& muscle = _muscles.emplace_back();
    muscle.Index = static_cast<int>(i);
    muscle.Parent = ParentAmong(_settings, i, *settings.Body);
    muscle.Group = settings.Group;
    muscle.Body = settings.Body;
    muscle.Target = settings.Target;
    muscle.Torque = settings.Torque * mass * _size;
    Rigidbody& body = *settings.Body;
    body.SetMass(body.Mass() * mass);
    body.SetGroup(group);
    if (muscle.Parent >= 0) {
      muscle.Joint = body.Self().Add<ConfigurableJoint>();
      // Nothing reads a muscle's forces, and counting them is a share of every solver step of a crowd.
      muscle.Joint->SetReportsForce(false);
      // The parent has a smaller index, so its entry is already built.
      muscle.Joint->SetConnectedBody(_muscles[muscle.Parent].Body);
      // Negating the flex limits also swaps them: a flex of -10..120 reaches the joint as
      // -120..10.
      muscle.Joint->SetAxes(settings.Axis, settings.TwistAxis);
      // The joint measures the parent's turn from the child, the content the child's from the parent.
      muscle.Joint->SetAngularLimits(-settings.Flex.y, -settings.Flex.x, settings.Twist, settings.Side);
      for (int axis = 3; axis < 6; ++axis) muscle.Joint->SetMotion(axis, JointMotion::Limited);
    }
    const Ref<MuscleRelay> relay = body.Self().Add<MuscleRelay>();
    relay->_puppet = this;
    relay->_muscle = muscle.Index;

    Drive& drive = inside.Drives.emplace_back();
    // The body's pose as seen from its bone. Multiplying the bone's later pose by it gives the
    // place where the body belongs, so the two copies must stand in matching poses when this runs.
    drive.Offset = Relative(settings.Target->WorldPose(), body.Self().WorldPose());
    drive.RestLocal = body.Self().LocalPose();
    drive.AngularDrag = body.AngularDrag();
  }
  const size_t count = _muscles.size();
  // Counts the joints between every two muscles. With pelvis 0, spine 1 and thigh 2 on the pelvis,
  // and shin 3 on the thigh, spine to shin takes two steps up from the shin to the pelvis and
  // finds it at place 1 in the spine's list, which makes 3.
  inside.Distance.assign(count, std::vector<int>(count, 0));
  for (size_t a = 0; a < count; ++a) {
    // Walk up from both ends to the first muscle they share.
    std::vector<int> up;
    // The list ends at the pelvis, which every muscle has above it, so the search from the other
    // end always finds a shared one.
    for (int m = static_cast<int>(a); m >= 0; m = _muscles[m].Parent) up.push_back(m);
    for (size_t b = 0; b < count; ++b) {
      int steps = 0;
      int m = static_cast<int>(b);
      while (std::find(up.begin(), up.end(), m) == up.end()) m = _muscles[m].Parent, ++steps;
      inside.Distance[a][b] = steps + static_cast<int>(std::find(up.begin(), up.end(), m) - up.begin());
    }
  }
  // The figure's colliders on no body (hit volumes on the animated copy) never pair with its own limbs either.
  for (const Ref<Collider>& collider : Self().GetAllInChildren<Collider>())
    if (!collider->AttachedRigidbody()) collider->SetGroup(group);
  inside.Chest = FirstMuscleIn(MuscleGroup::Spine);
  int index = 0;
  for (const Ref<PropSlot>& slot : Self().GetAllInChildren<PropSlot>()) {
    slot->_puppet = this;
    slot->_index = index++;
    _propSlots.push_back(slot);
  }
  // The joints were just built with limits on. Recording that lets ApplyLimits see a difference
  // and free them if the content turned manual limits off.
  inside.LimitsOn = true;
  ApplyLimits();
  ReadTarget();
}

void Puppet::EnableStep() {
  _inside->SubSteps = SystemOf<PhysicsWorld>().BeforeSubStep().Subscribe([this](float step) { DriveBodies(step); });
  _inside->Mapping = OnPhase(Phase::RagdollMapping).Subscribe([this] {
    if (FollowsTarget()) {
      ReadTarget();
    } else if (const Ref<Animator> animator = _targetRoot->Get<Animator>(); animator && animator->IsEnabled()) {
      // Nothing pulls a corpse toward its animated copy any more, and what hangs on the copy's bones (a person's hit
      // volumes) would go on moving among the bodies of a sleeping pile every frame: the copy stops where it is.
      animator->SetEnabled(false);
    }
  });
}

void Puppet::DisableStep() {
  // Both callbacks capture this puppet, so they are dropped here and made afresh on enabling.
  _inside->SubSteps.Dispose();
  _inside->Mapping.Dispose();
}

void Puppet::SetPinWeight(float weight) {
  // Refused before clamping, since a comparison with NaN is always false and a clamp cannot be
  // relied on to catch it. A finite 1.7 simply becomes 1.
  RefuseNonFinite(weight, "pin weight");
  _pinWeight = Clamp01(weight);
}

void Puppet::SetMuscleWeight(float weight) {
  RefuseNonFinite(weight, "muscle weight");
  _muscleWeight = Clamp01(weight);
}

int Puppet::MuscleIndexOf(const Rigidbody& body) const {
  for (const Muscle& muscle : _muscles) {
    if (muscle.Body.Get() == &body) return muscle.Index;
  }
  return -1;
}

int Puppet::FirstMuscleIn(MuscleGroup group) const {
  for (const Muscle& muscle : _muscles) {
    if (muscle.Group == group) return muscle.Index;
  }
  return -1;
}

const std::string& Puppet::GetUpClip() const {
  // The result is a reference, so the empty answer needs a string that outlives the call.
  static const std::string kNone;
  const std::vector<std::string>& clips = _lying == LyingOn::Back ? _getUpFromBack : _getUpFromFront;
  return clips.empty() ? kNone : clips.front();
}

void Puppet::SetManualAngularLimits(bool manual) {
  _manualLimits = manual;
  ApplyLimits();
}

void Puppet::ApplyLimits() {
  const bool on = _manualLimits || !_alive || _state.Value() != PuppetState::Puppet;
  // Setting motions touches three axes of every joint, so it is skipped when nothing changes.
  if (on == _inside->LimitsOn) return;
  _inside->LimitsOn = on;
  for (const Muscle& muscle : _muscles) {
    if (!muscle.Joint) continue;
    for (int axis = 3; axis < 6; ++axis) muscle.Joint->SetMotion(axis, on ? JointMotion::Limited : JointMotion::Free);
  }
}

// Boosts add up in a list, so a new one does not replace those still running.
void Puppet::Boost(const PuppetBoost& boost) { _inside->Boosts.push_back({boost, boost.Seconds}); }

void Puppet::Unpin(int muscle, float amount) { Loosen(muscle, amount); }

// Unlike Relay, this applies no threshold, and the push lands however much the muscle is loosened.
void Puppet::Hit(int muscle, float unpin, Vec3 impulse, Vec3 point) {
  Loosen(muscle, unpin);
  _muscles.at(muscle).Body->AddForceAtPosition(impulse, point, ForceMode::Impulse);
}

void Puppet::Sever(int index) {
  Muscle& cut = _muscles.at(index);
  // The pelvis has no joint and so cannot be cut off; a muscle already severed is left as it is.
  if (cut.Severed || !cut.Joint) return;
  for (Muscle& muscle : _muscles) {
    // A muscle lies at or below the cut when the way to it from the pelvis runs through the cut.
    // For a cut thigh, the shin gives 1 + 1 = 2 and matches its own distance; the spine gives 2 +
    // 1 against 1 and stays.
    if (_inside->Distance[index][muscle.Index] + _inside->Distance[0][index] == _inside->Distance[0][muscle.Index]) {
      muscle.Severed = true;
    }
  }
  // Only this one joint is switched off, so the piece below keeps its own joints and falls as a
  // chain.
  cut.Joint->SetEnabled(false);
  // A cut piece tumbles less wildly than a limb does.
  cut.Body->SetAngularDrag(3);
}

void Puppet::Reconnect(int index) {
  Muscle& joined = _muscles.at(index);
  if (!joined.Severed || !joined.Joint) return;
  // A piece can be joined only at its top, where the parent is still part of the figure; a call
  // for a muscle further down does nothing.
  if (joined.Parent >= 0 && _muscles[joined.Parent].Severed) return;
  for (Muscle& muscle : _muscles) {
    if (_inside->Distance[index][muscle.Index] + _inside->Distance[0][index] != _inside->Distance[0][muscle.Index]) {
      continue;
    }
    muscle.Severed = false;
    muscle.Body->SetVelocity({});
    muscle.Body->SetAngularVelocity({});
  }
  // The rest pose is restored before the joint is switched on, so the joint has no gap to pull
  // shut.
  joined.Object().SetLocalPose(_inside->Drives[index].RestLocal);
  joined.Body->SetAngularDrag(_inside->Drives[index].AngularDrag);
  joined.Joint->SetEnabled(true);
}

void Puppet::Teleport(Vec3 position, Quat rotation, bool moveToTarget) {
  RefuseNonFinite(position, "position");
  // Taken before the root moves, because the difference between the two poses is what carries
  // bodies that keep their place about the target.
  const Pose before = _targetRoot->WorldPose();
  _targetRoot->SetPositionAndRotation(position, rotation);
  const Pose after = _targetRoot->WorldPose();
  for (Muscle& muscle : _muscles) {
    const bool root = muscle.Parent < 0 || (muscle.Severed && !_muscles[muscle.Parent].Severed);
    if (moveToTarget && !muscle.Severed) {
      // Parents come before children in the list, so each body's own placement is the last word
      // over any move of its parent.
      const Pose wanted = muscle.Target->WorldPose() * _inside->Drives[muscle.Index].Offset;
      muscle.Object().SetPositionAndRotation(wanted.Position, wanted.Rotation);
    } else if (root) {
      const Pose moved = after * Relative(before, muscle.Object().WorldPose());
      muscle.Object().SetPositionAndRotation(moved.Position, moved.Rotation);
    }
    muscle.Body->SetVelocity({});
    muscle.Body->SetAngularVelocity({});
  }
  // The target is read again at once, so the next physics step does not chase the pose from the
  // old place.
  _inside->ReadOnce = false;
  ReadTarget();
}

void Puppet::Relay(int muscle, const Collision& collision) {
  // The event points at the caller's collision, so a listener must not keep it after the call. It
  // goes out for weak contacts and dead puppets too.
  const MuscleCollision event{muscle, &collision, collision.Impulse};
  _muscleCollided.Emit(event);
  const float mass = _size * _size * _size;
  // With a threshold of 20 and a resistance of 100 at scale 1, 50 Ns loosens by 0.5 and exactly 20
  // does nothing. At scale 2 both grow 8 times, so the same 0.5 takes 400 Ns.
  if (_alive && collision.Impulse > _collisionThreshold * mass) {
    Loosen(muscle, collision.Impulse / (_collisionResistance * mass));
  }
}

void MuscleRelay::Hit(float unpin, Vec3 impulse, Vec3 point) {
  if (_puppet) _puppet->Hit(_muscle, unpin, impulse, point);
}

void MuscleRelay::CollisionEnter(const Collision& collision) {
  // The muscle's own listeners hear of the contact before the puppet does, and so before it
  // loosens anything; they hear it even when no puppet is set.
  _collided.Emit(MuscleCollision{_muscle, &collision, collision.Impulse});
  if (_puppet) _puppet->Relay(_muscle, collision);
}

REGISTER_TYPE(MuscleRelay);

}  // namespace engine
