#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One row of the knowledge-base search results: a title and, for a row that opens something,
// the icon of its group.
class AskVoxlaSearchResultItemPresenter : public engine::Component {
public:
    struct CategoryIcon {
        std::string type;
        std::shared_ptr<engine::Sprite> image;
        engine::Color backgroundColor{engine::Color::white()};
    };

    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Button> _actionButton;
    engine::Ref<engine::Image> _iconColor;
    engine::Ref<engine::Image> _icon;
    std::vector<CategoryIcon> _categoryIcons;

    void Construct(const std::string& title, const std::string& type, std::function<void()> onClick);
    bool HasAction() const { return static_cast<bool>(_onClick); }

private:
    std::function<void()> _onClick;
    engine::rx::Subscription _click;
};
