#pragma once

// How the scene is lit: a warm sun that casts the shadows, ambient light from the sky above and the ground below,
// and haze that fades far things toward one colour. The newest enabled one lights the scene.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

struct LightingSettings {
  // Toward the sun.
  Vec3 SunDirection = Normalized(Vec3(-0.45f, 0.8f, -0.55f));
  Color Sun{1, 0.93f, 0.8f, 1};
  float SunIntensity = 1.1f;
  Color Sky{0.72f, 0.8f, 0.92f, 1};
  Color Ground{0.55f, 0.5f, 0.46f, 1};
  float AmbientIntensity = 0.55f;
  Color Haze{0.84f, 0.9f, 0.96f, 1};
  // Haze begins this far from the camera and is complete at the end.
  float HazeStart = 30;
  float HazeEnd = 160;
  // Shadows reach this far from the camera; beyond it nothing casts one.
  float ShadowDistance = 45;
  float ShadowStrength = 0.65f;
};

class Lighting : public Component {
 public:
  void Describe(Fields& fields) override;
  void EnableStep() override;
  void DisableStep() override;

  const LightingSettings& Settings() const { return _settings; }

 private:
  LightingSettings _settings;
};

}  // namespace engine
