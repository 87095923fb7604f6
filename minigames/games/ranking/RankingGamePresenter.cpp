/*
 * Runs a ranking game from loading to judging. Questions pass CheckQuestion, BuildModel keeps them
 * typed, and StartGame sets the clock and deals the first; each later StepNextQuestion deals
 * another or ends the game. The responses in a question keep their correct order throughout:
 * ResetView deals shuffled copies of the texts, and Judge compares the items' texts with the
 * untouched list. The clock is a state of _fsm, so pausing switches that state off and resuming
 * sets it again while time is left.
 */
#include "minigames/games/ranking/RankingGamePresenter.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "model/records/FeedbackModel.h"
#include "model/records/GameData.h"
#include "model/records/QnARanking.h"

RankingGamePresenter::RankingGamePresenter()
{
    _duration = 180;
}

void RankingGamePresenter::OnEnable()
{
    // The items come first because CheckQuestion compares each question's responses with
    // ItemCount; with no items collected yet, it would turn down every question that has
    // responses.
    CollectItems();
    QuizGamePresenter::OnEnable();
}

std::shared_ptr<QuestionAndAnswerData>
RankingGamePresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record, std::string& reason)
{
    auto typed = std::dynamic_pointer_cast<QnARanking>(record);
    if (!typed) {
        reason = "it is not a ranking question";
        return nullptr;
    }
    if (static_cast<int>(typed->Responses.size()) != ItemCount()) {
        reason = "it has " + std::to_string(typed->Responses.size()) + " responses for " +
                 std::to_string(ItemCount()) + " items";
        return nullptr;
    }
    // ResetView and Judge read each response without a null check, so a question with an empty one
    // must be turned down here.
    for (const auto& response : typed->Responses)
        if (!response) {
            reason = "a response is empty";
            return nullptr;
        }
    return typed;
}

void RankingGamePresenter::BuildModel(const std::shared_ptr<GameData>&,
                                      const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions)
{
    _questions.clear();
    for (const auto& question : questions)
        if (auto typed = std::dynamic_pointer_cast<QnARanking>(question))
            _questions.push_back(std::move(typed));
}

// Counts responses, not questions: three questions of four responses each give 12.
int RankingGamePresenter::GameMaxRawScore() const
{
    int responses = 0;
    for (const auto& question : _questions)
        responses += static_cast<int>(question->Responses.size());
    return responses;
}

std::string RankingGamePresenter::CurrentQuestionContentfulId() const
{
    return _current ? _current->ContentfulId : std::string();
}

void RankingGamePresenter::StartGame()
{
    // The time must be set before StepNextQuestion below, which ends the game instead of dealing
    // when no time is left.
    _coolDownTime = _duration;
    if (auto* bar = _timeProgress.Get())
        bar->Init(_duration);
    _gameScores.clear();
    // Kept as an engine component, so the cast gives null, and no feedback is written, if the
    // navigator's presenter is not one.
    if (auto* navigator = _navigator.Get())
        _feedbackPresenter = dynamic_cast<engine::Component*>(navigator->GetFeedbackPresenter());
    StepNextQuestion();
    _roundReact.SetValue(_roundIndex + 1);
    // The clock starts only after the first deal, and not at all if that step has already ended
    // the game.
    if (_fsm && !_ended)
        _fsm->On(FsmState(this, &RankingGamePresenter::DoUpdateTimeProgress));
    // Registers each question under category 0 and its text, the same pair Judge passes with every
    // result line.
    if (auto* feedback = FeedbackPresenter())
        for (const auto& question : _questions)
            feedback->RegisterCategoryFeedback(0, question->Question);
}

void RankingGamePresenter::StepNextQuestion()
{
    if (_ended)
        return;
    if (_coolDownTime <= 0) {
        OnGameEnded();
        return;
    }
    // _questionIndex is the question on screen. With three questions, 0 and 1 lead to another deal
    // and 2 leads to the delayed end below.
    if (_questionIndex < QuestionCount() - 1) {
        // The subclass reopens its lists before the new texts are dealt, while _current is still
        // the previous question.
        BeforeDeal();
        ShowRankingItem(true);
        ++_questionIndex;
        ResetView();
        return;
    }
    // The delayed call holds a Ref and tests it, since the presenter may be gone by the time the
    // delay is over.
    engine::Ref<RankingGamePresenter> self{this};
    After(_delayForEndGame, [self] {
        if (self)
            self->OnGameEnded();
    });
}

void RankingGamePresenter::ResetView()
{
    if (_questionIndex < 0 || _questionIndex >= QuestionCount())
        return;
    _current = _questions[static_cast<size_t>(_questionIndex)];
    if (auto* text = _questionText.Get())
        text->SetText(_current->Question);
    // Shuffles copies of the answers, because the order of Responses is the solution Judge reads.
    std::vector<std::string> texts;
    for (const auto& response : _current->Responses)
        texts.push_back(response->Answer);
    ShuffleResponses(texts);
    for (size_t i = 0; i < _rankingItems.size() && i < texts.size(); ++i)
        if (auto* item = _rankingItems[i].Get()) {
            // Clears the right or wrong look left by the previous question.
            item->PlayNormalEffect();
            item->SetText(texts[i]);
        }
}

void RankingGamePresenter::ShowRankingItem(bool show)
{
    for (auto& ref : _rankingItems)
        if (auto* item = ref.Get())
            item->gameObject()->SetActive(show);
}

// Takes off one frame's time and shows the rest. At zero it opens the time-up popup and switches
// itself off, so the popup is shown once; it does not end the game itself.
void RankingGamePresenter::DoUpdateTimeProgress()
{
    _coolDownTime -= engine::Time::deltaTime();
    if (auto* bar = _timeProgress.Get())
        bar->SetCountDownTime(_coolDownTime);
    if (_coolDownTime > 0)
        return;
    if (auto* navigator = _navigator.Get())
        navigator->ShowTimeUpPopup();
    if (_fsm)
        _fsm->Off();
}

bool RankingGamePresenter::IsClockRunning() const
{
    return _fsm && static_cast<bool>(_fsm->State());
}

void RankingGamePresenter::OnGamePaused()
{
    if (_fsm)
        _fsm->Off();
}

void RankingGamePresenter::OnGameResume()
{
    // After the time ran out the clock stays off: the time-over popup ends the game.
    if (_fsm && !_ended && _coolDownTime > 0)
        _fsm->On(FsmState(this, &RankingGamePresenter::DoUpdateTimeProgress));
}

std::string RankingGamePresenter::Line(int position, const std::string& text)
{
    return "<b>" + std::to_string(position) + "</b>. " + text;
}

// Returns -1 when there is no question or the counts differ, which keeps that case apart from 0, a
// judged question with nothing in place. Every entry of inOrder must point to an item.
int RankingGamePresenter::Judge(const std::vector<RankingItem*>& inOrder)
{
    if (!_current || inOrder.size() != _current->Responses.size())
        return -1;
    auto* feedback = FeedbackPresenter();
    int inPlace = 0;
    for (int p = static_cast<int>(inOrder.size()) - 1; p >= 0; --p) {
        RankingItem* item = inOrder[static_cast<size_t>(p)];
        const std::string expected = _current->Responses[static_cast<size_t>(p)]->Answer;
        const std::string shown = item->Text();
        std::shared_ptr<FeedbackModel> line;
        // Places are compared by text, so two responses with the same text may stand in either
        // order. If the solution is A, B, C and the items show A, C, B, positions 3 and 2 are
        // wrong, position 1 is right, and the result is 1.
        if (shown == expected) {
            item->PlayGoodEffect();
            ++inPlace;
            line = std::make_shared<FeedbackModel>(true, Line(p + 1, expected), std::nullopt, std::nullopt);
        } else {
            item->PlayBadEffect();
            // A wrong line carries the text that was shown, numbered by its position, and the
            // expected text beside it.
            line = std::make_shared<FeedbackModel>(false, Line(p + 1, shown), expected, std::nullopt);
        }
        if (feedback)
            feedback->PushFeedbackRecord(0, _current->Question, line);
    }
    return inPlace;
}
