/*
 * Plays one select-all question at a time, from its popup to its judged options. StepNextQuestion
 * deals the shuffled options into the cells, resets their looks and opens the popup; touch-downs
 * then flip WasSelected on the cells, and DoSubmit turns those flags into points and feedback
 * records before a timer calls StepNextRound. The cells themselves hold the answer state: whether
 * one is active says if it is in play, and WasSelected says what the trainee chose.
 * GenerateAnswerResponses must therefore run before ResetView, which looks at the active cells.
 */
#include "minigames/games/selectall/SelectAllPresenter.h"

#include "engine/Debug.h"
#include "engine/ui/Button.h"
#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/SelectAllFeedbackPresenter.h"
#include "minigames/games/selectall/ButtonViewResponse.h"
#include "minigames/games/selectall/SelectAllModel.h"
#include "minigames/games/selectall/ViewResponse.h"
#include "model/records/FeedbackModel.h"
#include "model/records/QnASelectAll.h"
#include "services/audio/AudioManager.h"

namespace {

// Null both for a missing cell and for one without a ButtonViewResponse, so callers test the
// result; such a cell can be neither bound nor locked.
ButtonViewResponse* TouchesOf(const ViewResponse* cell)
{
    return cell ? cell->GetComponent<ButtonViewResponse>() : nullptr;
}

// An inactive cell is out of play: it is not given its normal look, does not enable Submit and is
// not judged.
bool Shown(const ViewResponse* cell)
{
    return cell && cell->gameObject()->activeSelf();
}

} // namespace

SelectAllPresenter::SelectAllPresenter()
{
    _duration = 180;
}

SelectAllPresenter::~SelectAllPresenter() = default;

std::shared_ptr<QuestionAndAnswerData>
SelectAllPresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record, std::string& reason)
{
    auto typed = std::dynamic_pointer_cast<QnASelectAll>(record);
    if (!typed) {
        reason = "it is not a select-all question";
        return nullptr;
    }
    size_t right = 0;
    // Null entries are not counted, so a list of nothing but nulls is refused as having no right
    // option.
    for (const auto& option : typed->CorrectResponses)
        if (option)
            ++right;
    // Dealing splits the options into two equal halves, so an odd count would lose one: with
    // three, half is 1 and the third is never put on a cell.
    const size_t options = right + typed->Responses.size();
    if (right == 0) {
        reason = "it has no right option";
        return nullptr;
    }
    // The grid shows two options side by side in a row, and every row or only the first.
    if (options != 2 && options != static_cast<size_t>(2 * _maxAnswerActive)) {
        reason = "it has " + std::to_string(options) + " options; two or " +
                 std::to_string(2 * _maxAnswerActive) + " can be shown";
        return nullptr;
    }
    return typed;
}

// Each option is one decision worth one point, right or wrong: a question with one right and three
// wrong options adds 4. Without a model the maximum is 0.
int SelectAllPresenter::GameMaxRawScore() const
{
    int options = 0;
    if (_gameModel)
        for (const auto& question : _gameModel->questionAnswers)
            options += static_cast<int>(question->correctResponses.size() + question->responses.size());
    return options;
}

// Missing cells are skipped and leave no gap, so a position in the result is not a grid index;
// code that needs the row and column must index the columns themselves.
std::vector<ViewResponse*> SelectAllPresenter::Cells() const
{
    std::vector<ViewResponse*> out;
    for (int r = 0; r < _maxAnswerActive; ++r)
        for (const auto* column : {&_leftColumn, &_rightColumn})
            if (r < static_cast<int>(column->size()))
                if (auto* cell = (*column)[static_cast<size_t>(r)].Get())
                    out.push_back(cell);
    return out;
}

// Null when the scene's result presenter is of another type; questions are then still judged and
// scored, but leave no feedback records.
SelectAllFeedbackPresenter* SelectAllPresenter::ResultPresenter() const
{
    return dynamic_cast<SelectAllFeedbackPresenter*>(_feedbackPresenter.Get());
}

void SelectAllPresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _cellBindings.clear();
    // Only OnSelect is bound, so a cell flips on touch-down; sliding off it or releasing it
    // changes nothing here.
    for (auto* cell : Cells())
        if (auto* touches = TouchesOf(cell))
            _cellBindings.push_back(
                touches->OnSelect.Connect([this](engine::GameObject* go) { OnAnswerSelected(go); }));
    if (auto* submit = _submitButton.Get()) {
        engine::Ref<SelectAllPresenter> self{this};
        submit->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->DoSubmit();
        });
    }
}

void SelectAllPresenter::StartGame()
{
    QuizGamePresenter::StartGame();
    auto* result = ResultPresenter();
    if (!result) {
        engine::Debug::LogError(
            std::string(kLogTag) + ": the scene's result presenter is not a select-all one", this);
        return;
    }
    // Each question is registered up front, in content order, with the same question object that
    // DoSubmit later passes with its records.
    if (_gameModel)
        for (const auto& question : _gameModel->questionAnswers)
            result->RegisterCategoryFeedback(_roundIndex, question->question);
}

void SelectAllPresenter::StepNextQuestion()
{
    // Past the last question nothing changes: with three questions, index 2 gives 3 >= 3 and the
    // current question stays.
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    _selectedViewIndies.clear();
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[static_cast<size_t>(_questionIndex)];
    GenerateAnswerResponses();
    ResetView();
    ShowQuestionPopup();
}

void SelectAllPresenter::GenerateAnswerResponses()
{
    if (!_currentQA)
        return;
    std::vector<std::string> options = _currentQA->responses;
    for (const auto& right : _currentQA->correctResponses)
        options.push_back(right->answer->Value());
    ShuffleResponses(options);
    // The first half fills the left column and the second half the right. With four options half
    // is 2, so row 1 shows options 1 and 3; with two, row 0 shows options 0 and 1 and row 1 is
    // hidden.
    const int half = static_cast<int>(options.size()) / 2;
    for (int r = 0; r < _maxAnswerActive; ++r)
        for (int column = 0; column < 2; ++column) {
            const auto& cells = column == 0 ? _leftColumn : _rightColumn;
            auto* cell = r < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(r)].Get() : nullptr;
            if (!cell)
                continue;
            // Rows beyond the options are hidden, and shown again by a question that fills them.
            const bool shown = r < half;
            cell->gameObject()->SetActive(shown);
            if (shown && cell->ContentText())
                cell->ContentText()->SetText(options[static_cast<size_t>(column == 0 ? r : half + r)]);
        }
    // Lifts the lock that DoSubmit put on the cells at the question before.
    SetCellsInteractable(true);
}

void SelectAllPresenter::SetCellsInteractable(bool on)
{
    for (auto* cell : Cells())
        if (auto* touches = TouchesOf(cell))
            touches->Interactable = on;
}

void SelectAllPresenter::ResetView()
{
    // The flag is cleared on hidden cells too, so a row that is shown again later does not come
    // back selected.
    for (auto* cell : Cells()) {
        cell->WasSelected = false;
        if (Shown(cell))
            cell->PlayNormalEffect(kEffectSeconds);
    }
    if (auto* submit = _submitButton.Get())
        submit->SetInteractable(false);
}

void SelectAllPresenter::ShowQuestionPopup()
{
    auto* popup = _questionPopup.Get();
    if (!popup)
        return;
    if (auto* text = _questionContent.Get())
        text->SetText(_currentQA && _currentQA->question ? _currentQA->question->Value() : std::string());
    popup->SetActive(true);
    // Dropping the earlier subscription first keeps one press from running the handler twice when
    // the popup opens again without having been entered.
    _enterBinding.Dispose();
    if (auto* enter = _enterQuestionButton.Get()) {
        engine::Ref<SelectAllPresenter> self{this};
        _enterBinding =
            enter->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                if (self)
                    self->DoEnterQuestion();
            });
    }
}

void SelectAllPresenter::DoEnterQuestion()
{
    // The enter binding lasts until the popup is hidden.
    _enterBinding.Dispose();
    if (auto* popup = _questionPopup.Get())
        popup->SetActive(false);
}

// Flips the touched cell's selection. The flag must change before ResetSubmitState runs, because
// that reads the flags of the shown cells.
void SelectAllPresenter::OnAnswerSelected(engine::GameObject* go)
{
    auto* cell = go ? go->GetComponent<ViewResponse>() : nullptr;
    if (!cell || _ended)
        return;
    if (cell->WasSelected) {
        cell->PlayNormalEffect(kEffectSeconds);
        cell->WasSelected = false;
    } else {
        cell->PlaySelectEffect(0);
        cell->WasSelected = true;
    }
    ResetSubmitState();
    if (_selectSFXObject)
        AudioManager::PlaySFX(_selectSFXObject, true);
}

void SelectAllPresenter::ResetSubmitState()
{
    // Selecting one cell enables Submit, and unselecting the last selected one disables it again,
    // so the button does not offer an empty choice.
    bool any = false;
    for (auto* cell : Cells())
        any = any || (Shown(cell) && cell->WasSelected);
    if (auto* submit = _submitButton.Get())
        submit->SetInteractable(any);
}

void SelectAllPresenter::DoSubmit()
{
    if (_ended || !_currentQA)
        return;
    if (auto* submit = _submitButton.Get())
        submit->SetInteractable(false);
    // The flags must stay as judged: locked cells raise no OnSelect until the next question is
    // dealt.
    SetCellsInteractable(false);
    auto* result = ResultPresenter();
    int points = 0;
    int decided = 0;
    for (auto* cell : Cells()) {
        if (!Shown(cell))
            continue;
        ++decided;
        const std::string text = cell->ContentText() ? cell->ContentText()->text() : std::string();
        // Shuffling loses which list an option came from, so the text on the cell decides whether
        // it is right.
        const bool isRight = _currentQA->IsInCorrectResponse(text);
        // With A and B right among A, B, C and D, selecting A and C scores for A and for the
        // left-out D: 2 points of 4.
        const bool decisionRight = cell->WasSelected == isRight;
        if (cell->WasSelected) {
            if (isRight)
                cell->PlayGoodEffect(kEffectSeconds);
            else
                cell->PlayBadEffect(kEffectSeconds);
        }
        if (decisionRight)
            ++points;
        // A left-out option gets a record as well, although no effect is played on it.
        if (result)
            result->PushFeedbackRecord(
                _roundIndex, _currentQA->question, cell->WasSelected,
                std::make_shared<FeedbackModel>(decisionRight, text, std::nullopt, std::nullopt));
    }
    ScoreUp(points);
    engine::Debug::Log(std::string(kLogTag) + ": Score/Max Possible Raw Score of Question id " +
                           std::to_string(_questionIndex) + " is : " + std::to_string(points) + "/" +
                           std::to_string(decided),
                       this);
    RecordGameScore(points, decided);
    engine::Ref<SelectAllPresenter> self{this};
    // The wait of 1 s outlasts the 0.2 s effects, so the judged looks can be seen before the cells
    // are dealt again.
    After(kNextQuestionSeconds, [self] {
        if (self)
            self->StepNextRound();
    });
}
