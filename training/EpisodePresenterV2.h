#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/records/GameProgress.h"
#include "training/EpisodeSlide.h"
#include "training/ports/SlideTransition.h"

#include <memory>
#include <optional>
#include <string>

class ScenarioBadgesAsset;
struct GameData;
struct TrainingSessionData;

// One episode card of the carousel: the session's role-play with its story, skills and best
// result. Its episode button raises the card's episode for the carousel to show; its role-play
// buttons launch the role-play.
class EpisodePresenterV2 : public engine::Component {
public:
    static constexpr double kLaunchDelaySeconds = 0.25;
    static constexpr float kSlideSeconds = EpisodeSlide::kSlideSeconds;

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Text> _episodeOrderNumber;
    engine::Ref<engine::Text> _episodeTitle;
    engine::Ref<engine::Text> _episodeDescription;
    engine::Ref<engine::Text> _episodeCoreSkills;
    engine::Ref<engine::Button> _episodeButton;
    engine::Ref<engine::Button> _roleplayButton;
    engine::Ref<engine::Button> _roleplayQuickplayButton;
    engine::Ref<engine::Button> _roleplayQuickreplayButton;
    std::shared_ptr<const ScenarioBadgesAsset> _badgesDataReference;
    engine::Ref<engine::Image> _iconAward;
    engine::Ref<engine::Text> _percentScoreText;

    // A missing role-play progress counts as not played.
    void Construct(const std::shared_ptr<TrainingSessionData>& sessionData, int episodeIndex,
                   engine::GameObject* episodeMinigameObjects, engine::RectTransform* episodeContent,
                   engine::RectTransform* episodeHeader, const std::string& roleplayName,
                   std::optional<GameProgress> rolePlayGameProgress);
    void OnEpisodeSelected(SlideTransition transition);
    void OnEpisodeDeselect();
    void OnEpisodeDeselectImmediately();
    void OnQuickPlayGame();
    int GetIndex() const { return _episodeIndex; }
    engine::GameObject* GetEpisodeMinigameObjects() const { return _episodeMinigameObjects.Get(); }
    // The episode button was pressed, with the card's episode index.
    engine::Signal<int>& episodeSelected() { return _episodeSelected; }

    // Tween steps, called by name.
    void OnUpdateEpisodeContentTranslate(float x);
    void OnCompleteEpisodeContentTranslate();
    void OnUpdateEpisodeContentAlpha(float alpha);
    void OnCompleteEpisodeContentAlpha();

    // The skill lines of a role-play: at most its first three entries, each skill once.
    static std::string CoreSkillsText(const GameData& rolePlay);
    // Launches a role-play: makes its module and session current, loads its kind's scene (or the
    // scene named) and remembers the episode.
    static void LaunchRoleplay(const std::shared_ptr<GameData>& game, int episodeIndex,
                               const std::string& sceneName = {});

protected:
    void Start() override;

private:
    std::shared_ptr<TrainingSessionData> _sessionData;
    std::shared_ptr<GameData> _roleplayGame;
    int _episodeIndex{-1};
    engine::Ref<engine::GameObject> _episodeMinigameObjects;
    engine::Signal<int> _episodeSelected;
    std::optional<GameProgress> _rolePlayGameProgress;
    // The shared content, header and game list being animated.
    EpisodeSlide _slide;
    bool _isDirtyUpdateButtonSize{false};
    bool _bound{false};
};
