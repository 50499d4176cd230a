/*
 * Reads the light and haze settings from content, checks them, and keeps the component in
 * Scenery's list of lights while it is enabled.
 */
#include "engine/render/lighting.h"

#include "engine/content/fields.h"
#include "engine/render/scenery.h"
#include "engine/scene/world.h"

namespace engine {

REGISTER_TYPE(Lighting);

void Lighting::Describe(Fields& fields) {
  LightingSettings& s = _settings;
  fields("_sunDirection", s.SunDirection);
  fields("_sun", s.Sun);
  fields("_sunIntensity", s.SunIntensity);
  fields("_sky", s.Sky);
  fields("_ground", s.Ground);
  fields("_ambientIntensity", s.AmbientIntensity);
  fields("_haze", s.Haze);
  fields("_hazeStart", s.HazeStart);
  fields("_hazeEnd", s.HazeEnd);
  fields("_shadowDistance", s.ShadowDistance);
  fields("_shadowStrength", s.ShadowStrength);
  fields.Check(Length(s.SunDirection) > kEpsilon, "the sun needs a direction");
  fields.Check(s.HazeEnd > s.HazeStart && s.HazeStart >= 0, "haze ends farther than it starts");
  fields.Check(s.ShadowDistance > 0, "shadows need a distance");
  // Content may give a direction of any length: (0, 2, 0) becomes (0, 1, 0). The length is checked
  // above because a zero vector has no direction to normalise.
  s.SunDirection = Normalized(s.SunDirection);
}

void Lighting::EnableStep() { SystemOf<Scenery>().Lights.Add(this); }
void Lighting::DisableStep() { SystemOf<Scenery>().Lights.Remove(this); }

}  // namespace engine
