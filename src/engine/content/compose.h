#pragma once

// How files build on one another; docs/engine.md describes the rules.

#include <functional>

#include "engine/content/node.h"

namespace engine {

// Gives the composed file that an "extends" names.
using BaseLoader = std::function<Json(const Node& name)>;

// Works "extends", "children" and "change" into one document. Variables are left as they are, so that a file which
// extends this one can still set them.
Json ComposeDocument(const Node& written, const BaseLoader& loadBase);

// Replaces each "$name" and "-$name" by the nearest enclosing "vars" entry, and removes the "vars".
void FillVariables(Json& document, std::string_view file);

}  // namespace engine
