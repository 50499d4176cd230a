#pragma once

// The scene's pooled particle effects, one pool for each named effect of the effects table.

#include <map>
#include <string>
#include <vector>

#include "engine/container/scope.h"
#include "frame/data/tuning_data.h"
#include "frame/utils/param_pool.h"

namespace engine {
class ParticleSystem;
}

namespace frame {

class IVFXFactory : public Interface {
 public:
  // An effect of that name, enabled at the root, for the caller to place, parent and play. False when all the effects
  // of its kind are out, and false with an error logged for a name the table lacks.
  virtual bool TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle) = 0;
  // The same, lent to `borrower`: the effect comes back when the borrower ends, unless it came back before.
  virtual bool TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle, Lifetime& borrower) = 0;
  // Puts the effect back under the pool. Nothing happens once the scene is being torn down.
  virtual void Release(std::string_view name, Ref<ParticleSystem> particle) = 0;
  // Releases the effect once its duration of game time has passed and its last particle has died out.
  virtual void AutoRelease(std::string_view name, Ref<ParticleSystem> particle) = 0;
};

// An effect whose parent is destroyed is taken back before it would die with it, and one that died all the same
// frees its place; so every kind drains back to its pool once nothing bleeds or burns.
class VFXFactory final : public Service, public IVFXFactory {
 public:
  explicit VFXFactory(const IVFXData& vfxData) : _vfxData(vfxData) {}
  ~VFXFactory() override;

  // Makes the "VFX Pool" object and half of each kind's limit ahead. Two kinds of one name stop it with an error.
  void Initialize() override;
  void Dispose() override;

  bool TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle) override;
  bool TryGetParticle(std::string_view name, Ref<ParticleSystem>& particle, Lifetime& borrower) override;
  void Release(std::string_view name, Ref<ParticleSystem> particle) override;
  void AutoRelease(std::string_view name, Ref<ParticleSystem> particle) override;

  // Effects of that kind out of the pool, and kept in it.
  int CountOut(std::string_view name) const;
  int CountKept(std::string_view name) const;

 private:
  using Pool = ParamPool<ParticleSystem, ParticleData>;
  struct Loan;
  struct Out {
    Pool* From;
    Ref<ParticleSystem> Effect;
    uint64_t Number;
    ActivityHandle Borrower;
  };

  Pool* Find(std::string_view name) const;
  void TakeBack(uint64_t number);
  void RescueOrphans();

  const IVFXData& _vfxData;
  std::map<std::string, std::unique_ptr<Pool>, std::less<>> _pools;
  Ref<SceneObject> _vfxHolder;
  std::vector<Out> _out;
  uint64_t _loans = 0;
  Lifetime _cancellationDisposable;
};

}  // namespace frame
