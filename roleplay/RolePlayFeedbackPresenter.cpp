#include "roleplay/RolePlayFeedbackPresenter.h"

#include "model/records/FeedbackModel.h"

#include <algorithm>

void RolePlayFeedbackPresenter::OnEnable()
{
    _gameFeedbacks.clear();
}

void RolePlayFeedbackPresenter::PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model)
{
    if (!model)
        return;
    auto& lines = _gameFeedbacks[key].feedbacks;
    if (std::find(lines.begin(), lines.end(), model) == lines.end())
        lines.push_back(std::move(model));
}
