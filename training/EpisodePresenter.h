#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "training/EpisodeSlide.h"
#include "training/ports/SlideTransition.h"

#include <memory>
#include <string>

class ContentfulAsset;
class TrainingPresenterV2;
struct TrainingSessionData;

// The episode card of the earlier carousel layout: the role-play's character in a framed icon,
// its name, an award picture and a progress bar, in one of four looks (locked, unlocked,
// completed, awarded). Its button shows the episode on the current carousel; selection and
// deselection slide the shared episode content as the current card does.
class EpisodePresenter : public engine::Component {
public:
    static constexpr float kSlideSeconds = EpisodeSlide::kSlideSeconds;

    engine::Ref<engine::Image> _iconCharacterImage;
    engine::Ref<engine::Image> _iconBorderImage;
    engine::Ref<engine::Image> _iconBackgroundImage;
    engine::Ref<engine::Text> _episodeNameLabel;
    engine::Ref<engine::Image> _awardedImage;
    engine::Ref<engine::GameObject> _episodeLockedFx;
    engine::Ref<engine::Image> _progressBar;
    std::shared_ptr<engine::Sprite> incompletedIconBackground;
    std::shared_ptr<engine::Sprite> completedIconBackground;
    std::shared_ptr<engine::Sprite> incompletedIconAwarded;
    std::shared_ptr<engine::Sprite> completedIconAwarded;
    engine::Color lockedIconBorderColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color unlockedIconBorderColor{1, 1, 1, 1};

    void Construct(const std::shared_ptr<TrainingSessionData>& sessionData, int episodeIndex,
                   engine::GameObject* episodeMinigameObjects, TrainingPresenterV2* trainingPresenter,
                   engine::RectTransform* episodeContent, engine::RectTransform* episodeHeader,
                   const std::string& roleplayName, const std::shared_ptr<ContentfulAsset>& characterIcon);
    const std::string& GetEpisodeName() const { return _episodeName; }
    int GetIndex() const { return _episodeIndex; }
    engine::GameObject* GetEpisodeMinigameObjects() const { return _episodeMinigameObjects.Get(); }
    engine::Button* EpisodeButton() const { return _episodeButton.Get(); }
    bool IsSliding() const { return _slide.IsSliding(); }

    void LockedState();
    void UnlockedState(float percentComplete);
    void CompletedState(float percentComplete);
    // The completed award picture only.
    void AwardedState(float percentComplete);
    // The progress bar's fill only, 0 to 1.
    void CalculateProgressBar(float percentComplete);

    void OnEpisodeSelected(SlideTransition transition);
    void OnEpisodeDeselect();
    void OnEpisodeDeselectImmediatly();

    // Tween steps, called by name.
    void OnUpdateEpisodeContentTranslate(float x);
    void OnCompleteEpisodeContentTranslate();
    void OnUpdateEpisodeContentAlpha(float alpha);
    void OnCompleteEpisodeContentAlpha();

protected:
    // A slide cut short by the card's disabling ends at once, where it was going.
    void OnDisable() override;

private:
    void OnEpisodeButton();
    void OpenLook(bool completed);

    std::shared_ptr<TrainingSessionData> _sessionData;
    int _episodeIndex{-1};
    engine::Ref<engine::GameObject> _episodeMinigameObjects;
    engine::Ref<TrainingPresenterV2> _trainingPresenter;
    engine::Ref<engine::Button> _episodeButton;
    std::string _episodeName;
    EpisodeSlide _slide;
    bool _bound{false};
};
