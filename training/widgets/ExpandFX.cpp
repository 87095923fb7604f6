/*
 * Runs the transition of an episode card in two separately started stages. Construct gathers the
 * parts, switches off the card's own behaviour and starts the slide of the content; PlayEffect,
 * which needs the rect that Construct stored, grows the card and moves its icon. The icon's
 * arrival, or an empty tween of the same length when there is no icon, leads to the fade, whose
 * end destroys the card's object. Parts are held as Refs and looked up again at each step, so one
 * that is gone is skipped.
 */
#include "training/widgets/ExpandFX.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "training/EpisodePresenter.h"

using engine::tween::BindMethod;
using engine::tween::EaseType;
using engine::tween::Tween;
using engine::tween::TweenOptions;

namespace {

// Searches depth first, so a child's whole subtree is looked through before its next sibling. The
// root's own name is not tested, and null means no match.
engine::Transform* FindDescendant(engine::Transform* root, const std::string& name)
{
    for (int i = 0; i < root->childCount(); ++i) {
        auto* child = root->GetChild(i);
        if (child->gameObject()->name() == name)
            return child;
        if (auto* found = FindDescendant(child, name))
            return found;
    }
    return nullptr;
}

TweenOptions Options(float duration, EaseType ease)
{
    TweenOptions options;
    options.time = duration;
    options.ease = ease;
    return options;
}

} // namespace

void ExpandFX::Construct(engine::RectTransform* episodePanel, engine::RectTransform* episodeHeader,
                         engine::GameObject* episodeGameList, float duration,
                         engine::CanvasGroup* preventTouch)
{
    _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    _episodeContent = episodePanel;
    _episodeHeader = episodeHeader;
    _episodeGameList =
        episodeGameList ? dynamic_cast<engine::RectTransform*>(episodeGameList->transform()) : nullptr;
    _blocker = preventTouch;
    if (auto* button = GetComponentInChildren<engine::Button>(true))
        button->SetEnabled(false);
    if (auto* element = GetComponent<engine::LayoutElement>())
        element->SetEnabled(false);
    if (auto* card = GetComponent<EpisodePresenter>())
        card->SetEnabled(false);
    if (auto* icon = FindDescendant(transform(), "EpisodeIcon")) {
        _episodeIcon = icon->gameObject();
        _episodeIconRect = dynamic_cast<engine::RectTransform*>(icon);
    }
    auto* canvas = gameObject()->AddComponent<engine::Canvas>();
    // A sorting order apart from the parent canvas needs a canvas of the card's own with override
    // sorting on. The group added below is what the fade acts on.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortOrder);
    _canvas = canvas;
    _canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    PlayEffectSlide(duration);
}

void ExpandFX::BringPartsForward()
{
    if (auto* blocker = _blocker.Get())
        blocker->SetBlocksRaycasts(true);
    // The order matters: where the three share a parent, the game list ends up last and is drawn
    // over the header, and the header over the content.
    for (auto* rect : {_episodeContent.Get(), _episodeHeader.Get(), _episodeGameList.Get()})
        if (rect)
            rect->SetAsLastSibling();
}

void ExpandFX::PlayEffectSlide(float duration)
{
    const auto width = static_cast<float>(engine::Screen::width());
    // Puts the content at its start position at once, so that it does not show at its old place
    // before the first tween step. On a screen 1080 wide, x runs from 1080 to 0.
    OnUpdateEpisodeContentTranslate(width);
    BringPartsForward();
    Tween::Value<float>(this, width, 0, Options(duration, EaseType::OutQuart),
                        BindMethod(this, &ExpandFX::OnUpdateEpisodeContentTranslate));
}

void ExpandFX::PlayEffect(float duration)
{
    auto* card = _rectTransform.Get();
    if (!card)
        return;
    // Without a RectTransform parent the target height is the card's own and the inset stays 0, so
    // the card does not grow.
    const auto* parent = dynamic_cast<const engine::RectTransform*>(card->parent());
    const float parentHeight = parent ? parent->rect().height : card->rect().height;
    // The card's top edge starts where it is, measured down from its parent's top in the world.
    float inset = 0;
    if (parent) {
        const float scale = parent->lossyScale().y != 0 ? parent->lossyScale().y : 1;
        // The world distance is divided by the parent's scale to get local units: a parent top at
        // 1000, a card top at 700 and a scale of 0.5 give an inset of 600. A zero scale counts as
        // 1 to avoid dividing by it.
        inset = (parent->GetWorldCorners()[1].y - card->GetWorldCorners()[1].y) / scale;
    }
    _topInset = inset;
    _height = card->rect().height;
    PlaceCard();
    // Top and height run as two tweens that meet in PlaceCard, each using the other's latest
    // value. From inset 600 and height 300 in a parent 1920 high, the values at half progress are
    // 300 and 1110.
    Tween::Value<float>(this, inset, 0, Options(duration, EaseType::OutQuart),
                        BindMethod(this, &ExpandFX::OnUpdateExpandTop));
    Tween::Value<float>(this, _height, parentHeight, Options(duration, EaseType::OutQuart),
                        BindMethod(this, &ExpandFX::OnUpdateExpandBottom));
    if (auto* icon = _episodeIconRect.Get()) {
        Tween::Value<engine::Vector2>(this, icon->anchoredPosition(), _iconCharacterDestPosition,
                                      Options(duration, EaseType::Linear),
                                      BindMethod(this, &ExpandFX::OnUpdateIconTranslate),
                                      BindMethod(this, &ExpandFX::OnIconTranslateComplete));
        Tween::Value<engine::Vector2>(this, {1, 1}, {kIconEndScale, kIconEndScale},
                                      Options(duration, EaseType::OutBack),
                                      BindMethod(this, &ExpandFX::OnUpdateIconScale));
    } else {
        // No icon to wait for: the fade follows the growth.
        TweenOptions wait = Options(duration, EaseType::Linear);
        Tween::Run(
            this, wait, {}, [](float) {}, BindMethod(this, &ExpandFX::OnIconTranslateComplete));
    }
}

void ExpandFX::OnUpdateEpisodeContentTranslate(float x)
{
    if (auto* content = _episodeContent.Get())
        content->SetAnchoredPosition({x, content->anchoredPosition().y});
}

void ExpandFX::PlaceCard()
{
    if (auto* card = _rectTransform.Get())
        card->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, _topInset, _height);
}

void ExpandFX::OnUpdateExpandTop(float inset)
{
    _topInset = inset;
    PlaceCard();
}

void ExpandFX::OnUpdateExpandBottom(float height)
{
    _height = height;
    PlaceCard();
}

void ExpandFX::OnUpdateIconTranslate(const engine::Vector2& position)
{
    if (auto* icon = _episodeIconRect.Get())
        icon->SetAnchoredPosition(position);
}

void ExpandFX::OnUpdateIconScale(const engine::Vector2& scale)
{
    if (auto* icon = _episodeIconRect.Get())
        icon->SetLocalScale({scale.x, scale.y, 1});
}

void ExpandFX::OnIconTranslateComplete()
{
    // The fade waits 0.25 seconds and lasts 0.5, so the card goes about 0.75 seconds after the
    // icon arrives. The lambdas hold a Ref instead of a bare pointer, so a step after the
    // component is gone does nothing.
    TweenOptions fade = Options(kFadeSeconds, EaseType::OutBack);
    fade.delay = kFadeDelaySeconds;
    engine::Ref<ExpandFX> self{this};
    Tween::Run(
        this, fade,
        [self] {
            if (auto* fx = self.Get())
                fx->BringPartsForward();
        },
        [self](float p) {
            if (auto* fx = self.Get())
                fx->OnUpdateFadeOutExpandFX(Tween::Interpolate(1.0f, 0.0f, p));
        },
        BindMethod(this, &ExpandFX::OnCompleteFadeOutExpandFX));
}

void ExpandFX::OnUpdateFadeOutExpandFX(float alpha)
{
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(alpha);
}

void ExpandFX::OnCompleteFadeOutExpandFX()
{
    engine::Destroy(gameObject());
}
