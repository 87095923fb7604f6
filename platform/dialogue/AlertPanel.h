#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace dialogue {

// The dialogue UI's alert: a panel with one text, hidden by the UI when the alert's time is up.
class AlertPanel : public engine::Component {
public:
    engine::Text* lineText() const { return _line.Get(); }
    void SetLineText(engine::Text* t) { _line = t; }

    void Show(const std::string& message);
    void Hide();

private:
    engine::Ref<engine::Text> _line;
};

} // namespace dialogue
