#pragma once

// What nearly every header of the game needs. Each floor's own prelude includes this one.

#include "engine/container/scope.h"
#include "engine/content/asset.h"
#include "engine/content/template.h"
#include "engine/core/log.h"
#include "engine/core/names.h"
#include "engine/reactive/message_bus.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/tasks/task.h"
