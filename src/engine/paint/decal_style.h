#pragma once

// How a splat of paint looks: its colour, its size and how ragged it is. Styles are data assets under content/paint/,
// which the game names ("paint/blood", "paint/scorch", "paint/oil", "paint/wound").

#include "engine/content/asset.h"
#include "engine/math/math.h"

namespace engine {

struct DecalStyle : DataAsset {
  Color Tint;
  // The main blob's diameter, in metres, drawn between the two.
  Vec2 Size{0.2f, 0.3f};
  // How much longer than wide the main blob is.
  Vec2 Stretch{1, 1.3f};
  // Smaller blobs overlapping the main one's rim, so that no two splats have the same outline.
  int Lobes = 2;
  // Separate drops flung around it, at most; some splats have fewer.
  int Droplets = 3;
  // A droplet's diameter, as a part of the main blob's.
  Vec2 DropletSize{0.12f, 0.3f};
  // A second colour in the middle, as a part of the main blob's size; 0 for none.
  Color CoreTint;
  float CoreSize = 0;
  // 0 is matt, 1 shines like wet paint.
  float Gloss = 0.5f;
  float Emissive = 0;

  void Describe(Fields& fields) override;
};

}  // namespace engine
