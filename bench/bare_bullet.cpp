// The yardstick: bare Bullet ragdolls built to the recipe that the game's puppets follow (fifteen bodies held by
// six-axis spring joints with velocity motors, pinned toward an animated pose, two solver steps of 0.01 s for each
// 0.02 s physics step), with nothing of the game around them. `bench/yardstick` counts its instructions beside the
// game's under callgrind; alone it prints how long a frame of 1/30 s took and what the solver had to solve.
//
//   bench_bare_bullet stand|walk|pile|add|keep FIGURES SECONDS [SPACING]
//
// stand: figures of fifteen capsules pinned to a standing pose; pile: the same figures limp, dropped onto each other,
// measured once the pile has gone to sleep. walk: the sandbox's own person walking along +x at 2 units a second as
// players see it: its bones, shapes, masses and joints as the content gives them, and the game's walk clip
// (content/animation/humanoid/walk.json, read from the content beside the program) played on them. Standing and
// walking figures stand in a row along x, SPACING apart (2.5 unless given; the sandbox's row of a hundred is 0.45
// apart, near enough for swinging limbs to meet the next figure's).
//
// add: the standing row, SPACING apart (0.45 unless given, as the sandbox's row), with one more figure added three
// places past its end and then removed, as `bench/add_remove_100.play` does in the game. It prints a line for each
// span, with its mean and its longest frame: the warm-up (two seconds), SECONDS before, the add with its frame,
// SECONDS after it, SECONDS more, the removal with its frame, SECONDS after it and SECONDS more. keep: the same spans
// with nothing added or removed, to set beside add's. Under callgrind, `--dump-before=*ReportSpan*` counts each span
// apart (the first count holds the building too).

#include <btBulletDynamicsCommon.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr float kSubStep = 0.01f;
constexpr int kSubStepsPerSecond = 100;
constexpr int kFramesPerSecond = 30;
constexpr float kSpacing = 2.5f;
constexpr float kSandboxSpacing = 0.45f;
constexpr float kPhysicsStep = 0.02f;
constexpr float kWalkSpeed = 2;
constexpr float kGravity = 9.81f;
constexpr int kParts = 15;

enum class Case { Stand, Walk, Pile, Add, Keep };

float Radians(float degrees) { return degrees * SIMD_PI / 180; }

// A shape of a body, placed in the figure's frame at rest. A capsule's size is its radius and the length of its
// straight part.
enum class Form { Capsule, CapsuleX, Box, Sphere };
struct Solid {
  Form Kind = Form::Sphere;
  btVector3 Size;
  btVector3 Centre;
};

// One body of a figure: the bone it lies on (the joint that hangs it on its parent) and its shapes.
struct Limb {
  int Parent;  // -1 for the pelvis
  float Mass, Torque;
  btVector3 Bone;  // at rest, in the figure's frame, standing on y = 0
  std::vector<Solid> Solids;
  std::array<float, 3> Low, High;  // the joint's limits as Bullet measures its angles, degrees about x, y and z
};

// How a figure is built: its parts in the order parents before children, and its joints' conventions.
struct Layout {
  std::array<Limb, kParts> Parts;
  // Bullet's first body of a joint is the child (as the game's joints are), or the parent (as the recipe's).
  bool ChildFirst;
  RotateOrder Order;
  // Turns the figure's frame to face +x.
  btQuaternion Facing;
};

constexpr int kPelvis = 0, kChest = 1;

// The recipe's figure of fifteen capsules, facing +x: its limits are the negated flex (z), side (x) and twist (y)
// ranges of the recipe's table.
Layout RecipeFigure() {
  constexpr float L = 0.24f, H = 0.1f;  // the arms' and the legs' distance from the middle, along z
  const auto capsule = [](float radius, float length, btVector3 centre, Form form = Form::Capsule) {
    return std::vector<Solid>{{form, {radius, length, 0}, centre}};
  };
  // Each part from the table: parent, mass, torque, pivot, shape about the pivot, and the recipe's ranges.
  const auto part = [](int parent, float mass, float torque, btVector3 pivot, std::vector<Solid> solids,
                       std::array<float, 3> low, std::array<float, 3> high) {
    return Limb{
        parent, mass, torque, pivot, std::move(solids), {-high[0], -high[1], -high[2]}, {-low[0], -low[1], -low[2]}};
  };
  return {{{
              part(-1, 12, 0, {0, 1.0f, 0}, capsule(0.14f, 0.16f, {0, 1.0f, 0}), {}, {}),
              part(0, 15, 400, {0, 1.15f, 0}, capsule(0.16f, 0.24f, {0, 1.32f, 0}), {-25, -35, -60}, {25, 35, 25}),
              part(1, 5, 80, {0, 1.56f, 0}, capsule(0.12f, 0.06f, {0, 1.72f, 0}), {-30, -60, -50}, {30, 60, 40}),
              part(1, 3, 150, {0, 1.47f, -L}, capsule(0.06f, 0.2f, {0, 1.33f, -L}), {-20, -45, -50}, {80, 45, 170}),
              part(3, 2, 100, {0, 1.17f, -L}, capsule(0.05f, 0.18f, {0, 1.02f, -L}), {0, 0, 0}, {0, 0, 140}),
              part(4, 1.5f, 50, {0, 0.88f, -L}, capsule(0.045f, 0.06f, {0, 0.82f, -L}), {-25, -45, -50}, {25, 45, 50}),
              part(1, 3, 150, {0, 1.47f, L}, capsule(0.06f, 0.2f, {0, 1.33f, L}), {-80, -45, -50}, {20, 45, 170}),
              part(6, 2, 100, {0, 1.17f, L}, capsule(0.05f, 0.18f, {0, 1.02f, L}), {0, 0, 0}, {0, 0, 140}),
              part(7, 1.5f, 50, {0, 0.88f, L}, capsule(0.045f, 0.06f, {0, 0.82f, L}), {-25, -45, -50}, {25, 45, 50}),
              part(0, 6.5f, 400, {0, 0.88f, -H}, capsule(0.07f, 0.26f, {0, 0.68f, -H}), {-20, -30, -35}, {45, 30, 115}),
              part(9, 4, 300, {0, 0.48f, -H}, capsule(0.06f, 0.26f, {0, 0.3f, -H}), {0, 0, -140}, {0, 0, 0}),
              part(10, 2, 120, {0, 0.1f, -H}, capsule(0.05f, 0.12f, {0.05f, 0.05f, -H}, Form::CapsuleX), {0, 0, -40},
                   {0, 0, 30}),
              part(0, 6.5f, 400, {0, 0.88f, H}, capsule(0.07f, 0.26f, {0, 0.68f, H}), {-45, -30, -35}, {20, 30, 115}),
              part(12, 4, 300, {0, 0.48f, H}, capsule(0.06f, 0.26f, {0, 0.3f, H}), {0, 0, -140}, {0, 0, 0}),
              part(13, 2, 120, {0, 0.1f, H}, capsule(0.05f, 0.12f, {0.05f, 0.05f, H}, Form::CapsuleX), {0, 0, -40},
                   {0, 0, 30}),
          }},
          false,
          RO_YXZ,
          btQuaternion::getIdentity()};
}

// The sandbox's person: the bones of content/characters/humanoid/skeleton.json, facing +z, with the bodies, shapes,
// masses, torques and limits of content/ragdoll/humanoid.json, and joints made as the game makes them.
Layout PersonFigure() {
  const auto capsule = [](float radius, float height, float centre) {
    return Solid{Form::Capsule, {radius, height - 2 * radius, 0}, {0, centre, 0}};
  };
  const auto box = [](btVector3 size, btVector3 centre) { return Solid{Form::Box, size, centre}; };
  const auto sphere = [](float radius, float centre) { return Solid{Form::Sphere, {radius, 0, 0}, {0, centre, 0}}; };
  // Shapes are given about the bone. The content's flex range is about x; twist (about y) and side (about z) are
  // symmetric.
  const auto part = [](int parent, float mass, float torque, btVector3 bone, std::vector<Solid> solids,
                       std::array<float, 2> flex, float twist, float side) {
    for (Solid& solid : solids) solid.Centre += bone;
    return Limb{parent, mass, torque, bone, std::move(solids), {flex[0], -twist, -side}, {flex[1], twist, side}};
  };
  const btVector3 pelvis(0, 0.95f, 0), chest = pelvis + btVector3(0, 0.12f, 0);
  const float shoulder = 1.07f + 0.37f, elbow = shoulder - 0.3f, wrist = elbow - 0.28f;
  const float hip = 0.92f, knee = 0.5f, ankle = 0.08f;
  const Solid hand = box({0.05f, 0.16f, 0.08f}, {0, -0.08f, 0}), foot = box({0.1f, 0.08f, 0.24f}, {0, -0.035f, 0.06f});
  return {{{
              part(-1, 12, 0, pelvis, {box({0.32f, 0.2f, 0.2f}, {0, 0.02f, 0})}, {0, 0}, 0, 0),
              part(0, 15, 400, chest, {box({0.36f, 0.42f, 0.22f}, {0, 0.2f, 0})}, {-25, 60}, 35, 25),
              // The head's neck is a second sphere, so that a shot between the chest and the head does not pass.
              part(1, 5, 80, chest + btVector3(0, 0.43f, 0), {sphere(0.12f, 0.17f), sphere(0.055f, 0.01f)}, {-40, 50},
                   60, 30),
              part(1, 3, 150, {-0.22f, shoulder, 0}, {capsule(0.055f, 0.3f, -0.15f)}, {-170, 50}, 45, 80),
              part(3, 2, 100, {-0.22f, elbow, 0}, {capsule(0.05f, 0.28f, -0.14f)}, {-140, 0}, 0, 0),
              part(4, 1.5f, 50, {-0.22f, wrist, 0}, {hand}, {-50, 50}, 45, 25),
              part(1, 3, 150, {0.22f, shoulder, 0}, {capsule(0.055f, 0.3f, -0.15f)}, {-170, 50}, 45, 80),
              part(6, 2, 100, {0.22f, elbow, 0}, {capsule(0.05f, 0.28f, -0.14f)}, {-140, 0}, 0, 0),
              part(7, 1.5f, 50, {0.22f, wrist, 0}, {hand}, {-50, 50}, 45, 25),
              part(0, 6.5f, 400, {-0.1f, hip, 0}, {capsule(0.075f, 0.44f, -0.22f)}, {-115, 35}, 30, 45),
              part(9, 4, 300, {-0.1f, knee, 0}, {capsule(0.06f, 0.42f, -0.21f)}, {0, 140}, 0, 0),
              part(10, 2, 120, {-0.1f, ankle, 0}, {foot}, {-30, 40}, 0, 0),
              part(0, 6.5f, 400, {0.1f, hip, 0}, {capsule(0.075f, 0.44f, -0.22f)}, {-115, 35}, 30, 45),
              part(12, 4, 300, {0.1f, knee, 0}, {capsule(0.06f, 0.42f, -0.21f)}, {0, 140}, 0, 0),
              part(13, 2, 120, {0.1f, ankle, 0}, {foot}, {-30, 40}, 0, 0),
          }},
          true,
          RO_XYZ,
          btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)};
}

// The bones of content/characters/humanoid/skeleton.json that the walk clip names, in the order of the parts.
constexpr std::array<const char*, kParts> kBonePaths{
    "Pelvis",
    "Pelvis/Chest",
    "Pelvis/Chest/Head",
    "Pelvis/Chest/UpperArmL",
    "Pelvis/Chest/UpperArmL/ForearmL",
    "Pelvis/Chest/UpperArmL/ForearmL/HandL",
    "Pelvis/Chest/UpperArmR",
    "Pelvis/Chest/UpperArmR/ForearmR",
    "Pelvis/Chest/UpperArmR/ForearmR/HandR",
    "Pelvis/ThighL",
    "Pelvis/ThighL/ShinL",
    "Pelvis/ThighL/ShinL/FootL",
    "Pelvis/ThighR",
    "Pelvis/ThighR/ShinR",
    "Pelvis/ThighR/ShinR/FootR",
};

// The game's walk clip: smooth (Catmull-Rom) keys of each bone's rotation, and of the pelvis's place, over a loop.
class WalkClip {
 public:
  explicit WalkClip(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const nlohmann::json clip = nlohmann::json::parse(in, nullptr, true, true);
    _length = clip.at("length").get<float>();
    for (const nlohmann::json& track : clip.at("tracks")) {
      const auto bone = std::find(kBonePaths.begin(), kBonePaths.end(), track.at("path").get<std::string>());
      if (bone == kBonePaths.end()) continue;
      Track& into = _tracks[bone - kBonePaths.begin()];
      for (const nlohmann::json& key : track.value("rotation", nlohmann::json::array())) {
        const auto degrees = key[1].get<std::array<float, 3>>();
        // The game's Euler angles turn about z, then x, then y.
        const btQuaternion q = btQuaternion(btVector3(0, 1, 0), Radians(degrees[1])) *
                               btQuaternion(btVector3(1, 0, 0), Radians(degrees[0])) *
                               btQuaternion(btVector3(0, 0, 1), Radians(degrees[2]));
        into.Rotations.push_back({key[0].get<float>(), q});
      }
      for (const nlohmann::json& key : track.value("position", nlohmann::json::array())) {
        const auto at = key[1].get<std::array<float, 3>>();
        into.Positions.push_back({key[0].get<float>(), btQuaternion(at[0], at[1], at[2], 0)});
      }
    }
  }

  // The local rotation of a part's bone at time t, and the pelvis's place when the clip moves it.
  btQuaternion Rotation(int part, float t) const {
    const auto& keys = _tracks[part].Rotations;
    if (keys.empty()) return btQuaternion::getIdentity();
    return Sample(keys, t, true).normalized();
  }
  std::optional<btVector3> Position(int part, float t) const {
    const auto& keys = _tracks[part].Positions;
    if (keys.empty()) return std::nullopt;
    const btQuaternion at = Sample(keys, t, false);
    return btVector3(at.x(), at.y(), at.z());
  }

 private:
  // A rotation, or a place with w = 0: Bullet's quaternions add and scale as four numbers.
  struct Key {
    float Time;
    btQuaternion Value;
  };
  struct Track {
    std::vector<Key> Rotations, Positions;
  };

  btQuaternion Sample(const std::vector<Key>& keys, float t, bool rotation) const {
    t = std::fmod(t, _length);
    size_t last = 0;
    while (last + 1 < keys.size() && keys[last + 1].Time <= t) ++last;
    const size_t next = std::min(last + 1, keys.size() - 1);
    if (next == last) return keys[last].Value;
    const float span = keys[next].Time - keys[last].Time, u = (t - keys[last].Time) / span;
    // A rotation's neighbours on the same side, so that the curve takes the short way round.
    const auto beside = [&](const btQuaternion& near, const btQuaternion& q) {
      return rotation && near.dot(q) < 0 ? -q : q;
    };
    const btQuaternion p1 = keys[last].Value, p2 = beside(p1, keys[next].Value);
    const btQuaternion p0 = last > 0 ? beside(p1, keys[last - 1].Value) : p1;
    const btQuaternion p3 = next + 1 < keys.size() ? beside(p2, keys[next + 1].Value) : p2;
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
  }

  float _length = 1;
  std::array<Track, kParts> _tracks;
};

// Where the animated pose puts each body's centre of mass, and each joint's angles as Bullet measures them. The
// centres given to a gait are those of the figure at rest, in its frame.
struct Targets {
  std::array<btTransform, kParts> Bodies;
  std::array<btVector3, kParts> Angles;
};

// A figure's animated pose over time, from where it started.
class Gait {
 public:
  virtual ~Gait() = default;
  virtual Targets At(const Layout& layout, const std::array<btVector3, kParts>& centres, btVector3 start,
                     float t) const = 0;
};

// The recipe's figure standing still in its rest pose.
class Still final : public Gait {
 public:
  Targets At(const Layout& layout, const std::array<btVector3, kParts>& centres, btVector3 start,
             float) const override {
    // Down from the pelvis, each body through its bone.
    Targets targets;
    const btQuaternion none = btQuaternion::getIdentity();
    for (int i = 0; i < kParts; ++i) {
      const Limb& part = layout.Parts[i];
      targets.Angles[i] = btVector3(0, 0, 0);
      if (part.Parent < 0) {
        targets.Bodies[i] = btTransform(layout.Facing, start + quatRotate(layout.Facing, centres[i]));
        continue;
      }
      targets.Bodies[i] = targets.Bodies[part.Parent] * btTransform(none, part.Bone - centres[part.Parent]) *
                          btTransform(none, centres[i] - part.Bone);
    }
    return targets;
  }
};

// The person walking along +x at the walk's own pace, every bone turned by the clip.
class Walk final : public Gait {
 public:
  explicit Walk(const std::filesystem::path& clip) : _clip(clip) {}

  Targets At(const Layout& layout, const std::array<btVector3, kParts>& centres, btVector3 start,
             float t) const override {
    std::array<btTransform, kParts> bones;
    const btTransform root(layout.Facing, start + btVector3(kWalkSpeed * t, 0, 0));
    Targets targets;
    for (int i = 0; i < kParts; ++i) {
      const Limb& part = layout.Parts[i];
      const btVector3 rest = part.Parent < 0 ? part.Bone : part.Bone - layout.Parts[part.Parent].Bone;
      const btTransform local(_clip.Rotation(i, t), _clip.Position(i, t).value_or(rest));
      bones[i] = (part.Parent < 0 ? root : bones[part.Parent]) * local;
      targets.Bodies[i] = bones[i] * btTransform(btQuaternion::getIdentity(), centres[i] - part.Bone);
      if (part.Parent < 0) continue;
      // The game's joints hold the child first, so Bullet measures the parent's turn from the child.
      const btMatrix3x3 m(bones[i].getRotation().inverse() * bones[part.Parent].getRotation());
      targets.Angles[i] = btVector3(std::atan2(-m[2][1], m[2][2]), std::asin(std::clamp(m[2][0], -1.f, 1.f)),
                                    std::atan2(-m[1][0], m[0][0]));
    }
    return targets;
  }

 private:
  WalkClip _clip;
};

// Leaves out the pairs of one figure: the recipe's bodies never collide with their own.
struct NoSelfCollision : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
    return first->getUserIndex() < 0 || first->getUserIndex() != second->getUserIndex();
  }
};

// Bullet's solver, counting the rows it sets up for contacts, friction and joints, as the game's world counts them.
struct CountingSolver : btSequentialImpulseConstraintSolver {
  long ContactRows = 0, FrictionRows = 0, JointRows = 0;

  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    ContactRows += m_tmpSolverContactConstraintPool.size();
    FrictionRows +=
        m_tmpSolverContactFrictionConstraintPool.size() + m_tmpSolverContactRollingFrictionConstraintPool.size();
    JointRows += m_tmpSolverNonContactConstraintPool.size();
    return result;
  }
};

// What the solver steps of a run had to solve, summed over them.
struct Load {
  long Steps = 0, Manifolds = 0, Points = 0;
};

struct Figure {
  btVector3 Start;
  std::array<btRigidBody*, kParts> Bodies{};
  std::array<btGeneric6DofSpring2Constraint*, kParts> Joints{};
  float Weight = 1;  // the pin and muscle weight: 1 alive, 0 limp
  float StillFor = 0;
  btVector3 LastPelvis, LastChest;
};

float VolumeOf(const Solid& solid) {
  const btVector3& size = solid.Size;
  switch (solid.Kind) {
    case Form::Box:
      return size.x() * size.y() * size.z();
    case Form::Sphere:
      return 4 * SIMD_PI / 3 * size.x() * size.x() * size.x();
    default:
      return SIMD_PI * size.x() * size.x() * (size.y() + 4 * size.x() / 3);
  }
}

std::unique_ptr<btConvexShape> ShapeOf(const Solid& solid) {
  const btVector3& size = solid.Size;
  switch (solid.Kind) {
    case Form::Capsule:
      return std::make_unique<btCapsuleShape>(size.x(), size.y());
    case Form::CapsuleX:
      return std::make_unique<btCapsuleShapeX>(size.x(), size.y());
    case Form::Sphere:
      return std::make_unique<btSphereShape>(size.x());
    case Form::Box:
      break;
  }
  auto box = std::make_unique<btBoxShape>(size / 2);
  // As the game's boxes: Bullet's margin rounds the corners inward, and a thin box keeps a thin margin.
  const btVector3 half = box->getHalfExtentsWithoutMargin();
  box->setMargin(std::min(0.04f, std::min({half.x(), half.y(), half.z()}) * 0.5f + 0.001f));
  return box;
}

class Bench {
 public:
  explicit Bench(Case which)
      : _layout(which == Case::Walk ? PersonFigure() : RecipeFigure()),
        _dispatcher(&_configuration),
        _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
    if (which == Case::Walk) {
      const std::filesystem::path home = std::filesystem::read_symlink("/proc/self/exe").parent_path();
      _gait = std::make_unique<Walk>(home / "content/animation/humanoid/walk.json");
    } else {
      _gait = std::make_unique<Still>();
    }
    // Each body's centre of mass is the middle of its shapes by volume, as the game puts it.
    for (int i = 0; i < kParts; ++i) {
      const std::vector<Solid>& solids = _layout.Parts[i].Solids;
      float volume = 0;
      btVector3 middle(0, 0, 0);
      for (const Solid& solid : solids) {
        volume += VolumeOf(solid);
        middle += VolumeOf(solid) * solid.Centre;
      }
      _centres[i] = solids.size() == 1 ? solids[0].Centre : middle / volume;
    }
    _world.setGravity({0, -kGravity, 0});
    _world.getSolverInfo().m_numIterations = 10;
    _world.getSolverInfo().m_erp = 0.6f;
    _world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    _world.setForceUpdateAllAabbs(false);
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
    gDeactivationTime = 1;
    auto floor = std::make_unique<btBoxShape>(btVector3(300, 0.5f, 20));
    AddBody(0, *floor, btVector3(0, 0, 0), btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}), -1);
    _shapes.push_back(std::move(floor));
  }

  ~Bench() {
    for (int i = _world.getNumConstraints() - 1; i >= 0; --i) {
      btTypedConstraint* joint = _world.getConstraint(i);
      _world.removeConstraint(joint);
      delete joint;
    }
    for (int i = _world.getNumCollisionObjects() - 1; i >= 0; --i) {
      btCollisionObject* object = _world.getCollisionObjectArray()[i];
      _world.removeCollisionObject(object);
      delete btRigidBody::upcast(object)->getMotionState();
      delete object;
    }
  }

  void AddFigure(btVector3 start, bool limp) {
    Figure figure;
    figure.Start = start;
    figure.Weight = limp ? 0 : 1;
    const int owner = static_cast<int>(_figures.size());
    // Built standing at rest, where the joints' frames are taken; a walk sets off from there.
    const Targets rest = Still().At(_layout, _centres, start, 0);
    for (int i = 0; i < kParts; ++i) {
      const Limb& part = _layout.Parts[i];
      figure.Bodies[i] = AddBody(part.Mass, ShapeFor(i), InertiaOf(i), rest.Bodies[i], owner);
      if (part.Parent < 0) continue;
      // The joint sits on the child's bone, turned as the bones stand at rest.
      const btTransform pivot(_layout.Facing, start + quatRotate(_layout.Facing, part.Bone));
      btRigidBody& parent = *figure.Bodies[part.Parent];
      btRigidBody& child = *figure.Bodies[i];
      const btTransform inParent = parent.getWorldTransform().inverse() * pivot;
      const btTransform inChild = child.getWorldTransform().inverse() * pivot;
      auto* joint = _layout.ChildFirst
                        ? new btGeneric6DofSpring2Constraint(child, parent, inChild, inParent, _layout.Order)
                        : new btGeneric6DofSpring2Constraint(parent, child, inParent, inChild, _layout.Order);
      for (int axis = 0; axis < 3; ++axis) joint->setLimit(axis, 0, 0);
      for (int axis = 0; axis < 3; ++axis) {
        joint->setLimit(axis + 3, Radians(part.Low[axis]), Radians(part.High[axis]));
        joint->enableMotor(axis + 3, true);
      }
      for (int axis = 0; axis < 6; ++axis) joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.6f, axis);
      _world.addConstraint(joint, true);
      figure.Joints[i] = joint;
    }
    figure.LastPelvis = figure.Bodies[kPelvis]->getCenterOfMassPosition();
    figure.LastChest = figure.Bodies[kChest]->getCenterOfMassPosition();
    _figures.push_back(figure);
  }

  // Takes the last figure out of the world as a program would: its joints, then its bodies.
  void RemoveLastFigure() {
    Figure& figure = _figures.back();
    for (btGeneric6DofSpring2Constraint* joint : figure.Joints) {
      if (!joint) continue;
      _world.removeConstraint(joint);
      delete joint;
    }
    for (btRigidBody* body : figure.Bodies) {
      _world.removeRigidBody(body);
      delete body->getMotionState();
      delete body;
    }
    _figures.pop_back();
  }

  // One frame of 1/30 s as the game has it: the physics steps of 0.02 s that fall within it, each two solver steps.
  void Frame() {
    ++_frames;
    const float end = static_cast<float>(_frames) / kFramesPerSecond;
    while (_time + kPhysicsStep <= end + 1e-5f) {
      SubStep();
      SubStep();
    }
  }

  // One solver step of 0.01 s: the pins and muscles toward the pose of that moment, then Bullet. Every figure
  // keeps the same pace, so the pose is worked out once, where a figure starting at the origin has it: the yardstick
  // spends as little as it can outside Bullet.
  void SubStep() {
    const btVector3 origin(0, 0, 0);
    const Targets now = _gait->At(_layout, _centres, origin, _time);
    const Targets next = _gait->At(_layout, _centres, origin, _time + kSubStep);
    for (Figure& figure : _figures) {
      if (figure.Weight > 0)
        Drive(figure, now, next);
      else
        Settle(figure);
    }
    _world.stepSimulation(kSubStep, 0, kSubStep);
    _time += kSubStep;
    ++_load.Steps;
    for (int m = 0; m < _dispatcher.getNumManifolds(); ++m) {
      const int points = _dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
      _load.Manifolds += points > 0;
      _load.Points += points;
    }
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kSubStepsPerSecond); ++i) SubStep();
  }

  // Counting starts afresh: the warm-up's steps are left out.
  void StartCounting() { _load = {}, _solver.ContactRows = _solver.FrictionRows = _solver.JointRows = 0; }
  const Load& Counted() const { return _load; }
  const CountingSolver& Solver() const { return _solver; }

  // Figures whose pelvis is within 0.3 of where the pose puts it: the pins still carry them.
  int OnTheirFeet() const {
    int count = 0;
    for (const Figure& figure : _figures) {
      const btVector3 goal = _gait->At(_layout, _centres, figure.Start, _time).Bodies[kPelvis].getOrigin();
      count += figure.Weight > 0 && figure.Bodies[kPelvis]->getCenterOfMassPosition().distance(goal) < 0.3f;
    }
    return count;
  }

  int Asleep() const {
    int count = 0;
    for (const Figure& figure : _figures)
      count +=
          std::all_of(figure.Bodies.begin(), figure.Bodies.end(), [](btRigidBody* body) { return !body->isActive(); });
    return count;
  }

 private:
  // A lone shape is the body's own; several go into a compound about the centre of mass.
  btCollisionShape& ShapeFor(int part) {
    const std::vector<Solid>& solids = _layout.Parts[part].Solids;
    if (solids.size() == 1) return *_shapes.emplace_back(ShapeOf(solids[0]));
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (const Solid& solid : solids) {
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), solid.Centre - _centres[part]),
                              _shapes.emplace_back(ShapeOf(solid)).get());
    }
    return *_shapes.emplace_back(std::move(compound));
  }

  // Each shape's share of the mass, about the centre of mass by the parallel axis rule; then, as the recipe has it,
  // at least twice that and at least the mass's at 0.12.
  btVector3 InertiaOf(int part) const {
    const Limb& limb = _layout.Parts[part];
    float volume = 0;
    for (const Solid& solid : limb.Solids) volume += VolumeOf(solid);
    btVector3 inertia(0, 0, 0);
    for (const Solid& solid : limb.Solids) {
      const float mass = limb.Solids.size() == 1 ? limb.Mass : limb.Mass * VolumeOf(solid) / volume;
      btVector3 own;
      ShapeOf(solid)->calculateLocalInertia(mass, own);
      const btVector3 d = solid.Centre - _centres[part];
      for (int axis = 0; axis < 3; ++axis) inertia[axis] += own[axis] + mass * (d.length2() - d[axis] * d[axis]);
    }
    const float least = limb.Mass * 0.12f * 0.12f;
    for (int axis = 0; axis < 3; ++axis) inertia[axis] = std::max(2 * inertia[axis], least);
    return inertia;
  }

  btRigidBody* AddBody(float mass, btCollisionShape& shape, btVector3 inertia, const btTransform& pose, int owner) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, new btDefaultMotionState(pose), &shape, inertia);
    info.m_friction = 0.7f;
    info.m_linearDamping = 0.05f;
    info.m_angularDamping = 0.5f;
    info.m_linearSleepingThreshold = 0.25f;
    info.m_angularSleepingThreshold = 1;
    auto* body = new btRigidBody(info);
    body->setFlags(0);
    body->setUserIndex(owner);
    _world.addRigidBody(body);
    return body;
  }

  static float Wrapped(float radians) {
    while (radians > SIMD_PI) radians -= SIMD_2_PI;
    while (radians < -SIMD_PI) radians += SIMD_2_PI;
    return radians;
  }

  // The recipe's pins and muscles, toward `next` and at the pace from `now` to it, both as a figure starting at the
  // origin has them.
  void Drive(Figure& figure, const Targets& now, const Targets& next) {
    const float w = figure.Weight * figure.Weight;
    for (int i = 0; i < kParts; ++i) {
      btRigidBody& body = *figure.Bodies[i];
      body.activate(true);
      const btTransform& target = next.Bodies[i];
      const btVector3 animVelocity = (target.getOrigin() - now.Bodies[i].getOrigin()) / kSubStep;
      const btVector3 error = target.getOrigin() + figure.Start - body.getCenterOfMassPosition();
      btVector3 push = 0.5f * w * (animVelocity + 15 * error - body.getLinearVelocity());
      const float cap = 60 * w * kSubStep;
      if (push.length() > cap) push *= cap / push.length();
      body.setLinearVelocity(body.getLinearVelocity() + push + btVector3(0, w * kGravity * kSubStep, 0));

      const auto turnTo = [](const btQuaternion& to, const btQuaternion& from) {
        btQuaternion turn = to * from.inverse();
        if (turn.getW() < 0) turn = -turn;
        return turn.getAxis() * turn.getAngle();
      };
      const btVector3 animSpin = turnTo(target.getRotation(), now.Bodies[i].getRotation()) / kSubStep;
      const btVector3 rotError = turnTo(target.getRotation(), body.getOrientation());
      btVector3 spin = 0.5f * w * (animSpin + 15 * rotError - body.getAngularVelocity());
      const float spinCap = 300 * w * kSubStep;
      if (spin.length() > spinCap) spin *= spinCap / spin.length();
      body.setAngularVelocity(body.getAngularVelocity() + spin);

      if (btGeneric6DofSpring2Constraint* joint = figure.Joints[i]) {
        joint->calculateTransforms();
        for (int axis = 0; axis < 3; ++axis) {
          const float velocity = Wrapped(next.Angles[i][axis] - now.Angles[i][axis]) / kSubStep;
          const float error = Wrapped(next.Angles[i][axis] - joint->getAngle(axis));
          joint->setTargetVelocity(axis + 3, figure.Weight * (velocity + 20 * error));
          joint->setMaxMotorForce(axis + 3, _layout.Parts[i].Torque * std::max(w, 0.02f));
        }
      }
    }
  }

  // A limp figure: joint friction only, and once its pelvis and chest have kept still for a second it sleeps for good.
  void Settle(Figure& figure) {
    for (int i = 1; i < kParts; ++i) {
      figure.Joints[i]->calculateTransforms();
      for (int axis = 0; axis < 3; ++axis) {
        figure.Joints[i]->setTargetVelocity(axis + 3, 0);
        figure.Joints[i]->setMaxMotorForce(axis + 3, _layout.Parts[i].Torque * 0.02f);
      }
    }
    const btVector3 pelvis = figure.Bodies[kPelvis]->getCenterOfMassPosition();
    const btVector3 chest = figure.Bodies[kChest]->getCenterOfMassPosition();
    if (pelvis.distance(figure.LastPelvis) < 0.2f && chest.distance(figure.LastChest) < 0.2f) {
      figure.StillFor += kSubStep;
      if (figure.StillFor >= 1 && figure.StillFor < 1 + kSubStep)
        for (btRigidBody* body : figure.Bodies) body->setSleepingThresholds(100, 100);
    } else {
      figure.StillFor = 0;
      figure.LastPelvis = pelvis;
      figure.LastChest = chest;
      for (btRigidBody* body : figure.Bodies) body->setSleepingThresholds(0.25f, 1);
    }
  }

  Layout _layout;
  std::array<btVector3, kParts> _centres;
  std::unique_ptr<Gait> _gait;
  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher;
  btDbvtBroadphase _broadphase;
  CountingSolver _solver;
  btDiscreteDynamicsWorld _world;
  NoSelfCollision _filter;
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<Figure> _figures;
  float _time = 0;
  int _frames = 0;
  Load _load;
};

// Milliseconds this thread has run on a core, which other processes of a loaded machine do not lengthen.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct Span {
  double MeanMs = 0, MaxMs = 0, CpuMeanMs = 0;
};

Span TimeFrames(Bench& bench, int frames) {
  using Clock = std::chrono::steady_clock;
  Span span;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    const double startOnCore = ThreadMilliseconds();
    bench.Frame();
    span.CpuMeanMs += (ThreadMilliseconds() - startOnCore) / frames;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    span.MaxMs = std::max(span.MaxMs, ms);
    span.MeanMs += ms / frames;
  }
  return span;
}

// Kept out of line and named, so that callgrind can count the work between two reports apart.
[[gnu::noinline]] void ReportSpan(const char* name, const Span& span, int figures) {
  fmt::print(R"({{"span": "{}", "figures": {}, "meanMs": {:.3f}, "maxMs": {:.3f}, "cpuMeanMs": {:.3f}}})"
             "\n",
             name, figures, span.MeanMs, span.MaxMs, span.CpuMeanMs);
  std::fflush(stdout);
}

// The row standing, one figure added past its end and then removed (unless kept as it is), each span timed frame by
// frame.
void AddAndRemove(Case which, int figures, float seconds, float spacing) {
  Bench bench(which);
  const bool add = which == Case::Add;
  for (int i = 0; i < figures; ++i) bench.AddFigure({spacing * static_cast<float>(i), 0, 0}, false);
  const int frames = static_cast<int>(std::lround(seconds * kFramesPerSecond));
  ReportSpan("warm-up", TimeFrames(bench, 2 * kFramesPerSecond), figures);
  ReportSpan("before", TimeFrames(bench, frames), figures);
  if (add) bench.AddFigure({spacing * static_cast<float>(figures + 2), 0, 0}, false);
  ReportSpan("added", TimeFrames(bench, 1), figures + add);
  ReportSpan("after added", TimeFrames(bench, frames), figures + add);
  ReportSpan("next", TimeFrames(bench, frames), figures + add);
  if (add) bench.RemoveLastFigure();
  ReportSpan("removed", TimeFrames(bench, 1), figures);
  ReportSpan("after removed", TimeFrames(bench, frames), figures);
  ReportSpan("next", TimeFrames(bench, frames), figures);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    fmt::print(stderr, "usage: {} stand|walk|pile|add|keep FIGURES SECONDS [SPACING]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const Case which = name == "walk"   ? Case::Walk
                     : name == "pile" ? Case::Pile
                     : name == "add"  ? Case::Add
                     : name == "keep" ? Case::Keep
                                      : Case::Stand;
  if (which == Case::Stand && name != "stand") {
    fmt::print(stderr, "unknown case {}\n", name);
    return 2;
  }
  const int figures = std::stoi(argv[2]);
  const float seconds = std::stof(argv[3]);
  const bool row = which == Case::Add || which == Case::Keep;
  const float spacing = argc == 5 ? std::stof(argv[4]) : row ? kSandboxSpacing : kSpacing;
  if (row) {
    AddAndRemove(which, figures, seconds, spacing);
    return 0;
  }

  Bench bench(which);
  for (int i = 0; i < figures; ++i) {
    if (which == Case::Pile) {
      // Five columns side by side, each figure standing on the head of the one below, so that they topple together.
      bench.AddFigure({0.7f * static_cast<float>(i % 5), 2 * static_cast<float>(i / 5) + 0.05f, 0}, true);
    } else {
      bench.AddFigure({spacing * static_cast<float>(i), 0, 0}, false);
    }
  }
  // Standing and walking warm up for a second; a pile is given time to settle and sleep.
  bench.Run(which == Case::Pile ? 20 : 1);

  using Clock = std::chrono::steady_clock;
  bench.StartCounting();
  const Clock::time_point start = Clock::now();
  const double startOnCore = ThreadMilliseconds();
  bench.Run(seconds);
  const double onCore = ThreadMilliseconds() - startOnCore;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double frames = seconds * kFramesPerSecond;
  // What the solver had to solve, a solver step on average, counted as the game's `timing` counts it.
  const Load& load = bench.Counted();
  const auto perStep = [&](long total) { return load.Steps ? double(total) / double(load.Steps) : 0.0; };
  fmt::print(R"({{"case": "{}", "figures": {}, "seconds": {}, "msPerFrame": {:.3f}, "cpuMsPerFrame": {:.3f}, )"
             R"("standing": {}, "asleep": {}, "manifolds": {:.2f}, "contactPoints": {:.2f}, "contactRows": {:.2f}, )"
             R"("frictionRows": {:.2f}, "jointRows": {:.2f}}})"
             "\n",
             name, figures, seconds, ms / frames, onCore / frames, bench.OnTheirFeet(), bench.Asleep(),
             perStep(load.Manifolds), perStep(load.Points), perStep(bench.Solver().ContactRows),
             perStep(bench.Solver().FrictionRows), perStep(bench.Solver().JointRows));
  return 0;
}
