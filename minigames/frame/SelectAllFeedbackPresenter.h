#pragma once

#include "engine/Prefab.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/frame/SelectFeedbackModel.h"

#include <map>
#include <memory>
#include <vector>

// The select-all game's result screen: one block per question (its text, then the answers the
// trainee selected, then those left out, each under its heading; an empty heading is removed),
// keyed by the game's reactive question. No round feedback.
class SelectAllFeedbackPresenter : public FeedbackPresenter {
public:
    static constexpr const char* kLogTag = "SelectAllFeedbackPresenter";
    static constexpr float kBlockGap = 50;

    // A question block with the children "FeedbackTittle", "SelectedItems", "UnselectItems" and
    // "EndOfCategory".
    engine::Prefab _selectAllBundle;

    using FeedbackPresenter::PushFeedbackRecord;
    using FeedbackPresenter::RegisterCategoryFeedback;

    void ShowRoundFeedback() override {}
    void ShowGameFeedback() override;
    void RegisterCategoryFeedback(int key, const SelectFeedbackModel::Question& question);
    void PushFeedbackRecord(int key, const SelectFeedbackModel::Question& question, bool selected,
                            std::shared_ptr<FeedbackModel> model);
    void UpdateLayoutSize() override;

    const std::map<int, SelectFeedbackModel>& SelectFeedbacks() const { return _selectFeedbacks; }
    size_t BundleCount() const { return _bundles.size(); }

protected:
    void OnEnable() override;

private:
    std::map<int, SelectFeedbackModel> _selectFeedbacks;
    std::vector<engine::Ref<engine::GameObject>> _bundles;
};
