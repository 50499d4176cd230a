/*
 * Runs the launches and settles what each touch of the blade does. BallsController needs SetLevel
 * before its loop's first launch; the loop then throws until it is stopped. CutController hears
 * the blade's Met signal, cuts heads and lowers the remaining count, or sets off bombs and takes
 * the life through the health controller. Once the life is gone, further touches do nothing.
 */
#include "modes/ninja/ninja_play.h"

#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "frame/utils/collections.h"
#include "modes/ninja/ninja_heads.h"
#include "modes/ninja/ninja_knife.h"
#include "modes/ninja/ninja_level.h"
#include "world/paint/paint_link.h"

namespace modes::ninja {

namespace {
// A way shorter than 0.00001 has no usable direction, so SliceOf goes on to the next choice.
constexpr float kLeastSquaredDirection = 1e-10f;
}  // namespace

void BallsController::SetLevel(Ref<NinjaLevel> level, const NinjaLevelInfo& levelInfo) {
  _level = level;
  _levelInfo = levelInfo;
}

void BallsController::StartGame() {
  StopGame();
  _running = _cancellation.Run(Launch());
}

Task<> BallsController::Launch() {
  while (true) {
    co_await Delay(kDelay);
    // Drawn afresh for each launch, so BombChance is a chance per throw and not a quota: bombs may
    // come in a row.
    if (Random().Value() < _levelInfo.BombChance) {
      SpawnBomb();
    } else {
      SpawnBall();
    }
  }
}

SceneObject& BallsController::PickPoint() const {
  // StartGame does not check for a level, so a missing one shows up here, one delay later.
  if (!_level) throw std::logic_error("the launches have no level");
  const Ref<SceneObject> point = frame::GetRandom(_level->BallSpawnPoints, "BallSpawnPoints");
  return *point;
}

// The thing stands at the point, turned to its up, and is pushed along that up once, as a force over one step.
void BallsController::Throw(Rigidbody& body, SceneObject& point) {
  body.Self().SetPositionAndRotation(point.Position(), point.Rotation());
  const Vec3 up = point.Up();
  body.AddForce(Vec3(up.x, up.y, 0) * kForce);
  ++_launches;
}

void BallsController::SpawnBall() {
  // The point is picked before the head is made, so a missing level throws without leaving a stray
  // head behind. SpawnBomb keeps the same order.
  SceneObject& point = PickPoint();
  Throw(*_headFactory.Create(GetHead())->Rigidbody2D, point);
}

void BallsController::SpawnBomb() {
  SceneObject& point = PickPoint();
  Throw(*_headFactory.CreateBomb()->Rigidbody2D, point);
}

HeadType BallsController::GetHead() const {
  // The draw spans the total weight, so the weights need not add up to 1: weights of 3 and 1 are
  // drawn over 0 to 4.
  return ChooseHead(_levelInfo.Heads, Random().Range(0.f, TotalWeight(_levelInfo.Heads)));
}

void NinjaHealthController::GetDamage() {
  _currentHealth.Set(_currentHealth.Value() - 1);
  // The value is set before the signal, so listeners already see IsDead. Testing for exactly 0
  // keeps a further hit, which goes to -1, from announcing the death again.
  if (_currentHealth.Value() == 0) _onDied.Emit();
}

CutController::CutController(NinjaKnife& knife, INinjaHealthController& health, Camera& camera)
    : _knife(&knife), _health(health), _camera(camera) {}

void CutController::Inject(Scope& scope) { _paint = world::PaintLink::Instance(scope); }

void CutController::Start() {
  // The handler captures this, so the subscription is tied to _disposable, which Dispose ends.
  _knife->Met().Subscribe(_disposable, [this](const Ref<Collider>& other) { OnMet(other); });
}

void CutController::SetUp(const NinjaLevelInfo& levelInfo) { _lastCutCount.Set(levelInfo.CountToWin); }

void CutController::OnMet(const Ref<Collider>& other) {
  if (_health.IsDead() || !other) return;
  if (const Ref<Head> head = HeadOf(*other)) {
    // A head that is already cut may be touched again; returning here keeps it from counting
    // twice.
    if (head->IsCut()) return;
    // Taken before Cut, so that the fallback reads the flight of the head while it is still whole.
    _lastCut = SliceOf(*head->Rigidbody2D);
    head->Cut(_lastCut);
    if (_paint) _paint->HandleDecal(head->Self().Position(), Euler(0, 0, 1));
    ++_cuts;
    _lastCutCount.Set(_lastCutCount.Value() - 1);
  } else if (const Ref<Bomb> bomb = BombOf(*other)) {
    if (bomb->HasExploded()) return;
    _camera.Shake(bomb->Shake());
    bomb->Explode();
    ++_blasts;
    _health.GetDamage();
    Blast(bomb->Self().Position());
  }
}

Vec2 CutController::SliceOf(const Rigidbody& head) const {
  for (const Vec2& way : {_knife->SliceDir, _knife->LastMove}) {
    if (glm::dot(way, way) >= kLeastSquaredDirection) return way;
  }
  // This last resort is a velocity in world units, not pixels, so only its direction compares with
  // the other two. A head at rest gives zero.
  const Vec3 flight = head.Velocity();
  return {flight.x, flight.y};
}

void CutController::Blast(Vec3 at) {
  // Heads and bombs; pieces of cut heads are left to fall.
  const QueryFilter launched{.Layers = LayerMask::Of({"Launched"}), .HitTriggers = false};
  for (const Ref<Collider>& near : OverlapSphere(at, kBlastRadius, launched)) {
    const Ref<Rigidbody> body = near ? near->AttachedRigidbody() : Ref<Rigidbody>();
    if (!body || body->IsKinematic()) continue;
    // The push does not weaken with distance: an offset of (1.5, 2, 0) becomes (0.6, 0.8, 0) and
    // an impulse of (12, 16, 0). Depth is dropped from the push to keep things on the play plane.
    const Vec3 way = Normalized(near->Self().Position() - at);
    body->AddForce(Vec3(way.x, way.y, 0) * kBlastImpulse, ForceMode::Impulse);
  }
}

}  // namespace modes::ninja
