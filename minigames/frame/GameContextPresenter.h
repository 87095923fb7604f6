#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "minigames/frame/GameContext.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

// The context overlay a game opens before a question that carries a context: a panel with a
// picture and a text, or one with a text only. Go calls back each time it is pressed while its
// panel is open.
class GameContextPresenter : public engine::Component {
public:
    static constexpr const char* kLogTag = "GameContextPresenter";

    engine::Ref<GameContext> _illustrateContext;
    engine::Ref<GameContext> _nonIllustrateContext;
    engine::Ref<engine::Button> _buttonOnIllustrate;
    engine::Ref<engine::Button> _buttonOnNonIllustrate;

    std::string Context;
    std::shared_ptr<engine::Sprite> ContextImage;

    void ShowContextWithIllustrate(std::function<void()> onNext);
    void ShowContextNonIllustrate(std::function<void()> onNext);
    void HideAll();

protected:
    void OnEnable() override;

private:
    void Open(GameContext* panel, engine::Button* go, std::function<void()> onNext);
};
