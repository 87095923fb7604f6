#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/ScrollRect.h"

// Keeps the Missions list's scroll position for the run: it starts the list where it was left and
// records every move.
class MissionScrollController : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> _scrollRect;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Connection _scrolled;
};
