#pragma once

#include <memory>
#include <string>

class FeedbackModel;

// What the frame and the games know of the scene's result presenter, in slot order.
class IFeedbackPresenter {
public:
    virtual ~IFeedbackPresenter() = default;

    virtual void SetGameTitle(const std::string& title) = 0;
    virtual void ShowRoundFeedback() = 0;
    virtual void HideRoundFeedback() = 0;
    virtual void ShowGameFeedback() = 0;
    virtual void HideGameFeedback() = 0;
    virtual void RegisterCategoryFeedback(int key, const std::string& category) = 0;
    virtual void PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model) = 0;
    virtual void PushFeedbackRecord(int key, const std::string& category,
                                    std::shared_ptr<FeedbackModel> model) = 0;
    virtual void PushFeedbackRecord(int key, const std::string& question, bool selected,
                                    std::shared_ptr<FeedbackModel> model) = 0;
    virtual void GameScore(int score, int maxScore) = 0;
    // For a game whose rows count in other units than its score: the totals then show the score
    // and what it falls short of the maximum, the counts the percentage is made of.
    virtual void CountTotalsByScore() = 0;
    virtual int GetCurrentGameScore() const = 0;
    virtual int GetScorePercent() const = 0;
};
