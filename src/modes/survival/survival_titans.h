#pragma once

// The two titans that two survival events give the player in place of the tin titan. Each is the hero of
// survival_hero.h with its own attack, and plays its special on its laser-stance clip ("Titan_LaserAttack") with
// its second hand aimed at the second target.
//
// The purple titan throws its two side blades at the two nearest targets at every cycle's end; they curve out, hit
// where they land and fly back. Its special, every sixth cycle end that finds an enemy within 8, is a screen-stun
// wave or its back weapon, whose clip's moments send out the hammer's shock wave; with both bought they take turns,
// the back weapon first.
//
// The red titan fires two guns: the main one, sized by the hand upgrade, at the nearest target, and from the second
// hand's first level a second one with explosive shots at the second and third. Its special, every sixth cycle end
// that finds an enemy within 8, is the laser stance, whose "SoundKill" moment sends out a stun wave of sound.

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "modes/survival/survival_attack.h"
#include "modes/survival/survival_hero.h"

namespace engine {
class TrailRenderer;
}

namespace modes::survival {

class PurpleTitanBackWeapon;
class SurvivalPurpleTitanSidearm;

class SurvivalPurpleTitanScope final : public SurvivalPlayerScope {
 public:
  static constexpr float kStunSpeed = 0.85f;

  void Describe(Fields& fields) override;
  void StartStep() override;

  PurpleTitanBackWeapon& BackWeapon() const { return *_backWeapon; }
  SurvivalPurpleTitanSidearm& SidearmL() const { return *_sidearmL; }
  SurvivalPurpleTitanSidearm& SidearmR() const { return *_sidearmR; }
  Ref<ParticleSystem> ScreenParticleSystem() const { return _screenParticleSystem; }
  float StunDuration() const { return _stunDuration; }
  Asset<SoundClip> SoundWave() const { return _soundWave; }
  Asset<SoundClip> BackKnifeClip() const { return _backKnifeClip; }
  Asset<SoundClip> KnifeClip() const { return _knifeClip; }

 protected:
  void RegisterInherentsDependency(ScopeBuilder& builder) override;
  void CreateState() override { CreateStates<SurvivalStunAttackState>(); }

 private:
  Ref<PurpleTitanBackWeapon> _backWeapon;
  Ref<SurvivalPurpleTitanSidearm> _sidearmL;
  Ref<SurvivalPurpleTitanSidearm> _sidearmR;
  Ref<ParticleSystem> _screenParticleSystem;
  float _stunDuration = 2;
  Asset<SoundClip> _soundWave;
  Asset<SoundClip> _backKnifeClip;
  Asset<SoundClip> _knifeClip;
};

class SurvivalRedTitanScope final : public SurvivalPlayerScope {
 public:
  static constexpr float kStunSpeed = 0.3f;

  void Describe(Fields& fields) override;
  void StartStep() override;

  Ref<SurvivalWeapon> SecondWeapon() const { return _secondWeapon; }
  float StunDuration() const { return _stunDuration; }
  const std::vector<Ref<ParticleSystem>>& SoundWaves() const { return _soundWaves; }
  Asset<SoundClip> SoundWave() const { return _soundWave; }

 protected:
  void RegisterInherentsDependency(ScopeBuilder& builder) override;
  void CreateState() override { CreateStates<SurvivalStunAttackState>(); }

 private:
  Ref<SurvivalWeapon> _secondWeapon;
  float _stunDuration = 2;
  std::vector<Ref<ParticleSystem>> _soundWaves;
  Asset<SoundClip> _soundWave;
};

class SurvivalPurpleTitanAttack final : public SurvivalPlayerAttack {
 public:
  SurvivalPurpleTitanAttack(SurvivalPlayerScope& scope, SurvivalPurpleTitanScope& titan)
      : SurvivalPlayerAttack(scope), _purpleTitanScope(titan) {}

  void Upgrade() override;
  void LateTick() override;
  // The back weapon's moments: "Swush" its swing's sound, "Extend" its blade's, any other the shock wave.
  void BackWeaponCallback(const std::string& name);
  // Throws the side blades: the left at the nearest target, the right at the second.
  void Attack();

 protected:
  void CycleEnd() override;
  void OnAttack(const cast::MeleeEventObject& /*event*/) override {}

 private:
  SurvivalPurpleTitanScope& _purpleTitanScope;
  // True when the next special is to be the stun wave.
  bool _attackType = false;
  int _stunLevel = 0;
  int _handLevel = 0;
  int _secondHandLevel = 0;
};

class SurvivalRedTitanAttack final : public SurvivalPlayerAttack {
 public:
  SurvivalRedTitanAttack(SurvivalPlayerScope& scope, SurvivalRedTitanScope& titan)
      : SurvivalPlayerAttack(scope), _redTitanScope(titan) {}

  void Upgrade() override;
  void LateTick() override;
  // The special's chance: the laser stance, whose clip then sends the wave.
  void TryStun();
  // The stun wave, for "SoundKill" only.
  void StunAttack(const std::string& name);

 protected:
  void CycleEnd() override;
  void OnAttack(const cast::MeleeEventObject& event) override;

 private:
  SurvivalRedTitanScope& _redTitanScope;
  int _stunDelay = 0;
  int _stunLevel = 0;
  int _handLevel = 0;
  int _secondHandLevel = 0;
};

// The purple titan's back weapon: blades folded on its back that swing out over its shoulders when it attacks. Its
// clips' moments reach whoever asked for the attack last.
class PurpleTitanBackWeapon final : public Component {
 public:
  void Describe(Fields& fields) override;
  void StartStep() override;

  // Swings: every animator of the weapon gets its "Attack" trigger, and `callback` hears the moments from now on.
  void Attack(std::function<void(const std::string&)> callback);

 private:
  std::vector<Ref<Animator>> _animators;
  Ref<meta::AnimatorEventHandler> _handler;
  std::function<void(const std::string&)> _callback;
};

// One of the purple titan's side blades: thrown at a point, it flies there in half a second along a bulge 5 units to
// its side, spinning twice, hits what is round the point, then flies back to its rest at its return speed and settles
// into its sheath over half a second. A pause holds it where it is.
class SurvivalPurpleTitanSidearm final : public Component {
 public:
  static constexpr int kSegments = 30;
  static constexpr float kBulge = 5;
  static constexpr float kDamage = 500;

  void Describe(Fields& fields) override;
  void CreateStep() override;

  void Init(SurvivalPurpleTitanScope& scope);
  // From a throw until it has settled again.
  bool InAttack() const { return _inAttack; }
  // Throws it at `point`, hitting at most `meta` + 1 enemies; nothing while it is out.
  void Attack(Vec3 point, int meta);
  // The blade's hit round `pos`: 500 to at most `boost` + 1 enemies within boost / 2.5 + 2.
  void DoDamage(Vec3 pos, int boost);
  void SwitchTrails(bool on);
  void ClearTrail();

 private:
  Task<> Throw(Vec3 point, int meta);
  Quat Spin(float degrees) const;

  Ref<SceneObject> _model;
  Ref<SceneObject> _base;
  bool _isLeft = true;
  float _returnSpeed = 30;
  std::vector<Ref<TrailRenderer>> _trails;
  Quat _startRotation;
  Ref<SurvivalPurpleTitanScope> _scope;
  bool _inAttack = false;
  Tween _tween;
  Ref<SceneObject> _parent;
};

enum class PurpleSpecial { None, Stun, BackWeapon };
// With only one special bought, that one comes next whatever the turn said.
void CheckAwailableAttackTypes(bool& stunNext, int hummerLevel, int stunLevel);
// The purple titan's next special, and the turn after it: with both bought they take turns, the back weapon first;
// with one bought, that one every time; with none, none.
PurpleSpecial NextPurpleSpecial(bool& stunNext, int hummerLevel, int stunLevel);

// The way a thrown blade bulges to its side: the x and z of the flight's direction exchanged, unsigned, made unit on
// the ground, toward -1 for the left blade and +1 for the right; zero for a throw straight up or down.
Vec3 BladeSide(Vec3 direction, bool isLeft);
// Where a blade flying from `start` to `point` along `side` is at `t` of its flight.
Vec3 BladeAt(Vec3 start, Vec3 point, Vec3 side, float t);

}  // namespace modes::survival
