#pragma once

// Burnt things in our look: every shape of an object and its descendants tinted toward charcoal, with its shine
// and glow going out. Scorch(root, 0) undoes it.

namespace engine {

class SceneObject;

// `amount` 0..1; 1 is fully charred.
void Scorch(SceneObject& root, float amount);

}  // namespace engine
