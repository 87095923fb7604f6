/*
 * Walks through the steps of a role play, grouped into rounds, and judges one tap per step.
 * StepNextRound decides what follows: the end of the game, a round screen, or the next step
 * through StepNextQuestion. ChooseAnswer scores the tap and, after a delay, goes to the round
 * feedback or back to StepNextRound. _isNextRound is set when a round opens and cleared once its
 * step shows, so the call after a round screen deals the step and does not open the round twice.
 */
#include "minigames/games/roleplay2d/Roleplay2DGamePresenter.h"

#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/roleplay2d/Roleplay2DGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/GameData.h"
#include "model/records/QnA2DRolePlayGame.h"

#include <algorithm>

namespace {

// The last component of a media URL, without its query.
std::string PictureName(const ContentfulAsset& picture)
{
    // The query goes first, since a slash inside it would be taken for the last one:
    // "media/face.png?src=a/b" gives "face.png".
    std::string url = picture.url.substr(0, picture.url.find('?'));
    const auto slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

} // namespace

Roleplay2DGamePresenter::Roleplay2DGamePresenter()
{
    _delayCheck = 3.2f;
    _delayInteractive = 0.2f;
    _correctFormat = "{0} ";
    _answerTiles._maxTiles = 3;
}

Roleplay2DGamePresenter::~Roleplay2DGamePresenter() = default;

void Roleplay2DGamePresenter::OnEnable()
{
    _isNextRound = false;
    _roundIndex = 0;
    QuizGamePresenter::OnEnable();
}

void Roleplay2DGamePresenter::LoadGameData()
{
    // Noted before the base call, because afterwards a fresh load looks the same as an earlier
    // one; the background is set only by the call that loaded the data.
    const bool loaded = static_cast<bool>(_gameData);
    QuizGamePresenter::LoadGameData();
    if (loaded || !_gameData)
        return;
    if (auto* background = _background.Get(); background && _gameData->BackgroundImage)
        background->SetSprite(_gameData->BackgroundImage->Sprite());
}

void Roleplay2DGamePresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _answerTiles.Bind([this](int i) { ChooseAnswer(i); });
}

void Roleplay2DGamePresenter::StartGame()
{
    _gameScores.clear();
    // The cast gives null when the feedback presenter is not a Component.
    if (auto* navigator = _navigator.Get())
        _feedbackPresenter = dynamic_cast<engine::Component*>(navigator->GetFeedbackPresenter());
    StepNextRound();
}

bool Roleplay2DGamePresenter::OpensRound(int step) const
{
    if (!_gameModel || step < 0 || step >= QuestionCount())
        return false;
    const auto& record = _gameModel->questionAnswers[static_cast<size_t>(step)];
    // Both are needed: a step with a context text but no picture stays in the running round and
    // only opens the overlay.
    return !record->Context.empty() && record->ContextImage;
}

// Tells whether the round ends with the current step. With five steps and rounds opening at 0 and
// 3, it is true at index 2 (step 3 opens one), false at 3, and true at 4, the last step.
bool Roleplay2DGamePresenter::CheckNextRound() const
{
    const int last = QuestionCount() - 1;
    if (_questionIndex > last)
        return false;
    if (_questionIndex == last)
        return true;
    return OpensRound(_questionIndex + 1);
}

void Roleplay2DGamePresenter::StepNextRound()
{
    if (_ended)
        return;
    // Comes before the round check, which is also true on the last step and would open one round
    // too many.
    if (_questionIndex >= QuestionCount() - 1) {
        _questionIndex = 0;
        _roundReact.SetValue(_roundIndex);
        OnGameEnded();
        return;
    }
    // Steps ahead of the first opening step form round 1 without a round screen. If step 3 is the
    // first to open a round, steps 0 to 2 are round 1 and step 3 starts round 2; left at 0, both
    // would score under key 0.
    if (_questionIndex < 0 && _roundIndex == 0 && !OpensRound(0))
        _roundIndex = 1;
    if (!CheckNextRound() || _isNextRound) {
        StepNextQuestion();
    } else {
        _isNextRound = true;
        ++_roundIndex;
        _roundReact.SetValue(_roundIndex);
        // Without a round screen the frame steps on at once, and the step shows from there.
        if (auto* navigator = _navigator.Get())
            navigator->ShowRoundScreen(_roundIndex);
        else
            StepNextQuestion();
    }
    // Publishes the round number that was set to 1 above, where no round screen opens.
    _roundReact.SetValue(_roundIndex);
}

void Roleplay2DGamePresenter::StepNextQuestion()
{
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[static_cast<size_t>(_questionIndex)];
    _answered = false;
    ShowBanner(_currentQA->QuestionBannerImage);
    if (auto* text = _questionText.Get())
        text->SetText(_currentQA->Question);
    _currentAnswers.clear();
    FillAnswerChoices();
    ResetView();
    HandleContext();
}

void Roleplay2DGamePresenter::ShowBanner(const std::shared_ptr<ContentfulAsset>& picture)
{
    if (auto* image = _avatarImage.Get())
        image->SetSprite(picture && !picture->url.empty() ? picture->Sprite() : nullptr);
    if (auto* name = _bannerName.Get())
        name->SetText(picture ? PictureName(*picture) : std::string());
}

std::vector<std::string> Roleplay2DGamePresenter::RandomCurrentAnswersRespone() const
{
    return ShuffledAnswers(_currentQA.get());
}

void Roleplay2DGamePresenter::FillAnswerChoices()
{
    // The shuffled order is stored because ChooseAnswer looks the tapped tile's text up by the
    // same index.
    _currentAnswers = RandomCurrentAnswersRespone();
    // A tile beyond the answers would keep the last step's caption: it is hidden.
    _answerTiles.Fill(_currentAnswers);
}

void Roleplay2DGamePresenter::ResetView()
{
    DisableInteractive();
    _answerTiles.PlayAll(&InfomationResponse::PlayNormalEffect, AnswerTiles::kEffectSeconds);
    engine::Ref<Roleplay2DGamePresenter> self{this};
    After(_delayInteractive, [self] {
        if (self)
            self->EnableInteractive();
    });
}

void Roleplay2DGamePresenter::HandleContext()
{
    if (!_currentQA)
        return;
    // Cleared before the context test, so that a step without context clears it too; left set, it
    // would make StepNextRound pass over the next round screen.
    _isNextRound = false;
    if (_currentQA->Context.empty())
        return;
    // A step without a picture gets the text-only overlay.
    OpenContext(_currentQA->ContextImage ? _currentQA->ContextImage->Sprite() : nullptr, _currentQA->Context);
}

void Roleplay2DGamePresenter::ChooseAnswer(int index)
{
    // The index check comes first: a tap on a tile without an answer changes nothing.
    if (_ended || _answered || !_currentQA || index < 0 || index >= static_cast<int>(_currentAnswers.size()))
        return;
    // Turns away further taps during the _delayCheck wait, until StepNextQuestion deals the next
    // step.
    _answered = true;
    ShowBanner(_currentQA->ResponseBannerImage);
    const std::string& chosen = _currentAnswers[static_cast<size_t>(index)];
    const std::string correct =
        _currentQA->CorrectResponse ? _currentQA->CorrectResponse->Answer : std::string();
    // Score keys count from 0 and rounds from 1, so round 2 scores under key 1.
    const int key = std::max(_roundIndex - 1, 0);
    const bool right = ScoreAnswer(key, _currentQA->StepName, chosen, correct);
    const bool roundEnds = CheckNextRound();
    engine::Ref<Roleplay2DGamePresenter> self{this};
    After(_delayCheck, [self, roundEnds] {
        auto* me = self.Get();
        // The game may have ended during the wait, so _ended is tested again.
        if (!me || me->_ended)
            return;
        auto* navigator = me->_navigator.Get();
        if (roundEnds && navigator)
            navigator->ShowRoundFeedbackScreen();
        else
            me->StepNextRound();
    });
    ShowAnswered(index, right);
}
