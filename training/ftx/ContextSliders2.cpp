/*
 * Lays out the slides and their pagination marks for a list of screens, and raises OnOverDecks
 * when the let-go button is clicked. The two fixed decks are filled in place and the middle ones
 * are instantiated from the template. Decks, sibling order and marks are all settled before the
 * scroll snap computes its layout and jumps to the first page.
 */
#include "training/ftx/ContextSliders2.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "model/records/FtxContextScreenData.h"
#include "training/ftx/ContextDeck.h"

namespace {

std::shared_ptr<engine::Sprite> PictureOf(const std::shared_ptr<FtxContextScreenData>& screen)
{
    auto asset = screen ? screen->ImageData() : nullptr;
    return asset ? asset->Sprite() : nullptr;
}

void Show(ContextDeck* deck, const std::shared_ptr<FtxContextScreenData>& screen)
{
    if (deck && screen)
        deck->Init(screen->Description, PictureOf(screen));
}

} // namespace

void ContextSliders2::Init(const std::vector<std::shared_ptr<FtxContextScreenData>>& contextScreens,
                           std::shared_ptr<engine::Sprite>)
{
    // front() and back() below are undefined on an empty list, so this test has to come first.
    if (contextScreens.empty()) {
        engine::Debug::LogError("The context slides need at least one screen", this);
        return;
    }
    // A second Init starts again from the fixed slides.
    for (auto& deck : _middleDecks)
        engine::Destroy(deck.Get());
    for (auto& mark : _marks)
        engine::Destroy(mark.Get());
    _middleDecks.clear();
    _marks.clear();

    const size_t n = contextScreens.size();
    Show(_theFirstDeck.Get(), contextScreens.front());
    Show(_theLastDeck.Get(), contextScreens.back());
    engine::Transform* content = _sliderContent ? _sliderContent.Get() : transform();
    // The fixed decks take screens 0 and n - 1, so with n = 4 the loop makes decks for 1 and 2.
    // With n = 1 it does not run, and both fixed decks show the same screen.
    for (size_t i = 1; i + 1 < n; ++i) {
        if (auto* deck = engine::Instantiate<ContextDeck>(_deckContextTemplate, content)) {
            Show(deck, contextScreens[i]);
            _middleDecks.emplace_back(deck->gameObject());
        }
        AddMark();
    }
    // New decks are added next to the fixed ones, so the fixed ones are moved to the two ends,
    // leaving the middle decks between them in screen order.
    if (auto* first = _theFirstDeck.Get())
        first->transform()->SetAsFirstSibling();
    if (auto* last = _theLastDeck.Get())
        last->transform()->SetAsLastSibling();
    // These two marks stand for the fixed decks: 4 screens give 2 from the loop and 2 here.
    AddMark();
    AddMark();
    if (auto* pagination = _pagination.Get())
        pagination->SetActive(true);
    if (auto* snap = _horizontalScrollSnap.Get()) {
        snap->UpdateLayout();
        snap->JumpToScreen(0);
    }
    // Lets go of the connection from an earlier Init, even when there is no button to connect
    // again.
    _letgoClicks = {};
    if (auto* button = _letgoButton.Get()) {
        engine::Ref<ContextSliders2> self{this};
        _letgoClicks = button->clicked().Connect([self] {
            if (auto* sliders = self.Get())
                sliders->OnOverDecks.Emit();
        });
    }
}

void ContextSliders2::AddMark()
{
    engine::Transform* root = _paginationContent ? _paginationContent.Get() : transform();
    auto* mark = engine::Instantiate(_SliderMarkPointTemplate, root);
    if (!mark)
        return;
    // Putting the marks in one toggle group ties them together as a single choice; without a
    // pagination object a mark stays ungrouped.
    if (auto* toggle = mark->GetComponent<engine::Toggle>())
        if (auto* pagination = _pagination.Get())
            toggle->SetGroup(pagination->GetComponent<engine::ToggleGroup>());
    _marks.emplace_back(mark);
}
