#pragma once

#include "engine/Component.h"

// A placeholder of a test scene: it does nothing when it starts or each frame.
class TestCompression : public engine::Component {};
