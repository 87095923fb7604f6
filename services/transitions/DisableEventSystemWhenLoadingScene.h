#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/EventSystem.h"

// Keeps a scene's input off while a transition reports that its data is still loading.
class DisableEventSystemWhenLoadingScene : public engine::Component {
public:
    engine::Ref<engine::EventSystem> _eventSystem;

protected:
    void Awake() override;

private:
    engine::Routine EnableWhenLoaded();
};
