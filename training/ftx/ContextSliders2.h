#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class ScrollSnap;
class Sprite;
class Transform;
} // namespace engine
class ContextDeck;
struct FtxContextScreenData;

// The context slides of the first-time experience as a paged list: a fixed first slide (the
// first screen), one slide per middle screen, a fixed last slide (the last screen) with the
// let-go button, and a pagination mark per slide.
class ContextSliders2 : public engine::Component {
public:
    engine::Prefab _deckContextTemplate;
    engine::Prefab _SliderMarkPointTemplate;
    engine::Ref<engine::ScrollSnap> _horizontalScrollSnap;
    engine::Ref<engine::Transform> _sliderContent;
    engine::Ref<engine::GameObject> _pagination;
    engine::Ref<engine::Transform> _paginationContent;
    engine::Ref<ContextDeck> _theFirstDeck;
    engine::Ref<ContextDeck> _theLastDeck;
    engine::Ref<engine::Button> _letgoButton;

    // The slides are done (the let-go button).
    engine::Signal<> OnOverDecks;
    // Not raised.
    engine::Signal<> OnOverSlider;

    // Needs at least one screen; with none it logs and builds nothing. The picture is not used.
    void Init(const std::vector<std::shared_ptr<FtxContextScreenData>>& contextScreens,
              std::shared_ptr<engine::Sprite> lastDeckBackgroundScreen);

    size_t markCount() const { return _marks.size(); }

private:
    void AddMark();

    std::vector<engine::Ref<engine::GameObject>> _marks;
    std::vector<engine::Ref<engine::GameObject>> _middleDecks;
    engine::Connection _letgoClicks;
};
