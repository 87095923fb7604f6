/*
 * Prepares and ends the slide of the shared episode content. Begin orders the siblings, stores the
 * direction and end values, and returns the ranges that Run gives to its two tweens; the step
 * methods then write each value to the content and its canvas group. The completion steps read
 * what Begin stored, so Begin has to run before them, and Attach before Begin.
 */
#include "training/EpisodeSlide.h"

#include "training/EpisodeGamesPresenter.h"

void EpisodeSlide::Attach(engine::RectTransform* content, engine::RectTransform* header)
{
    _content = content;
    _header = header;
    // Without content, or without a CanvasGroup on it, the alpha steps do nothing while the
    // translation still works.
    _contentGroup = content ? content->gameObject()->GetComponent<engine::CanvasGroup>() : nullptr;
}

void EpisodeSlide::ShowGameList(bool beShown)
{
    if (auto* list = _gameList.Get())
        if (auto* games = list->GetComponent<EpisodeGamesPresenter>())
            games->Show(beShown);
}

std::optional<EpisodeSlide::Motion> EpisodeSlide::Begin(engine::GameObject* gameList,
                                                        SlideTransition transition)
{
    _gameList = gameList;
    auto* content = _content.Get();
    if (content)
        content->SetAsLastSibling();
    if (gameList)
        gameList->transform()->SetAsLastSibling();
    auto* header = _header.Get();
    const float width = content ? content->rect().width : 0;

    switch (transition) {
    case SlideTransition::None:
    case SlideTransition::Fade:
        ShowGameList(true);
        SetAlpha(1);
        if (header)
            header->SetAsLastSibling();
        return std::nullopt;
    case SlideTransition::In:
        ShowGameList(true);
        SetAlpha(0);
        if (header)
            header->SetAsLastSibling();
        _beTransitionIn = true;
        _destinationHorizontal = 0;
        _destinationAlpha = 1;
        _isSliding = true;
        return Motion{width, 0, 0, 1};
    // Leaving starts at x 0 and ends at the content's width, so content 400 wide ends at x 400
    // with alpha 0. The list stays visible during the move and is hidden by CompleteTranslate.
    case SlideTransition::Out:
        if (header)
            header->SetAsFirstSibling();
        _beTransitionIn = false;
        _destinationHorizontal = width;
        _destinationAlpha = 0;
        _isSliding = true;
        return Motion{0, width, 1, 0};
    }
    return std::nullopt;
}

void EpisodeSlide::DeselectImmediately()
{
    if (auto* list = _gameList.Get())
        list->transform()->SetAsFirstSibling();
    ShowGameList(false);
}

void EpisodeSlide::Translate(float x)
{
    if (auto* content = _content.Get())
        content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

void EpisodeSlide::CompleteTranslate()
{
    // The list just entered must stay visible, so only an Out slide goes on to hide it.
    if (_beTransitionIn)
        return;
    ShowGameList(false);
    Translate(_destinationHorizontal);
}

void EpisodeSlide::SetAlpha(float alpha)
{
    if (auto* group = _contentGroup.Get())
        group->SetAlpha(alpha);
}

void EpisodeSlide::CompleteAlpha()
{
    SetAlpha(_destinationAlpha);
    _isSliding = false;
}
