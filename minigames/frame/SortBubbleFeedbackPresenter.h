#pragma once

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "minigames/frame/BubbleFeedbackModel.h"
#include "minigames/frame/FeedbackPresenter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The result screen of the games that group their lines under headings: one block per
// registered category (the bubble buckets, the ranking questions), in registration order, each
// with its heading in upper case, its rows latest first, and a separator below all but the last
// block. There is no round feedback. Lines for a category that was never registered are dropped.
class SortBubbleFeedbackPresenter : public FeedbackPresenter {
public:
    static constexpr const char* kLogTag = "SortBubbleFeedbackPresenter";
    static constexpr const char* kEndOfCategory = "EndOfCategory";
    static constexpr float kBlockGap = 100;

    // One category block: its first text is the heading; a child "EndOfCategory" is the separator.
    engine::Prefab _bubbleCategory;

    // The presenter on the holder with the standard block (for the scene builder).
    static FeedbackPresenter* AddTo(engine::GameObject* holder);

    void ShowRoundFeedback() override {}
    void ShowGameFeedback() override;
    void RegisterCategoryFeedback(int key, const std::string& category) override;
    void PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model) override;
    void PushFeedbackRecord(int key, const std::string& category,
                            std::shared_ptr<FeedbackModel> model) override;
    using FeedbackPresenter::PushFeedbackRecord;

    // Sizes the rows, then each block to the sum of its direct children's heights plus the gap.
    void UpdateLayoutSize() override;

    const std::map<int, BubbleFeedbackModel>& CategoryFeedbacks() const { return _gameFeedbacks; }
    const std::vector<engine::Ref<engine::GameObject>>& Blocks() const { return _categories; }

protected:
    void OnEnable() override;

private:
    std::map<int, BubbleFeedbackModel> _gameFeedbacks;
    std::vector<engine::Ref<engine::GameObject>> _categories;
};
