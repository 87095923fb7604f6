/*
 * Runs the matching game from its round records to the end of play. BuildModel keeps the playable
 * rounds, SetupView collects the cards, StartGame binds their events, and StepNextRound deals one
 * round at a time. A tap or drag sets _benefitSelected and _featureSelected, draws the line and
 * turns touches off; after a delay HideMatch has Judge score the link, then frees the board, or
 * moves on once _doneCount reaches 0. Cards are matched by their shown text, since the columns are
 * shuffled apart, and -1 in either selection means none. SetupView must come before StartGame,
 * which binds the cards it found.
 */
#include "minigames/games/matching/MatchingPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/UILineRenderer.h"
#include "minigames/content/QnAMatchingModel.h"
#include "minigames/content/RoundModel.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/games/matching/BenefitMatch.h"
#include "minigames/games/matching/FeatureMatch.h"
#include "minigames/games/matching/MatchingModel.h"
#include "model/records/FeedbackModel.h"
#include "model/records/GameData.h"
#include "model/records/QnAMatching.h"
#include "model/records/RoundData.h"
#include "platform/culture/Culture.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>
#include <set>

MatchingPresenter::MatchingPresenter()
{
    _duration = 60;
    // One before the first round, so the first StepNextRound lands on index 0.
    _roundIndex = -1;
}

MatchingPresenter::~MatchingPresenter() = default;

void MatchingPresenter::OnEnable()
{
    isBenefitSelecting = false;
    isFeatureSelecting = false;
    releaseLooping = false;
    QuizGamePresenter::OnEnable();
}

int MatchingPresenter::Cards() const
{
    // The smallest of the three counts, so an index below it is valid in both lists: with 4
    // elements, 4 benefits and 3 features it is 3.
    return std::min({_elementCount, static_cast<int>(_benefits.size()), static_cast<int>(_features.size())});
}

BenefitMatch* MatchingPresenter::Benefit(int index) const
{
    return index >= 0 && index < static_cast<int>(_benefits.size()) ? _benefits[index].Get() : nullptr;
}

FeatureMatch* MatchingPresenter::Feature(int index) const
{
    return index >= 0 && index < static_cast<int>(_features.size()) ? _features[index].Get() : nullptr;
}

engine::UILineRenderer* MatchingPresenter::Line() const
{
    return _lineRenderer.Get();
}

std::shared_ptr<QuestionAndAnswerData>
MatchingPresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record, std::string&)
{
    // The game plays its rounds; question records beside them are not read.
    return record;
}

std::string MatchingPresenter::RoundProblem(const RoundData& round) const
{
    std::set<std::string> benefits;
    for (const auto& record : round.questionsAnswers) {
        auto* pair = dynamic_cast<const QnAMatching*>(record.get());
        // DisplayRoundData and Judge read each pair's response directly and count on this check.
        if (!pair || !pair->Response)
            return "a pair has no feature";
        // Judge finds a pair by its benefit text, so a repeated text would leave it unable to tell
        // the two apart.
        if (!benefits.insert(pair->Question).second)
            return "two pairs share the benefit \"" + pair->Question + "\"";
    }
    if (benefits.empty())
        return "it has no pairs";
    // Repeats have already returned, so the set's size is the number of pairs: 5 pairs with 4
    // elements are refused here.
    if (static_cast<int>(benefits.size()) > _elementCount)
        return "it has " + std::to_string(benefits.size()) + " pairs for " + std::to_string(_elementCount) +
               " cards";
    return {};
}

void MatchingPresenter::BuildModel(const std::shared_ptr<GameData>& gameData,
                                   const std::vector<std::shared_ptr<QuestionAndAnswerData>>&)
{
    _gameModel = std::make_unique<MatchingModel>(gameData);
    if (!gameData)
        return;
    for (const auto& round : gameData->Rounds) {
        if (!round)
            continue;
        if (auto problem = RoundProblem(*round); !problem.empty()) {
            engine::Debug::LogWarning(
                std::string(kLogTag) + ": skipped the round " + round->roundId + ": " + problem, this);
            continue;
        }
        _gameModel->AddRound(*round);
    }
}

int MatchingPresenter::QuestionCount() const
{
    // Rounds take the place of questions here, so this counts playable rounds, not pairs.
    return _gameModel ? static_cast<int>(_gameModel->rounds.size()) : 0;
}

std::string MatchingPresenter::CurrentQuestionContentfulId() const
{
    // In this class Judge sets _questionIndex, to the pair it last looked up; outside the round's
    // range there is no id to give.
    if (!_currentRound || _questionIndex < 0 ||
        _questionIndex >= static_cast<int>(_currentRound->questionAndAnswers.size()))
        return {};
    return _currentRound->questionAndAnswers[_questionIndex]->contentfulId;
}

int MatchingPresenter::GameMaxRawScore() const
{
    // One point per pair, to match the ScoreUp(1) in Judge: rounds of 4, 4 and 3 pairs give 11.
    // Skipped rounds are not in the model and so do not count.
    int max = 0;
    if (_gameModel)
        for (const auto& round : _gameModel->rounds)
            max += static_cast<int>(round->questionAndAnswers.size());
    return max;
}

void MatchingPresenter::SetupView()
{
    _lineRenderer = gameObject()->GetComponentInChildren<engine::UILineRenderer>(true);
    // Hierarchy order: a card's place in its list is its MatchId.
    _benefits.clear();
    _features.clear();
    for (auto* card : gameObject()->GetComponentsInChildren<BenefitMatch>(true))
        _benefits.emplace_back(card);
    for (auto* card : gameObject()->GetComponentsInChildren<FeatureMatch>(true))
        _features.emplace_back(card);
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
}

void MatchingPresenter::StartGame()
{
    QuizGamePresenter::StartGame();
    RegisterEventHandlers();
}

void MatchingPresenter::RegisterEventHandlers()
{
    // Starting again replaces the bindings rather than adding a second set to the list.
    _cardBindings.clear();
    for (int i = 0; i < Cards(); ++i) {
        if (auto* benefit = Benefit(i)) {
            // The handlers use this id as an index into the same list, so the two must stay equal.
            benefit->MatchId = i;
            _cardBindings.push_back(benefit->OnSelect.Connect([this](int id) { OnBenefitSelected(id); }));
            _cardBindings.push_back(
                benefit->OnBenefitBeginDrag.Connect([this](int id) { OnBenefitBeginDrag(id); }));
            _cardBindings.push_back(
                benefit->OnBenefitEndDrag.Connect([this](int id) { OnBenefitEndDrag(id); }));
        }
        if (auto* feature = Feature(i)) {
            feature->MatchId = i;
            _cardBindings.push_back(
                feature->OnFeaturePress.Connect([this](int id) { OnFeatureSelected(id); }));
            _cardBindings.push_back(feature->OnFeatureEnter.Connect([this](int id) { OnFeatureEnter(id); }));
            _cardBindings.push_back(feature->OnFeatureExit.Connect([this](int id) { OnFeatureExit(id); }));
        }
    }
}

void MatchingPresenter::StepNextRound()
{
    if (_ended)
        return;
    if (TimeOver()) {
        OnGameEnded();
        return;
    }
    // With 3 rounds this deals indexes 0, 1 and 2 and then falls through; with none, -1 < -1 fails
    // on the first call.
    if (_gameModel && _roundIndex < QuestionCount() - 1) {
        ++_roundIndex;
        _currentRound = _gameModel->rounds[_roundIndex];
        _roundReact.SetValue(_roundIndex + 1);
        // It counts down: pairs left on the board, not pairs finished.
        _doneCount = static_cast<int>(_currentRound->questionAndAnswers.size());
        ResetView();
        return;
    }
    // The delayed call may come after the screen is gone, so it holds a Ref and checks it before
    // use.
    engine::Ref<MatchingPresenter> self{this};
    After(_delayForEndGame, [self] {
        if (self)
            self->OnGameEnded();
    });
}

void MatchingPresenter::ResetView()
{
    // Show comes first: it clears WasDone, without which the looks below would be ignored.
    // DisplayRoundData then hides the cards a short round leaves over.
    for (int i = 0; i < Cards(); ++i) {
        Benefit(i)->Show();
        Feature(i)->Show();
    }
    DisplayRoundData();
    EnableBenefits();
    DisableFeatures();
    // The last link of the round before turned touches off, and HideMatch goes straight to
    // StepNextRound without turning them on.
    EnableInteractive();
    _benefitSelected = -1;
    _featureSelected = -1;
    _isDragging = false;
    RemoveConnectLine();
}

void MatchingPresenter::DisplayRoundData()
{
    std::vector<std::string> benefits;
    std::vector<std::string> features;
    if (_currentRound)
        for (const auto& model : _currentRound->questionAndAnswers) {
            auto pair = std::static_pointer_cast<QnAMatchingModel>(model);
            benefits.push_back(pair->question ? pair->question->Value() : std::string());
            features.push_back(pair->response->answer->Value());
        }
    // Both columns in one pass from the back, each with its own draw.
    for (size_t n = benefits.size(); n > 1;) {
        // The draw's upper bound must be excluded, as both values are used as indexes: with n = 4
        // they are 0 to 3. Drawing the last slot itself leaves that entry in place.
        const auto k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        const auto k2 = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(n)));
        --n;
        std::swap(benefits[n], benefits[k]);
        std::swap(features[n], features[k2]);
    }
    auto write = [](MatchCard* card, const std::string& text) {
        // Judge reads this caption back to find the pair, so it must hold the record's text
        // unchanged.
        if (auto* response = card ? card->Response() : nullptr; response && response->ContentText())
            response->ContentText()->SetText(text);
    };
    for (int i = 0; i < Cards(); ++i) {
        if (i < static_cast<int>(benefits.size())) {
            write(Benefit(i), benefits[i]);
            write(Feature(i), features[i]);
        } else {
            // A round of fewer pairs leaves these cards off the board.
            Benefit(i)->Hide();
            Feature(i)->Hide();
        }
    }
}

void MatchingPresenter::EnableBenefits()
{
    for (int i = 0; i < Cards(); ++i)
        Benefit(i)->Enable();
    if (auto* title = _benefitTitle.Get())
        title->SetColor(_titleNormalColor);
}

void MatchingPresenter::EnableFeatures()
{
    for (int i = 0; i < Cards(); ++i)
        Feature(i)->Enable();
    if (auto* title = _featureTitle.Get())
        title->SetColor(_titleNormalColor);
}

void MatchingPresenter::DisableFeatures()
{
    for (int i = 0; i < Cards(); ++i)
        Feature(i)->Disable();
    if (auto* title = _featureTitle.Get())
        title->SetColor(_titleDisableColor);
}

void MatchingPresenter::SetInteractive(bool on)
{
    // Hidden cards get the flag too, but Takes also needs WasDone to be false.
    for (int i = 0; i < Cards(); ++i) {
        Benefit(i)->Interactable = on;
        Feature(i)->Interactable = on;
    }
}

void MatchingPresenter::PlayActive() const
{
    if (_activeSFXObject)
        AudioManager::PlaySFX(_activeSFXObject, true);
}

void MatchingPresenter::DoSelectBenefit(int index)
{
    _benefitSelected = index;
    if (auto* benefit = Benefit(index))
        benefit->Select();
    EnableFeatures();
    if (auto* title = _benefitTitle.Get())
        title->SetColor(_titleDisableColor);
    // The other benefits are greyed but keep Interactable, so tapping one moves the selection to
    // it.
    for (int i = 0; i < Cards(); ++i)
        if (i != index)
            Benefit(i)->Disable();
    PlayActive();
}

void MatchingPresenter::DoDeselectBenefit()
{
    _benefitSelected = -1;
    EnableBenefits();
    DisableFeatures();
    // A drag that crossed a feature turned touches off in DoLinkToFeature, and leaving the feature
    // did not turn them back on.
    EnableInteractive();
    if (auto* title = _benefitTitle.Get())
        title->SetColor(_titleNormalColor);
    if (auto* title = _featureTitle.Get())
        title->SetColor(_titleDisableColor);
    PlayActive();
}

void MatchingPresenter::OnBenefitSelected(int index)
{
    if (isBenefitSelecting || _ended)
        return;
    isBenefitSelecting = true;
    if (_benefitSelected == index)
        DoDeselectBenefit();
    else
        DoSelectBenefit(index);
    isBenefitSelecting = false;
}

void MatchingPresenter::DoLinkToFeature(int index)
{
    _featureSelected = index;
    if (auto* feature = Feature(index))
        feature->Select();
    DrawConnectLine();
    DisableInteractive();
}

void MatchingPresenter::DrawConnectLine()
{
    auto* line = _lineRenderer.Get();
    if (!line)
        return;
    // Each end where the card's link point lies, in the line's space with the scene's origin.
    auto end = [](MatchCard* card) {
        // The scene's origin seen from the link point, negated, is the point's own position: an
        // unscaled, unrotated point at (300, 500) sees the origin at (-300, -500).
        auto* point = card && card->circleLink ? card->circleLink->transform() : nullptr;
        const engine::Vector3 local =
            point ? point->InverseTransformPoint(engine::Vector3{}) : engine::Vector3{};
        return engine::Vector2{-local.x, -local.y};
    };
    line->SetPoints({end(Benefit(_benefitSelected)), end(Feature(_featureSelected))});
}

void MatchingPresenter::RemoveConnectLine()
{
    if (auto* line = _lineRenderer.Get(); line && !line->points().empty())
        line->SetPoints({});
}

void MatchingPresenter::DoRemoveSelectedLink()
{
    if (_featureSelected < 0)
        return;
    RemoveConnectLine();
    // Undoes the greying from OnFeatureEnter; the benefit stays selected, so the drag can go on to
    // another feature.
    EnableFeatures();
    _featureSelected = -1;
}

void MatchingPresenter::OnFeatureSelected(int index)
{
    // Features take touches before a benefit is picked, so a tap at that time must be dropped
    // here.
    if (_benefitSelected < 0 || isFeatureSelecting || _ended)
        return;
    isFeatureSelecting = true;
    for (int i = 0; i < Cards(); ++i) {
        if (i == index) {
            DoLinkToFeature(index);
            PlayActive();
            engine::Ref<MatchingPresenter> self{this};
            After(_delayForHideMatch, [self] {
                if (self)
                    self->HideMatch();
            });
        } else {
            Feature(i)->Disable();
        }
    }
    isFeatureSelecting = false;
}

void MatchingPresenter::OnBenefitBeginDrag(int index)
{
    if (isBenefitSelecting || _ended)
        return;
    // The touch-down that starts a drag goes through OnBenefitSelected first. If that deselected
    // the card, the drag selects it again; if it selected the card, nothing is left to do.
    if (_benefitSelected != index)
        DoSelectBenefit(index);
    _isDragging = true;
}

void MatchingPresenter::OnFeatureEnter(int index)
{
    if (_benefitSelected < 0 || !_isDragging || isFeatureSelecting)
        return;
    isFeatureSelecting = true;
    // Links but starts no judging: the finger may still move on, and OnBenefitEndDrag decides.
    for (int i = 0; i < Cards(); ++i) {
        if (i == index) {
            DoLinkToFeature(index);
            PlayActive();
        } else {
            Feature(i)->Disable();
        }
    }
    isFeatureSelecting = false;
}

void MatchingPresenter::OnFeatureExit(int)
{
    // _isDragging is false once the drag has ended or when the link came from taps, so moving off
    // the card cannot undo a link that waits for judging.
    if (_benefitSelected >= 0 && _isDragging)
        DoRemoveSelectedLink();
}

void MatchingPresenter::OnBenefitEndDrag(int)
{
    // Only the end of a drag this game took: a card that was untouchable when the finger went
    // down still reports its end, and must not judge a link made by taps a second time.
    if (!_isDragging)
        return;
    _isDragging = false;
    // The drag ended away from a feature, so the benefit is given back.
    if (_featureSelected < 0) {
        DoDeselectBenefit();
        return;
    }
    LinkAgainAndJudgeLater();
}

void MatchingPresenter::LinkAgainAndJudgeLater()
{
    DoLinkToFeature(_featureSelected);
    engine::Ref<MatchingPresenter> self{this};
    After(_delayForHideMatch, [self] {
        if (self)
            self->HideMatch();
    });
}

void MatchingPresenter::OnFeatureRelease(int)
{
    if (_benefitSelected < 0 || !_isDragging || _featureSelected < 0)
        return;
    OnFeatureReleaseLoop();
}

void MatchingPresenter::OnFeatureReleaseLoop()
{
    if (isFeatureSelecting) {
        if (releaseLooping)
            return;
        engine::Ref<MatchingPresenter> self{this};
        // Tries the release again one frame later, when the handler that holds isFeatureSelecting
        // can have finished.
        _pendingSteps.push_back(engine::rx::TimerFrame(1).TakeUntilDestroy(this).Subscribe([self](int64_t) {
            if (self)
                self->OnFeatureReleaseLoop();
        }));
        return;
    }
    if (_featureSelected < 0)
        return;
    isFeatureSelecting = true;
    LinkAgainAndJudgeLater();
    isFeatureSelecting = false;
    releaseLooping = false;
}

void MatchingPresenter::RecoverUnjudgedLink()
{
    // Neither _doneCount nor the cards' place on the board changes, so the pair can be linked
    // again.
    RemoveConnectLine();
    _benefitSelected = -1;
    _featureSelected = -1;
    _isDragging = false;
    EnableBenefits();
    DisableFeatures();
    EnableInteractive();
}

bool MatchingPresenter::Judge()
{
    auto* benefit = Benefit(_benefitSelected);
    auto* feature = Feature(_featureSelected);
    if (!benefit || !feature || !_currentRound)
        return false;
    const std::string benefitText = benefit->Text();
    auto found = _currentRound->FindQuestionAnswer(benefitText);
    // From here CurrentQuestionContentfulId answers for this pair, so the index is set before the
    // score is recorded.
    _questionIndex = _currentRound->IndexOf(found);
    if (!found) {
        engine::Debug::LogError(
            std::string(kLogTag) + ": Cannot get question content that it's selected for matching!", this);
        return false;
    }
    auto pair = std::static_pointer_cast<QnAMatchingModel>(found);
    const std::string rightFeature = pair->response->answer->Value();
    const std::string linked = feature->Text();
    FeedbackModel::Text correct;
    // Two features with the same words are interchangeable: either card is right.
    const bool right = linked == rightFeature;
    if (right) {
        ScoreUp(1);
        RecordGameScore(1);
    } else {
        RecordGameScore(0);
        // The right feature and, when the pair has one, its explanation.
        const std::string explanation = pair->response->feedback->Value();
        // From "Lower cost" and "It uses less fuel" this makes "Lower cost because it uses less
        // fuel". The whole explanation is lowered by the current language's rules.
        correct =
            explanation.empty()
                ? rightFeature
                : rightFeature + kBecause +
                      platform::Culture(LocalizationManager::CurrentLanguageCode()).ToLower(explanation);
    }
    if (auto* presenter = FeedbackPresenter())
        presenter->PushFeedbackRecord(
            _roundIndex,
            std::make_shared<FeedbackModel>(right, benefitText, right ? rightFeature : linked, correct));
    // Right or wrong, a judged link takes one card from each column, so both columns empty
    // together: 3 pairs mean 3 links.
    --_doneCount;
    RemoveConnectLine();
    benefit->Hide();
    feature->Hide();
    _benefitSelected = -1;
    _featureSelected = -1;
    if (_linkedSFXObject)
        AudioManager::PlaySFX(_linkedSFXObject, true);
    return true;
}

void MatchingPresenter::HideMatch()
{
    // If the game ended during the delay, the link is left unscored.
    if (_ended)
        return;
    if (!Judge()) {
        RecoverUnjudgedLink();
        return;
    }
    if (_doneCount <= 0) {
        StepNextRound();
        return;
    }
    EnableBenefits();
    DisableFeatures();
    engine::Ref<MatchingPresenter> self{this};
    // The cards look ready now but take touches only after a second delay, 0.5 s after the link
    // with the default 0.25 s.
    After(_delayForHideMatch, [self] {
        if (self)
            self->EnableInteractive();
    });
}

void MatchingPresenter::OnGameEnded()
{
    QuizGamePresenter::OnGameEnded();
    DisableInteractive();
    // Covers a game that ends with a link still on the board.
    RemoveConnectLine();
}
