#include "world/hud/hp_bar_element.h"

#include "engine/content/fields.h"
#include "engine/render/camera.h"
#include "engine/render/scenery.h"
#include "engine/render/shape.h"
#include "engine/scene/world.h"
#include "world/damage/health.h"

namespace world {

using namespace engine;

REGISTER_TYPE(HpBarElement);

namespace {
constexpr Color kEnemy{1, 0, 0, 1};
constexpr Color kFriend{0, 1, 0, 1};
}  // namespace

void HpBarElement::Describe(Fields& fields) {
  fields("Progress", _progress);
  FIELD(_unitsPerPoint);
  FIELD(_smoothing);
  FIELD(_faceCamera);
  fields.Check(_smoothing > 0, "a bar's smoothing is a rate per second, and must be positive");
  fields.Check(_unitsPerPoint > 0, "a bar's width per point must be positive");
}

void HpBarElement::Init(const IHealth& health, bool isEnemy, Ref<SceneObject> target, Vec3 offset, bool isNativeSize) {
  _offset = offset;
  _health = &health;
  _target = target;
  _isNativeSize = isNativeSize;
  if (!_bound && _progress) {
    _fullSize = _progress->Self().LocalScale();
    _fullOffset = _progress->Self().LocalPosition();
  }
  _bound = true;
  // Follows from the top of the scene, so a tumbling owner does not spin it.
  Self().SetParent(nullptr);
  Self().SetRotation(Quat());
  FaceCamera();
  if (_progress) _progress->SetColor(isEnemy ? kEnemy : kFriend);
  _subscriptions.EndActivities();
  if (const Signal<DamageArgs>* died = health.OnDied()) died->Subscribe(_subscriptions, [this] { Remove = true; });
  if (_isNativeSize && _progress) {
    const float width = health.MaxHealth() * _unitsPerPoint;
    const Vec3 scale = Self().LocalScale();
    Self().SetLocalScale({width / std::max(_progress->Size().x, kEpsilon), scale.y, scale.z});
  }
  Refresh();
  if (target) Self().SetPosition(Goal());
  _originalSize = Self().LocalScale();
}

void HpBarElement::Hide(bool hide) { Self().SetLocalScale(hide ? Vec3(0) : _originalSize); }

void HpBarElement::FaceCamera() {
  if (!_faceCamera) return;
  // The camera's own turn puts the bar's face toward it wherever it looks from, with the bar's left to the screen's.
  if (const Camera* camera = SystemOf<Scenery>().MainCamera()) Self().SetRotation(camera->Self().Rotation());
}

Vec3 HpBarElement::Goal() const { return _target ? _target->Position() + _offset : Self().Position(); }

void HpBarElement::Refresh() {
  _fill = _health && _health->MaxHealth() > 0 ? Clamp01(_health->CurrentHealth() / _health->MaxHealth()) : 0;
  if (!_progress) return;
  // The fill keeps its left end and gives up its right.
  const float width = _progress->Size().x * _fullSize.x;
  SceneObject& fill = _progress->Self();
  fill.SetLocalScale({_fullSize.x * std::max(_fill, 0.001f), _fullSize.y, _fullSize.z});
  fill.SetLocalPosition(_fullOffset - Vec3(width * (1 - _fill) / 2, 0, 0));
}

void HpBarElement::LateStep() {
  if (!_bound) return;
  // A bar whose target has gone goes with it, rather than hanging where it last was.
  if (Remove || !_target) {
    Self().Destroy();
    return;
  }
  Refresh();
  FaceCamera();
  const Vec3 goal = Goal();
  if (Force) {
    Self().SetPosition(goal);
    Force = false;
    return;
  }
  const float share = std::min(1.0f, _smoothing * Time().Delta());
  Self().SetPosition(Lerp(Self().Position(), goal, share));
}

}  // namespace world
