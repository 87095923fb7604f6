#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"

// The coach mark that explains the role-play award; its close button puts it away.
class RoleplayAwardCoachMarkPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _closeButton;

    void CloseCoachMark();
    void RegistryEventHandler();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Connection _close;
};
