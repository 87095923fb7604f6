#pragma once

class ContextInfoModel;
class RoleplayBackgroundScroll;

namespace engine {
class GameObject;
}

// The role-plays' briefing: two cards on a layer that shows only when there are screens, and the
// model that (with a background) pans it in at the end and then raises its end event.
class RoleplayBriefingLayout {
public:
    static ContextInfoModel* Build(engine::GameObject* canvas, RoleplayBackgroundScroll* background,
                                   engine::GameObject* gameplay);
};
