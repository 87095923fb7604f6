#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <memory>

// Pans the role-play's background picture across the screen once, then raises
// `OnConversationStart`. A picture wider than the screen shows one end first and moves to the other.
class RoleplayBackgroundScroll : public engine::Component {
public:
    enum class MoveDirection { LeftToRight = 0, RightToLeft = 1 };

    static constexpr float kScreenWidth = 1080;
    static constexpr float kScrollDelaySeconds = 0.5f;
    static constexpr float kScrollSeconds = 3;

    engine::EditorEvent<> OnConversationStart;

    bool IsFinished() const { return _isFinished; }

    // Without a sprite the image keeps its picture; either way it takes the picture's size and
    // stands at the pan's start.
    void UpdateInfo(std::shared_ptr<engine::Sprite> sprite, MoveDirection dir);
    void OnScroll(std::shared_ptr<engine::Sprite> sprite, MoveDirection dir);
    void OnScrollTo(float value);
    void OnFinishedMove();

protected:
    void Awake() override;

private:
    float Width() const;

    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::RectTransform> _rectTransform;
    bool _isFinished{false};
};
