/*
 * Reads a paint style from its data and rejects values outside the ranges that the painting code
 * draws from; of the fields, only the colour is required.
 */
#include "engine/paint/decal_style.h"

#include "engine/content/fields.h"

namespace engine {

REGISTER_TYPE(DecalStyle);

void DecalStyle::Describe(Fields& fields) {
  fields.Required("color", Tint);
  fields("size", Size);
  fields("stretch", Stretch);
  fields("lobes", Lobes);
  fields("droplets", Droplets);
  fields("dropletSize", DropletSize);
  // The core starts as the main colour, so a style that names no coreColor still has one; copied
  // any later, it would overwrite what was read.
  CoreTint = Tint;
  fields("coreColor", CoreTint);
  fields("coreSize", CoreSize);
  fields("gloss", Gloss);
  fields("emissive", Emissive);
  fields.Check(Size.x > 0 && Size.y >= Size.x, "a decal's size is a rising range above 0");
  fields.Check(Stretch.x >= 1 && Stretch.y >= Stretch.x, "a stretch is a rising range of at least 1");
  fields.Check(Lobes >= 0 && Lobes <= 3 && Droplets >= 0 && Droplets <= 4,
               "a decal has 0 to 3 lobes and 0 to 4 droplets");
  fields.Check(DropletSize.x > 0 && DropletSize.y >= DropletSize.x, "a droplet's size is a rising range above 0");
  fields.Check(CoreSize >= 0 && CoreSize < 1, "a core is smaller than its blob");
  fields.Check(Gloss >= 0 && Gloss <= 1 && Emissive >= 0, "gloss lies within 0..1, and emissive is at least 0");
}

}  // namespace engine
