#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"

#include <vector>

namespace dialogue {

class DialogueScreenBase;
class ResponseButton;
struct Response;
struct Subtitle;

// An answer menu: a prompt (the line that led to it), and one button per answer made from the
// button template under the holder, in answer order. The template must carry a ResponseButton.
class ResponseMenu : public engine::Component {
public:
    engine::Text* promptText() const { return _promptText.Get(); }
    void SetPromptText(engine::Text* t) { _promptText = t; }
    engine::Text* promptName() const { return _promptName.Get(); }
    void SetPromptName(engine::Text* t) { _promptName = t; }
    const engine::Prefab& buttonTemplate() const { return _template; }
    void SetButtonTemplate(engine::Prefab p) { _template = std::move(p); }
    engine::Transform* buttonHolder() const { return _holder.Get(); }
    void SetButtonHolder(engine::Transform* t) { _holder = t; }
    // The buttons made for the answers shown, in answer order.
    std::vector<ResponseButton*> buttons() const;

    void Show(const Subtitle* prompt, const std::vector<Response>& responses, DialogueScreenBase* ui);
    // Hides the menu and removes its buttons.
    void Hide();

private:
    void ClearButtons();

    engine::Ref<engine::Text> _promptText;
    engine::Ref<engine::Text> _promptName;
    engine::Prefab _template;
    engine::Ref<engine::Transform> _holder;
    std::vector<engine::Ref<ResponseButton>> _buttons;
};

} // namespace dialogue
