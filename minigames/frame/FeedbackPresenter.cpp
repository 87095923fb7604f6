/*
 * Collects answer lines by round and turns them into result rows, right and wrong counts and a
 * score banner. PushFeedbackRecord stores the lines; ShowRoundFeedback shows the last round and
 * ShowGameFeedback shows all rounds, both through MakeRow. Each keeps its rows in its own list,
 * which the matching Hide method destroys. Rows are sized some frames after they are made. When
 * totals follow the score, GameScore has to run before ShowGameFeedback, which reads the stored
 * numbers.
 */
#include "minigames/frame/FeedbackPresenter.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/rx/FrameStreams.h"
#include "minigames/MinigameTags.h"
#include "minigames/frame/FeedbackItem.h"
#include "model/Percentage.h"
#include "model/records/FeedbackModel.h"
#include "platform/culture/Culture.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

void FeedbackPresenter::OnEnable()
{
    _gameFeedbacks.clear();
    _roundObjects.clear();
    _gameObjects.clear();
    // ShowCounts dereferences both counters without a test, so they must exist before anything is
    // shown. Each enable makes new ones, and an observer of the earlier pair hears no more
    // changes.
    _goodAnswerReactive = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    _badAnswerReactive = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    _totalsByScore = false;
    // A panel that was assigned beforehand is kept; the tag search is for an unset one.
    if (!_gameFeedbackPanel)
        _gameFeedbackPanel = engine::GameObject::FindWithTag(MinigameTags::GameFeedbackTag);
    if (!_roundFeedbackPanel)
        _roundFeedbackPanel = engine::GameObject::FindWithTag(MinigameTags::RoundFeedbackTag);
}

void FeedbackPresenter::SetGameTitle(const std::string& title)
{
    if (auto* text = _gameTitle.Get())
        text->SetText(platform::Culture(LocalizationManager::CurrentLanguageCode()).ToUpper(title));
}

void FeedbackPresenter::PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model)
{
    if (!model)
        return;
    // The first line of a round creates its entry. Duplicates are found by pointer, so pushing the
    // same model twice keeps one line, while two separate models with equal content both stay.
    auto& lines = _gameFeedbacks[key].feedbacks;
    if (std::find(lines.begin(), lines.end(), model) == lines.end())
        lines.push_back(std::move(model));
}

// This presenter stores nothing for categories or for the two push overloads below; lines reach it
// through the overload with a key and a model.
void FeedbackPresenter::RegisterCategoryFeedback(int, const std::string&) {}

void FeedbackPresenter::PushFeedbackRecord(int, const std::string&, std::shared_ptr<FeedbackModel>) {}

void FeedbackPresenter::PushFeedbackRecord(int, const std::string&, bool, std::shared_ptr<FeedbackModel>) {}

engine::GameObject* FeedbackPresenter::MakeRow(const std::shared_ptr<FeedbackModel>& line,
                                               engine::Transform* container, int& good, int& bad)
{
    // The line is counted before the template and container are checked, so the totals stay right
    // even when no row can be made.
    const bool right = line->selectionResult;
    (right ? good : bad)++;
    const engine::Prefab& form = right ? _goodFeedback : _badFeedback;
    if (!form || !container)
        return nullptr;
    auto* row = engine::Instantiate(form, container);
    if (!row)
        return nullptr;
    row->SetActive(true);
    row->transform()->SetLocalScale({1, 1, 1});
    row->transform()->SetLocalPosition({0, 0, 0});
    if (auto* item = row->GetComponent<FeedbackItem>())
        item->SetFeedbackContent(*line, false);
    return row;
}

void FeedbackPresenter::ShowRoundFeedback()
{
    int good = 0;
    int bad = 0;
    // Round keys are expected to run from 0 without gaps, so keys 0, 1 and 2 give size 3 and last
    // key 2. An empty store gives -1, which is not found: the error is logged and both counts show
    // 0.
    const int last = static_cast<int>(_gameFeedbacks.size()) - 1;
    auto found = _gameFeedbacks.find(last);
    if (found == _gameFeedbacks.end()) {
        engine::Debug::LogError(std::string(kLogTag) + ": Cannot get last round feedback data!", this);
    } else {
        auto& lines = found->second.feedbacks;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (auto* row = MakeRow(*it, _roundFeedbackList.Get(), good, bad)) {
                // Walking backwards and appending puts the newest line on top: lines A, B, C
                // appear as C, B, A.
                row->transform()->SetAsLastSibling();
                _roundObjects.emplace_back(row);
            }
    }
    ShowCounts(good, bad, _goodAnswerPerRound, _badAnswerPerRound);
    SizeLater(1);
}

void FeedbackPresenter::ShowGameFeedback()
{
    int good = 0;
    int bad = 0;
    auto* list = _gameFeedbackList.Get();
    // The insertion index is taken once, before the first row: the marker's place if there is one,
    // otherwise the end of the list.
    const int at = _siblingTransform ? _siblingTransform->GetSiblingIndex() : (list ? list->childCount() : 0);
    for (int key = static_cast<int>(_gameFeedbacks.size()) - 1; key >= 0; --key) {
        auto found = _gameFeedbacks.find(key);
        if (found == _gameFeedbacks.end()) {
            engine::Debug::LogError(
                std::string(kLogTag) + ": Cannot get feedback data of round " + std::to_string(key), this);
            continue;
        }
        auto& lines = found->second.feedbacks;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (auto* row = MakeRow(*it, list, good, bad)) {
                // Each row goes in at the same index and pushes the earlier ones down, so the
                // double backward walk ends in playing order. Round 0 with A, B and round 1 with C
                // inserts C, B, A and shows A, B, C. This is the opposite of the round list's
                // order.
                row->transform()->SetSiblingIndex(at);
                _gameObjects.emplace_back(row);
            }
    }
    ShowTotals(good, bad);
    SizeLater(2);
}

void FeedbackPresenter::ShowTotals(int good, int bad)
{
    if (_totalsByScore) {
        // A score of 7 out of 10 shows 7 right and 3 wrong, however many rows there are. A score
        // above the maximum shows 0 wrong rather than a negative number.
        good = _currentGameScore;
        bad = std::max(0, _maxGameScore - _currentGameScore);
    }
    ShowCounts(good, bad, _totalGoodAnswer, _totalBadAnswer);
}

void FeedbackPresenter::ShowCounts(int good, int bad, const engine::Ref<engine::Text>& goodText,
                                   const engine::Ref<engine::Text>& badText)
{
    _goodAnswerReactive->SetValue(good);
    _badAnswerReactive->SetValue(bad);
    if (auto* text = goodText.Get())
        text->SetText(std::to_string(good));
    if (auto* text = badText.Get())
        text->SetText(std::to_string(bad));
}

void FeedbackPresenter::SizeLater(int frames)
{
    // The presenter may be destroyed before the timer fires, so the subscription ends with it and
    // the callback tests its reference.
    engine::rx::TimerFrame(frames).TakeUntilDestroy(this).Subscribe(
        [self = engine::Ref<FeedbackPresenter>(this)](int64_t) {
            if (auto* me = self.Get())
                me->UpdateLayoutSize();
        });
}

void FeedbackPresenter::Clear(std::vector<engine::Ref<engine::GameObject>>& rows)
{
    // Rows already destroyed elsewhere are skipped. The list is emptied afterwards, so hiding
    // twice does no harm.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (auto* row = it->Get())
            engine::Destroy(row);
    rows.clear();
}

void FeedbackPresenter::HideRoundFeedback()
{
    Clear(_roundObjects);
}

void FeedbackPresenter::HideGameFeedback()
{
    Clear(_gameObjects);
}

void FeedbackPresenter::GameScore(int score, int maxScore)
{
    _maxGameScore = maxScore;
    // A maximum of 0 counts as 0 percent, which avoids dividing by zero.
    const double x = maxScore == 0 ? 0.0 : score * 100.0 / maxScore;
    if (auto* text = _scorePercentage.Get())
        text->SetText(std::to_string(Percentage::RoundHalfToEven(x)) + "%");
    // The banner is chosen from the unrounded value and the limits are exclusive. 9 of 10 (90) is
    // Awesome, 8 of 10 (exactly 80) is Good job and 2 of 3 (66.67) just passes 66.63. A score of
    // 89.6 therefore reads "90%" but gets Great job.
    engine::Text* banner = x > 89.99   ? _resultFeedbackAwesome.Get()
                           : x > 80    ? _resultFeedbackGreatJob.Get()
                           : x > 66.63 ? _resultFeedbackGoodjob.Get()
                                       : _resultFeedbackTryagain.Get();
    for (auto* text : {_resultFeedbackAwesome.Get(), _resultFeedbackGreatJob.Get(),
                       _resultFeedbackGoodjob.Get(), _resultFeedbackTryagain.Get()})
        if (text)
            text->gameObject()->SetActive(text == banner);
    _currentGameScore = score;
}

int FeedbackPresenter::GetScorePercent() const
{
    // Integer division drops the fraction: 2 of 3 gives 66 here, while the text on screen says
    // 67%.
    return _maxGameScore == 0 ? 0 : _currentGameScore * 100 / _maxGameScore;
}

void FeedbackPresenter::UpdateLayoutSize()
{
    // Both lists are measured whichever one was just shown; an empty list has nothing to do.
    for (auto* rows : {&_gameObjects, &_roundObjects})
        for (auto it = rows->rbegin(); it != rows->rend(); ++it)
            if (auto* row = it->Get())
                if (auto* item = row->GetComponent<FeedbackItem>())
                    item->UpdateLayoutSize();
}

void FeedbackPresenter::DebugShowGameFeedback()
{
    ShowGameFeedback();
    if (auto* panel = _gameFeedbackPanel.Get())
        panel->SetActive(true);
}

void FeedbackPresenter::DebugHideGameFeedback()
{
    HideGameFeedback();
    if (auto* panel = _gameFeedbackPanel.Get())
        panel->SetActive(false);
}

void FeedbackPresenter::DebugShowRoundFeedback()
{
    ShowRoundFeedback();
    if (auto* panel = _roundFeedbackPanel.Get())
        panel->SetActive(true);
}

void FeedbackPresenter::DebugHideRounndFeedback()
{
    HideRoundFeedback();
    if (auto* panel = _roundFeedbackPanel.Get())
        panel->SetActive(false);
}
