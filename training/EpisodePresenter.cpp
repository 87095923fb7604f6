/*
 * Drives an episode card: its look, its tap and the slide of the shared episode content. Construct
 * has to come first, as it hands over the session, the carousel and the content that the slide
 * moves. A tap goes to the carousel's ShowEpisode, not straight to the slide. Selecting the card
 * makes its session the current one and then runs the slide, whose tween steps come back through
 * the small methods at the end.
 */
#include "training/EpisodePresenter.h"

#include "engine/Debug.h"
#include "engine/tween/Tween.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/TrainingSessionData.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/TrainingPresenterV2.h"

void EpisodePresenter::Construct(const std::shared_ptr<TrainingSessionData>& sessionData, int episodeIndex,
                                 engine::GameObject* episodeMinigameObjects,
                                 TrainingPresenterV2* trainingPresenter,
                                 engine::RectTransform* episodeContent, engine::RectTransform* episodeHeader,
                                 const std::string& roleplayName,
                                 const std::shared_ptr<ContentfulAsset>& characterIcon)
{
    _sessionData = sessionData;
    _episodeIndex = episodeIndex;
    _episodeMinigameObjects = episodeMinigameObjects;
    _trainingPresenter = trainingPresenter;
    _slide.Attach(episodeContent, episodeHeader);
    _episodeName = roleplayName;
    if (!_bound) {
        // Once: a second Construct must not make one tap show the episode twice.
        _bound = true;
        // Looked up before binding because BindClick ignores a null button. As _bound is already
        // set, a card without a button isn't tried again on a later Construct.
        _episodeButton = GetComponentInChildren<engine::Button>(true);
        BindClick(_episodeButton.Get(), this, &EpisodePresenter::OnEpisodeButton);
    }
    // Without an icon asset or a sprite in it, the picture already on the card stays.
    if (auto* icon = _iconCharacterImage.Get())
        if (auto sprite = characterIcon ? characterIcon->Sprite() : nullptr) {
            icon->SetSprite(std::move(sprite));
            icon->SetNativeSize();
        }
    if (auto* label = _episodeNameLabel.Get())
        label->SetText(roleplayName);
}

void EpisodePresenter::OnEpisodeButton()
{
    // The index is read at the tap, so a click bound once still follows the values of a later
    // Construct.
    if (auto* training = _trainingPresenter.Get())
        training->ShowEpisode(_episodeIndex, SlideTransition::In);
}

void EpisodePresenter::LockedState()
{
    if (auto* button = _episodeButton.Get())
        button->SetInteractable(false);
    if (auto* fx = _episodeLockedFx.Get())
        fx->SetActive(true);
    if (auto* background = _iconBackgroundImage.Get())
        background->SetSprite(incompletedIconBackground);
    if (auto* border = _iconBorderImage.Get())
        border->SetColor(lockedIconBorderColor);
}

// Undoes everything LockedState sets, so a card can go from locked to unlocked or completed
// without being rebuilt. The two open looks differ here only in the icon background.
void EpisodePresenter::OpenLook(bool completed)
{
    if (auto* button = _episodeButton.Get())
        button->SetInteractable(true);
    if (auto* fx = _episodeLockedFx.Get())
        fx->SetActive(false);
    if (auto* background = _iconBackgroundImage.Get())
        background->SetSprite(completed ? completedIconBackground : incompletedIconBackground);
    if (auto* border = _iconBorderImage.Get())
        border->SetColor(unlockedIconBorderColor);
}

void EpisodePresenter::UnlockedState(float percentComplete)
{
    OpenLook(false);
    // Puts back the plain award picture, which AwardedState may have replaced; CompletedState
    // leaves it alone.
    if (auto* award = _awardedImage.Get())
        award->SetSprite(incompletedIconAwarded);
    CalculateProgressBar(percentComplete);
}

void EpisodePresenter::CompletedState(float percentComplete)
{
    OpenLook(true);
    CalculateProgressBar(percentComplete);
}

// Leaves the button, background and bar as they are, so it adds to a look set before it.
void EpisodePresenter::AwardedState(float)
{
    if (auto* award = _awardedImage.Get())
        award->SetSprite(completedIconAwarded);
}

void EpisodePresenter::CalculateProgressBar(float percentComplete)
{
    if (auto* bar = _progressBar.Get())
        bar->SetFillAmount(percentComplete);
}

void EpisodePresenter::OnEpisodeSelected(SlideTransition transition)
{
    // The session is made current before the slide starts. Without a service or a core model that
    // step is skipped, and the card slides all the same.
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel())
            core->SetCurrentTrainingSession(_sessionData);
    engine::Debug::Log("Current session id: " + std::to_string(_sessionData ? _sessionData->DatabaseId : 0));
    _slide.Run(this, _episodeMinigameObjects.Get(), transition);
}

void EpisodePresenter::OnEpisodeDeselect()
{
    _slide.Run(this, _episodeMinigameObjects.Get(), SlideTransition::Out);
}

void EpisodePresenter::OnEpisodeDeselectImmediatly()
{
    _slide.DeselectImmediately();
}

// A stopped tween won't reach its own completion steps, so they are called here by hand. Stopping
// comes first, so that no later tween step moves the content away from its end state.
void EpisodePresenter::OnDisable()
{
    if (!_slide.IsSliding())
        return;
    engine::tween::Tween::Stop(this);
    OnCompleteEpisodeContentTranslate();
    OnCompleteEpisodeContentAlpha();
}

// This and the next three methods are found by name, so renaming one still compiles but cuts the
// tween off from it.
void EpisodePresenter::OnUpdateEpisodeContentTranslate(float x)
{
    _slide.Translate(x);
}

void EpisodePresenter::OnCompleteEpisodeContentTranslate()
{
    _slide.CompleteTranslate();
}

void EpisodePresenter::OnUpdateEpisodeContentAlpha(float alpha)
{
    _slide.SetAlpha(alpha);
}

void EpisodePresenter::OnCompleteEpisodeContentAlpha()
{
    _slide.CompleteAlpha();
}
