/*
 * Takes a pooled crystal from the floor back to its pool. CreateDrops lists it among the
 * repository's other objects and calls Init, which starts the wait to expire; PickUp swaps that
 * wait for a flight, and either one ends in Release. With `_onFloor` and `_flying` both false the
 * crystal counts as returned, so a second release does nothing.
 */
#include "modes/survival/survival_drops.h"

#include "engine/content/fields.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/tasks/task.h"
#include "engine/tween/object_tween.h"
#include "modes/survival/survival_repository.h"

namespace modes::survival {

REGISTER_TYPE(SurvivalDrop);

namespace {
// The flight: out to a point 4 to 8 units off the hero and a unit up, then into the hero's middle.
constexpr float kOutSeconds = 0.5f;
constexpr float kInSeconds = 0.25f;
constexpr float kOutNear = 4;
constexpr float kOutFar = 8;
constexpr Vec3 kInto{0, 1, 0};
}  // namespace

void SurvivalDrop::Describe(Fields& fields) {
  REQUIRED_FIELD(_collider);
  FIELD(_model);
  FIELD(_spin);
}

void SurvivalDrop::FrameStep() {
  // Multiplied on the left, the turn goes about the parent's up axis however the model is tilted.
  // At 120 degrees a second a full turn takes 3 s.
  if (_model && _onFloor) _model->SetLocalRotation(Euler(0, _spin * DeltaTime(), 0) * _model->LocalRotation());
}

void SurvivalDrop::OnCreate(IDropsFactory& dropsFactory) { _dropsFactory = &dropsFactory; }

void SurvivalDrop::Init() {
  _onFloor = true;
  _flying = false;
  // An earlier pick-up leaves the collider off, so a reused crystal needs it switched on again.
  _collider->SetEnabled(true);
  _restartableToken.Cancel();
  _restartableToken = Run(ExpireAfter(kLifeTime));
}

Task<> SurvivalDrop::ExpireAfter(float seconds) {
  co_await Delay(seconds);
  Release();
}

void SurvivalDrop::PickUp(const std::function<void()>& callback, SceneObject& picker) {
  if (!_onFloor) return;
  // The flags change before the callback runs, so a PickUp repeated from inside it returns at
  // once.
  _onFloor = false;
  _flying = true;
  // Picked up, it no longer waits to expire: the flight's end is its one way back.
  _restartableToken.Cancel();
  if (callback) callback();
  _collider->SetEnabled(false);
  // Parented to the picker, the crystal can end its flight at a local point and still meet a
  // picker that keeps moving. The outward point is in world space, fixed at the moment of the
  // pick-up.
  Self().SetParent(&picker);
  const Vec3 out = Random().OnUnitSphere();
  const float reach = Random().Range(kOutNear, kOutFar);
  const Vec3 wide = picker.Position() + Vec3(reach * out.x, 1, reach * out.z);
  _flight = Sequence(Self());
  _flight.Append(MoveTo(Self(), wide, kOutSeconds).SetEase(Ease::InOutCirc))
      .Append(MoveTo(Self(), kInto, kInSeconds, PoseSpace::Local).SetEase(Ease::InOutCirc))
      .OnComplete([this] { Release(); });
}

void SurvivalDrop::Release() {
  if (!_onFloor && !_flying) return;
  _onFloor = false;
  _flying = false;
  _restartableToken.Cancel();
  if (_dropsFactory) _dropsFactory->Release(*this);
}

// Members are initialised in the order they are declared, so `_drops` exists by the time the pool
// takes it. The hook gives each crystal the pool makes its way back to this factory.
DropsFactory::DropsFactory(Template survivalDrop, ISurvivalRepository& repository)
    : _repository(repository),
      _drops(SceneObject::Create("Drops")),
      _pool(std::move(survivalDrop), _drops, [this](SurvivalDrop& made) { made.OnCreate(*this); }) {}

Ref<SurvivalDrop> DropsFactory::CreateDrops(Vec3 position) {
  const Ref<SurvivalDrop> drop = _pool.Get({.Position = position});
  _repository.OtherObjects().emplace_back(&drop->Self());
  drop->Init();
  return drop;
}

void DropsFactory::Release(SurvivalDrop& drop) {
  std::erase(_repository.OtherObjects(), Ref<SceneObject>(&drop.Self()));
  _pool.Release(&drop);
}

}  // namespace modes::survival
