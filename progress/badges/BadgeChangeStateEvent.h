#pragma once

#include "engine/rx/Event.h"

#include <memory>

struct BadgeData;

// Raised with the badge whose status a card asks to change, or that the activation popup changed.
using BadgeChangeStateEvent = engine::rx::Event<std::shared_ptr<BadgeData>>;
