#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/IStateWord.h"
#include "engine/ui/ReorderableListElement.h"
#include "engine/ui/Text.h"
#include "minigames/games/ranking/RankingColor.h"

#include <array>
#include <memory>
#include <string>

struct AudioObject;

// One item of a ranking list: a response text on a draggable element, with its looks at rest,
// while pressed or dragged, after a drop, and when judged right or wrong.
class RankingItem : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IStateWord {
public:
    static constexpr float kDropFadeSeconds = 0.4f;
    static constexpr float kIconRingFadeSeconds = 0.1f;

    engine::Ref<engine::Text> ContentText;
    RankingColor _shadow;
    RankingColor _normalStroke;
    RankingColor _dragStroke;
    RankingColor _rankingIcon;
    RankingColor _iconStroke;
    engine::Ref<engine::ReorderableListElement> _reorderableElement;
    std::shared_ptr<AudioObject> _pickupSFX;
    std::shared_ptr<AudioObject> _dropSFX;

    std::string Text() const;
    void SetText(const std::string& text);

    void PlayNormalEffect();
    void PlayDragEffect();
    void PlayDropEffect();
    void PlayGoodEffect();
    void PlayBadEffect();

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    // The judged look, for the console ("right", "wrong"); nothing otherwise.
    std::string StateWord() const override;

protected:
    void Start() override;

private:
    using Pick = engine::Color RankingColor::*;
    enum class Look { Normal, Drag, Drop, Good, Bad };
    void Play(Pick pick, Look look);
    std::array<RankingColor*, 5> Parts();

    Look _look{Look::Normal};
    engine::Connection _grabbed;
    engine::Connection _dropped;
};
