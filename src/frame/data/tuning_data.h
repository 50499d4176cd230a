#pragma once

// Small tuning tables, each read by one service through the interface it implements.

#include <deque>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace engine {
class SoundClip;
}

namespace frame {

using namespace engine;

// One pooled effect: its name, the most in use at once, and its template.
struct ParticleData {
  void Describe(Fields& fields);

  std::string Name;
  int MaxCount = 10;
  Template Particle;
  // How long one showing lasts, for AutoRelease.
  float Duration = 1;
};

struct IVFXData : Interface {
  std::vector<ParticleData> ParticleData;
};
class VFXData final : public DataAsset, public IVFXData {
 public:
  void Describe(Fields& fields) override;
};

struct ISlowMoData : Interface {
  Asset<SoundClip> Sound;
};
class SlowMoData final : public DataAsset, public ISlowMoData {
 public:
  void Describe(Fields& fields) override;
};

// The sphere that a tap or a drag casts into the scene: what it hits, and its radius, which follows the camera's zoom
// between the least and the most.
struct SphereCastTuning {
  // Reads the four, and refuses radii below 0 or a least above the most.
  void DescribeCast(Fields& fields);

  LayerMask LayerMask = LayerMask::All();
  float SphereCastRadius = 0.3f;
  float SphereCastMinRadius = 0.1f;
  float SphereCastMaxRadius = 1;
};

struct ISelectionSettings : Interface, SphereCastTuning {
  float MaxClickTime = 0.3f;
  float MaxClickDistance = 20;
  float RayDistance = 100;
};
class SelectionSettings final : public DataAsset, public ISelectionSettings {
 public:
  void Describe(Fields& fields) override;
};

struct IDragData : Interface, SphereCastTuning {
  int RayDistance = 50;
};
class DragData final : public DataAsset, public IDragData {
 public:
  void Describe(Fields& fields) override;
};

struct IPauseData : Interface {
  bool StopGameOnPause = true;
};
class PauseData final : public DataAsset, public IPauseData {
 public:
  void Describe(Fields& fields) override;
};

struct IHealthData : Interface {
  float MaxHealth = 100;
};
class HealthData final : public DataAsset, public IHealthData {
 public:
  void Describe(Fields& fields) override;
};

// Zoom is the camera's depth: -9.5 is the nearest and -40 the farthest.
struct ICameraSettings : Interface {
  float CameraXYSensitivity = 0.5f;
  float CameraZoomSensitivity = 5;
  mutable float SensitivityMultiplayer = 0;
  float MaxZoom = -9.5f;
  float MinZoom = -40;
  Vec2 MinMaxX{-20, 20};
  Vec2 MinMaxY{0, 15};
};
class CameraSettings final : public DataAsset, public ICameraSettings {
 public:
  void Describe(Fields& fields) override;
};

// The lines shown above the advert countdown.
class IChargeWeaponsData : public Interface {
 public:
  // Every line once per cycle, in a new random order each cycle. Empty when there are no lines.
  virtual std::string GetText() const = 0;
};
class ChargeWeaponsData final : public DataAsset, public IChargeWeaponsData {
 public:
  void Describe(Fields& fields) override;
  std::string GetText() const override;

 private:
  std::vector<std::string> _words;
  mutable std::deque<std::string> _queueWords;
};

// The root of one scripted level: what to defeat, and who and what stand in it. The cast's own types come with the
// cast; until then these are the objects that carry them.
class ZorbinLevel final : public Component {
 public:
  void Describe(Fields& fields) override;
  const std::vector<Ref<SceneObject>>& WinCondition() const { return _winCondition; }
  const std::vector<Ref<SceneObject>>& Characters() const { return _characters; }
  const std::vector<Ref<SceneObject>>& Objects() const { return _objects; }

 private:
  std::vector<Ref<SceneObject>> _winCondition;
  std::vector<Ref<SceneObject>> _characters;
  std::vector<Ref<SceneObject>> _objects;
};

// The levels of the scripted mode, each a template whose root lists what to defeat.
class ZorbinLevelData final : public DataAsset {
 public:
  void Describe(Fields& fields) override;

  std::vector<Template> Levels;
};

}  // namespace frame
