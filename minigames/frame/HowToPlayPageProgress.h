#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"

#include <array>
#include <memory>

namespace engine {
class Sprite;
}

enum class HowToPlayNumberOfPage { Page1 = 0, Page2 = 1, Page3 = 2 };

// The three-page how-to-play screen: page dots, the Next and Done labels of its Go button, the
// paged list, and its own swipe rule on the first touch: more than 50 pixels on an axis and more
// across than up. The list takes no drags of its own, so only this pager turns its pages.
class HowToPlayPageProgress : public engine::Component {
public:
    enum IconImage { Select = 0, Unselect = 1 };

    std::array<std::shared_ptr<engine::Sprite>, 2> _pageIcon{};
    engine::Ref<engine::Image> _point1;
    engine::Ref<engine::Image> _point2;
    engine::Ref<engine::Image> _point3;
    engine::Ref<engine::Text> _buttonDoneText;
    engine::Ref<engine::Text> _buttonNextText;
    engine::Ref<engine::ScrollSnap> _swipeSnap;
    float _dragDistance{50};

    HowToPlayNumberOfPage PageNum{HowToPlayNumberOfPage::Page1};

    void OnPageSwipeForward();
    void OnPageSwipeBackward();
    void ShowPage() { ChangeIcon(PageNum); }
    void ChangeIcon(HowToPlayNumberOfPage page);
    void UpdatePageIndicator();
    void SetIconSelect(engine::Image* image);
    void SetIconUnselect(engine::Image* image);
    void ChangeContent(int) {}

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowLabels(bool done);
    engine::Image* Dot(HowToPlayNumberOfPage page) const;

    bool _isSwipping{false};
    engine::Vector3 _firstPoint{};
    engine::Vector3 _lastPoint{};
};
