#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/Text.h"

#include <string>

// One bucket of the bubble-sorting game: the category name on a list that answer bubbles are
// dropped into, with its looks at rest, after a right drop and after a wrong one. Its object is
// named after its category, which is how the device console names the drop target.
class BubbleQuestion : public engine::Component {
public:
    struct BubbleColorState {
        engine::Color NormalColor{engine::Color::white()};
        engine::Color GoodColor{0, 1, 0, 1};
        engine::Color BadColor{1, 0, 0, 1};
    };
    static constexpr float kNormalSeconds = 0.2f;
    static constexpr float kJudgedSeconds = 0.3f;

    engine::Ref<engine::Text> _textContent;
    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _insideStroke;
    BubbleColorState _insideStrokeColor;
    engine::Ref<engine::Image> _outsideStroke;
    BubbleColorState _outsideStrokeColor;

    std::string TextContent() const;
    void Init(const std::string& textContent);
    engine::ReorderableList* List() const;

    void PlayNormalEffect();
    void PlayGoodEffect();
    void PlayBadEffect();
    void ColorTo(engine::Graphic* graphic, const engine::Color& to, float time, float delay);
    void UnRegisterEvent() { _dropped.Disconnect(); }

protected:
    void Start() override;

private:
    using Pick = engine::Color BubbleColorState::*;
    void Look(Pick pick, float time);
    void DroppedHandler(const engine::ReorderableListEventStruct&) {}

    engine::Ref<engine::ReorderableList> _reorderList;
    engine::Connection _dropped;
};
