#pragma once

#include "engine/Component.h"

// The top banner's own component in the earlier layout: it holds the banner's place in the scene
// and does nothing at its start or on any frame.
class TopBannerPresenter : public engine::Component {};
