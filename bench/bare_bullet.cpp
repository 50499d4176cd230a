// The yardstick: bare Bullet ragdolls built to the recipe that the game's puppets follow (fifteen capsules held by
// six-axis spring joints with velocity motors, pinned toward an animated pose, two solver steps of 0.01 s for each
// 0.02 s physics step), with nothing of the game around them. `bench/yardstick` counts its instructions beside the
// game's under callgrind; alone it prints how long a frame of 1/30 s took.
//
//   bench_bare_bullet stand|walk|pile|add|keep FIGURES SECONDS [SPACING]
//
// stand: figures pinned to a standing pose; walk: the same pose walking along +x at 2 units a second with swinging
// legs; pile: limp figures dropped onto each other, measured once the pile has gone to sleep. Standing and walking
// figures stand in a row along x, SPACING apart (2.5 unless given; the sandbox's row of a hundred is 0.45 apart, near
// enough for swinging limbs to meet the next figure's).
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
#include <memory>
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
constexpr float kGaitHz = 1.4f;
constexpr float kGravity = 9.81f;

enum class Case { Stand, Walk, Pile, Add, Keep };

// One capsule of the figure at rest, standing on y = 0 and facing +x, and the joint that hangs it on its parent.
struct PartSpec {
  int Parent;  // -1 for the pelvis
  float Mass, Torque;
  btVector3 Centre;
  float Radius, Length;  // the capsule's cylinder runs along y, or along x for a foot
  bool AlongX;
  btVector3 Pivot;
  std::array<float, 3> Low, High;  // degrees about x (side), y (twist), z (flex)
};

constexpr float L = 0.24f, H = 0.1f;  // the arms' and the legs' distance from the middle, along z

const std::array<PartSpec, 15> kParts{{
    {-1, 12, 0, {0, 1.0f, 0}, 0.14f, 0.16f, false, {}, {}, {}},
    {0, 15, 400, {0, 1.32f, 0}, 0.16f, 0.24f, false, {0, 1.15f, 0}, {-25, -35, -60}, {25, 35, 25}},
    {1, 5, 80, {0, 1.72f, 0}, 0.12f, 0.06f, false, {0, 1.56f, 0}, {-30, -60, -50}, {30, 60, 40}},
    {1, 3, 150, {0, 1.33f, -L}, 0.06f, 0.2f, false, {0, 1.47f, -L}, {-20, -45, -50}, {80, 45, 170}},
    {3, 2, 100, {0, 1.02f, -L}, 0.05f, 0.18f, false, {0, 1.17f, -L}, {0, 0, 0}, {0, 0, 140}},
    {4, 1.5f, 50, {0, 0.82f, -L}, 0.045f, 0.06f, false, {0, 0.88f, -L}, {-25, -45, -50}, {25, 45, 50}},
    {1, 3, 150, {0, 1.33f, L}, 0.06f, 0.2f, false, {0, 1.47f, L}, {-80, -45, -50}, {20, 45, 170}},
    {6, 2, 100, {0, 1.02f, L}, 0.05f, 0.18f, false, {0, 1.17f, L}, {0, 0, 0}, {0, 0, 140}},
    {7, 1.5f, 50, {0, 0.82f, L}, 0.045f, 0.06f, false, {0, 0.88f, L}, {-25, -45, -50}, {25, 45, 50}},
    {0, 6.5f, 400, {0, 0.68f, -H}, 0.07f, 0.26f, false, {0, 0.88f, -H}, {-20, -30, -35}, {45, 30, 115}},
    {9, 4, 300, {0, 0.3f, -H}, 0.06f, 0.26f, false, {0, 0.48f, -H}, {0, 0, -140}, {0, 0, 0}},
    {10, 2, 120, {0.05f, 0.05f, -H}, 0.05f, 0.12f, true, {0, 0.1f, -H}, {0, 0, -40}, {0, 0, 30}},
    {0, 6.5f, 400, {0, 0.68f, H}, 0.07f, 0.26f, false, {0, 0.88f, H}, {-45, -30, -35}, {20, 30, 115}},
    {12, 4, 300, {0, 0.3f, H}, 0.06f, 0.26f, false, {0, 0.48f, H}, {0, 0, -140}, {0, 0, 0}},
    {13, 2, 120, {0.05f, 0.05f, H}, 0.05f, 0.12f, true, {0, 0.1f, H}, {0, 0, -40}, {0, 0, 30}},
}};
constexpr int kPelvis = 0, kChest = 1, kLeftThigh = 9, kLeftShin = 10, kRightThigh = 12, kRightShin = 13;

float Radians(float degrees) { return degrees * SIMD_PI / 180; }

// The figure's animated pose at time t: the flex of each joint (about z) and where the pelvis stands.
struct Pose {
  std::array<float, 15> Flex{};
  btVector3 Root;
};

Pose PoseAt(Case which, btVector3 start, float t) {
  Pose pose;
  pose.Root = start;
  if (which != Case::Walk) return pose;
  pose.Root += btVector3(kWalkSpeed * t, 0, 0);
  const float phase = 2 * SIMD_PI * kGaitHz * t;
  for (const auto& [thigh, shin, offset] :
       {std::tuple{kLeftThigh, kLeftShin, 0.f}, {kRightThigh, kRightShin, SIMD_PI}}) {
    pose.Flex[thigh] = Radians(30) * std::sin(phase + offset);
    pose.Flex[shin] = -Radians(50) * std::max(0.f, std::sin(phase + offset + SIMD_HALF_PI));
  }
  return pose;
}

// The world transform of every part in a pose, walking down from the pelvis.
std::array<btTransform, 15> TargetsOf(const Pose& pose) {
  std::array<btTransform, 15> world;
  for (int i = 0; i < 15; ++i) {
    const PartSpec& part = kParts[i];
    if (part.Parent < 0) {
      world[i] = btTransform(btQuaternion::getIdentity(), pose.Root + part.Centre);
      continue;
    }
    const btVector3 pivot = part.Pivot - kParts[part.Parent].Centre;
    const btTransform bend(btQuaternion(btVector3(0, 0, 1), pose.Flex[i]), pivot);
    world[i] = world[part.Parent] * bend * btTransform(btQuaternion::getIdentity(), part.Centre - part.Pivot);
  }
  return world;
}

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

struct Figure {
  btVector3 Start;
  std::array<btRigidBody*, 15> Bodies{};
  std::array<btGeneric6DofSpring2Constraint*, 15> Joints{};
  float Weight = 1;  // the pin and muscle weight: 1 alive, 0 limp
  float StillFor = 0;
  btVector3 LastPelvis, LastChest;
};

class Bench {
 public:
  explicit Bench(Case which)
      : _case(which), _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
    _world.setGravity({0, -kGravity, 0});
    _world.getSolverInfo().m_numIterations = 10;
    _world.getSolverInfo().m_erp = 0.6f;
    _world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    _world.setForceUpdateAllAabbs(false);
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
    gDeactivationTime = 1;
    auto floor = std::make_unique<btBoxShape>(btVector3(300, 0.5f, 20));
    AddBody(0, *floor, btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}), -1);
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
    const std::array<btTransform, 15> rest = TargetsOf(PoseAt(_case, start, 0));
    for (int i = 0; i < 15; ++i) {
      const PartSpec& part = kParts[i];
      std::unique_ptr<btCapsuleShape> shape = part.AlongX ? std::make_unique<btCapsuleShapeX>(part.Radius, part.Length)
                                                          : std::make_unique<btCapsuleShape>(part.Radius, part.Length);
      figure.Bodies[i] = AddBody(part.Mass, *shape, rest[i], owner);
      _shapes.push_back(std::move(shape));
      if (part.Parent < 0) continue;
      btRigidBody& parent = *figure.Bodies[part.Parent];
      const btTransform inParent =
          parent.getWorldTransform().inverse() * btTransform(btQuaternion::getIdentity(), part.Pivot + start);
      const btTransform inChild = figure.Bodies[i]->getWorldTransform().inverse() *
                                  btTransform(btQuaternion::getIdentity(), part.Pivot + start);
      auto* joint = new btGeneric6DofSpring2Constraint(parent, *figure.Bodies[i], inParent, inChild, RO_YXZ);
      for (int axis = 0; axis < 3; ++axis) joint->setLimit(axis, 0, 0);
      for (int axis = 0; axis < 3; ++axis) {
        joint->setLimit(axis + 3, -Radians(part.High[axis]), -Radians(part.Low[axis]));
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

  // One solver step of 0.01 s: the pins and muscles toward the pose of that moment, then Bullet.
  void SubStep() {
    const float before = _time, after = _time + kSubStep;
    for (Figure& figure : _figures) {
      if (figure.Weight > 0)
        Drive(figure, PoseAt(_case, figure.Start, before), PoseAt(_case, figure.Start, after));
      else
        Settle(figure);
    }
    _world.stepSimulation(kSubStep, 0, kSubStep);
    _time = after;
  }

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kSubStepsPerSecond); ++i) SubStep();
  }

  // Figures whose pelvis is within 0.3 of where the pose puts it: the pins still carry them.
  int OnTheirFeet() const {
    int count = 0;
    for (const Figure& figure : _figures) {
      const btVector3 goal = TargetsOf(PoseAt(_case, figure.Start, _time))[kPelvis].getOrigin();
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
  btRigidBody* AddBody(float mass, btCollisionShape& shape, const btTransform& pose, int owner) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      shape.calculateLocalInertia(mass, inertia);
      const float floor = mass * 0.12f * 0.12f;
      for (int axis = 0; axis < 3; ++axis) inertia[axis] = std::max(2 * inertia[axis], floor);
    }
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

  void Drive(Figure& figure, const Pose& now, const Pose& next) {
    const std::array<btTransform, 15> target = TargetsOf(next), last = TargetsOf(now);
    const float w = figure.Weight * figure.Weight;
    for (int i = 0; i < 15; ++i) {
      btRigidBody& body = *figure.Bodies[i];
      body.activate(true);
      const btVector3 animVelocity = (target[i].getOrigin() - last[i].getOrigin()) / kSubStep;
      const btVector3 error = target[i].getOrigin() - body.getCenterOfMassPosition();
      btVector3 push = 0.5f * w * (animVelocity + 15 * error - body.getLinearVelocity());
      const float cap = 60 * w * kSubStep;
      if (push.length() > cap) push *= cap / push.length();
      body.setLinearVelocity(body.getLinearVelocity() + push + btVector3(0, w * kGravity * kSubStep, 0));

      btQuaternion turn = target[i].getRotation() * body.getOrientation().inverse();
      if (turn.getW() < 0) turn = -turn;
      const btVector3 rotError = turn.getAxis() * turn.getAngle();
      btVector3 spin = 0.5f * w * (15 * rotError - body.getAngularVelocity());
      const float spinCap = 300 * w * kSubStep;
      if (spin.length() > spinCap) spin *= spinCap / spin.length();
      body.setAngularVelocity(body.getAngularVelocity() + spin);

      if (btGeneric6DofSpring2Constraint* joint = figure.Joints[i]) {
        joint->calculateTransforms();
        const float flexVelocity = (next.Flex[i] - now.Flex[i]) / kSubStep;
        for (int axis = 0; axis < 3; ++axis) {
          const float goal = axis == 2 ? -next.Flex[i] : 0;
          const float velocity = axis == 2 ? -flexVelocity : 0;
          joint->setTargetVelocity(axis + 3, figure.Weight * (velocity + 20 * (goal - joint->getAngle(axis))));
          joint->setMaxMotorForce(axis + 3, kParts[i].Torque * std::max(w, 0.02f));
        }
      }
    }
  }

  // A limp figure: joint friction only, and once its pelvis and chest have kept still for a second it sleeps for good.
  void Settle(Figure& figure) {
    for (int i = 1; i < 15; ++i) {
      figure.Joints[i]->calculateTransforms();
      for (int axis = 0; axis < 3; ++axis) {
        figure.Joints[i]->setTargetVelocity(axis + 3, 0);
        figure.Joints[i]->setMaxMotorForce(axis + 3, kParts[i].Torque * 0.02f);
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

  Case _case;
  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher;
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world;
  NoSelfCollision _filter;
  std::vector<std::unique_ptr<btCollisionShape>> _shapes;
  std::vector<Figure> _figures;
  float _time = 0;
  int _frames = 0;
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
  const Clock::time_point start = Clock::now();
  const double startOnCore = ThreadMilliseconds();
  bench.Run(seconds);
  const double onCore = ThreadMilliseconds() - startOnCore;
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  const double frames = seconds * kFramesPerSecond;
  fmt::print(R"({{"case": "{}", "figures": {}, "seconds": {}, "msPerFrame": {:.3f}, "cpuMsPerFrame": {:.3f}, )"
             R"("standing": {}, "asleep": {}}})"
             "\n",
             name, figures, seconds, ms / frames, onCore / frames, bench.OnTheirFeet(), bench.Asleep());
  return 0;
}
