#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "minigames/games/ranking/RankingGamePresenter.h"

// Ranking game A: the items stand in one vertical list; the trainee drags them into order and
// presses Submit, once per question. Each item at its place scores a point and the question's
// record holds that number of its responses.
class RankingAPresenter : public RankingGamePresenter {
public:
    static constexpr const char* kLogTag = "RankingAPresenter";

    engine::Ref<engine::RectTransform> _rankingContent;
    engine::Ref<engine::Button> _submitButton;

    void SetupView() override;
    void DoSubmit();

    // The items in their order on screen (the drag placeholder left out).
    std::vector<RankingItem*> ItemsInOrder() const;

protected:
    const char* LogTag() const override { return kLogTag; }
    void CollectItems() override;
    void BeforeDeal() override;

private:
    engine::Connection _submitBinding;
    bool _submitted{false};
};
