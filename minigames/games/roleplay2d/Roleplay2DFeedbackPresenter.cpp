/*
 * Shows results at two levels from the same stored rounds. After a round, it lists that round's
 * lines in a panel with a title and the right and wrong counts; at the end of the game, it adds
 * one row per round to the game list, and GameScore picks the percentage and the banner. Rounds
 * are stored under keys counted from 0, while the player sees them counted from 1. The rows made
 * for each level are kept in separate lists, so one can be cleared without the other.
 */
#include "minigames/games/roleplay2d/Roleplay2DFeedbackPresenter.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/games/roleplay2d/RolePlay2DEndGameFeedbackItem.h"
#include "model/records/FeedbackModel.h"
#include "platform/Device.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/ui/UiLayout.h"

namespace {

// A result row: "Round n", then the right and the wrong count, each behind its label.
engine::Prefab RoundResultRow()
{
    // The prefab wraps a function that builds the row under the parent it is given, so no row
    // exists until one is instantiated.
    return engine::Prefab([](engine::Transform* parent) {
        auto* row = engine::GameObject::CreateWith<engine::RectTransform>("RoundResult", parent);
        UiLayout::Rect(row)->SetSizeDelta({1000, 70});
        auto* item = row->AddComponent<RolePlay2DEndGameFeedbackItem>();
        auto label = [row](const std::string& name, const std::string& key, const std::string& fallback,
                           float x) {
            auto* text = UiLayout::AddLocalizedText(name, row, key, fallback, true);
            UiLayout::Rect(text->gameObject())->SetSizeDelta({200, 60});
            // Equal minimum and maximum anchors pin the label to a point at half the row's height,
            // so its size stays 200 by 60.
            UiLayout::Rect(text->gameObject())->SetAnchors({x, 0.5f}, {x, 0.5f});
        };
        label("RoundLabel", "game_roleplay_round", "Round", 0.1f);
        item->_roundNumber = GameSceneBuilder::AddText(row, "RoundNumber", {0.22f, 0.5f}, {80, 60});
        label("RightLabel", "game_result_right", "Right", 0.4f);
        item->_numberCorrectAnswer = GameSceneBuilder::AddText(row, "RightCount", {0.52f, 0.5f}, {80, 60});
        label("WrongLabel", "game_result_wrong", "Wrong", 0.7f);
        item->_numberIncorrectAnswer = GameSceneBuilder::AddText(row, "WrongCount", {0.82f, 0.5f}, {80, 60});
        return row;
    });
}

std::string TextOfKey(const std::string& key)
{
    // Without a device or a text for the key, the result is an empty string, so a title can still
    // be put together.
    auto* device = platform::Device::Current();
    auto text = device ? device->localization().GetText(key) : std::nullopt;
    return text ? *text : std::string();
}

} // namespace

FeedbackPresenter* Roleplay2DFeedbackPresenter::AddTo(engine::GameObject* holder)
{
    auto* presenter = holder->AddComponent<Roleplay2DFeedbackPresenter>();
    // Without this row prefab the end screen would get no round rows, since GenerateGameFeedback
    // skips rounds when it is not set.
    presenter->_endgameFeedbackItem = RoundResultRow();
    return presenter;
}

// Puts the number of stored rounds between the texts of the title's first and second label, so the
// order of those components matters. With labels reading "Round" and "done" and two rounds stored,
// the title is "Round 2 done". A missing label leaves its side empty but keeps the space.
std::string Roleplay2DFeedbackPresenter::RoundTitle() const
{
    auto* title = _roundFeedbackTitle.Get();
    auto labels = title ? title->GetComponents<LocalizedTextLabel>() : std::vector<LocalizedTextLabel*>{};
    const std::string first = labels.size() > 0 ? TextOfKey(labels[0]->localizedKey) : std::string();
    const std::string second = labels.size() > 1 ? TextOfKey(labels[1]->localizedKey) : std::string();
    return first + " " + std::to_string(_gameFeedbacks.size()) + " " + second;
}

void Roleplay2DFeedbackPresenter::ShowRoundFeedback()
{
    // Rows of the previous round go first, or the new ones would be added below them.
    ClearRoundFeedback();
    GenerateRoundFeedback();
    if (auto* panel = _roundFeedbackPanel.Get())
        panel->SetActive(true);
}

void Roleplay2DFeedbackPresenter::HideRoundFeedback()
{
    ClearRoundFeedback();
    if (auto* panel = _roundFeedbackPanel.Get())
        panel->SetActive(false);
}

void Roleplay2DFeedbackPresenter::ClearRoundFeedback()
{
    Clear(_roundObjects);
    // Moves the list back to its starting position, so a new round does not open at the offset the
    // last one was scrolled to.
    if (auto* list = _roundFeedbackList.Get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(list))
            rect->SetAnchoredPosition({0, 0});
}

void Roleplay2DFeedbackPresenter::GenerateRoundFeedback()
{
    if (auto* title = _roundFeedbackTitle.Get())
        title->SetText(RoundTitle());
    // The last round's key is one less than the number of rounds: with three stored it is 2. With
    // none stored the key is -1, which is not found, so the error is logged and no rows are made.
    auto found = _gameFeedbacks.find(static_cast<int>(_gameFeedbacks.size()) - 1);
    if (found == _gameFeedbacks.end()) {
        engine::Debug::LogError(std::string(kLogTag) + ": Cannot get last round feedback data!", this);
        return;
    }
    int good = 0;
    int bad = 0;
    // MakeRow is handed both counters along with each line, and their totals are shown once all
    // rows are made.
    for (const auto& line : found->second.feedbacks)
        if (auto* row = MakeRow(line, _roundFeedbackList.Get(), good, bad)) {
            if (auto* item = row->GetComponent<FeedbackItem>())
                item->SetFeedbackContent(*line, true);
            // Moving each new row to the end keeps the rows in the order of the lines, after
            // anything else in the list.
            row->transform()->SetAsLastSibling();
            _roundObjects.emplace_back(row);
        }
    ShowCounts(good, bad, _goodAnswerPerRound, _badAnswerPerRound);
    SizeLater(1);
}

void Roleplay2DFeedbackPresenter::ShowGameFeedback()
{
    GenerateGameFeedback();
}

void Roleplay2DFeedbackPresenter::GenerateGameFeedback()
{
    auto* list = _gameFeedbackList.Get();
    // Rows go in at the place of the marker transform, or at the end of the list if there is none.
    const int at = _siblingTransform ? _siblingTransform->GetSiblingIndex() : (list ? list->childCount() : 0);
    // Goes from the last round to the first because every row is inserted at the same index and
    // pushes the earlier ones down. With the index at 2 and three rounds, round 3 goes in first
    // and ends at 4, round 2 ends at 3 and round 1 stays at 2.
    for (int round = static_cast<int>(_gameFeedbacks.size()) - 1; round >= 0; --round) {
        auto found = _gameFeedbacks.find(round);
        if (found == _gameFeedbacks.end()) {
            engine::Debug::LogError(
                std::string(kLogTag) + ": Cannot get feedback data of round " + std::to_string(round), this);
            // A gap in the keys costs only that round's row; the other rounds are still listed.
            continue;
        }
        int right = 0;
        for (const auto& line : found->second.feedbacks)
            right += line->selectionResult ? 1 : 0;
        // Every line that is not right counts as wrong: five lines with three right give 2.
        const int wrong = static_cast<int>(found->second.feedbacks.size()) - right;
        if (!_endgameFeedbackItem || !list)
            continue;
        auto* row = engine::Instantiate(_endgameFeedbackItem, list);
        if (!row)
            continue;
        row->SetActive(true);
        row->transform()->SetLocalScale({1, 1, 1});
        row->transform()->SetLocalPosition({0, 0, 0});
        row->transform()->SetSiblingIndex(at);
        if (auto* item = row->GetComponent<RolePlay2DEndGameFeedbackItem>())
            item->UpdateInfo(round + 1, right, wrong);
        _gameObjects.emplace_back(row);
    }
    SizeLater(2);
}

void Roleplay2DFeedbackPresenter::ClearGameFeedback()
{
    Clear(_gameObjects);
    _currentGameScore = 0;
}

void Roleplay2DFeedbackPresenter::GameScore(int score, int maxScore)
{
    _maxGameScore = maxScore;
    // Whole-number division drops the fraction, so 2 of 3 gives 66, just below the limit of 67 for
    // the good-job banner. A maximum of 0 gives 0 percent instead of a division by zero.
    const int percent = maxScore == 0 ? 0 : score * 100 / maxScore;
    if (auto* text = _scorePercentage.Get())
        text->SetText(std::to_string(percent) + "%");
    // The limits are tested from the highest down, so the first match decides: 90 and more, 81 to
    // 89, 67 to 80, and the try-again banner for the rest.
    engine::Text* banner = percent >= 90   ? _resultFeedbackAwesome.Get()
                           : percent >= 81 ? _resultFeedbackGreatJob.Get()
                           : percent >= 67 ? _resultFeedbackGoodjob.Get()
                                           : _resultFeedbackTryagain.Get();
    // Goes through all four banners so that one shown for an earlier score is hidden again.
    for (auto* text : {_resultFeedbackAwesome.Get(), _resultFeedbackGreatJob.Get(),
                       _resultFeedbackGoodjob.Get(), _resultFeedbackTryagain.Get()})
        if (text)
            text->gameObject()->SetActive(text == banner);
    _currentGameScore = score;
}
