#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "services/audio/AudioObject.h"
#include "services/navigation/Panel.h"
#include "services/shell/ports/INavigationScenes.h"
#include "services/shell/ports/INavigationSession.h"
#include "services/theming/CategoryChangeListener.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The "Main" panel switcher: shows one panel at a time, highlights the matching button of the
// navigation bar, records visits, and reopens the remembered panel when the scene comes back.
class NavigationController : public engine::Component, public CategoryChangeListener {
public:
    // The controller created last; reads as none once it is gone.
    static NavigationController* Instance();

    void OpenPanel(const std::string& panelName);
    void OpenPanel(Category category, bool autoSelectEpisode);
    void ShowPreviousSession();
    void OpenHomeTraining();
    void OpenRecentActionLearning();
    bool IsProgramPanel() const;
    void ShowMissionButton(bool isShow);
    void DisableMainPanels();
    void EnableMainPanels();
    void ToggleNavBar(bool on);
    void SelectNavigationButton(engine::Graphic* buttonImage);
    void OnCategoryChange(engine::Color mainColor, engine::Color secondaryColor, const std::string& header,
                          std::shared_ptr<engine::Sprite> buttonDefaultSprite,
                          std::shared_ptr<engine::Sprite> buttonPressedSprite) override;

    const Panel* currentPanel() const { return _currentPanel; }
    engine::Graphic* currentNavigationButton() const { return _currentNavigationButton.Get(); }

    // Set in the scene.
    engine::Ref<engine::Graphic> trainingButtonImage;
    engine::Ref<engine::Graphic> libraryButtonImage;
    engine::Ref<engine::Graphic> performanceButtonImage;
    engine::Ref<engine::Graphic> badgesButtonImage;
    engine::Ref<engine::Graphic> settingsButtonImage;
    engine::Ref<engine::Graphic> guidelineButtonImage;
    engine::Ref<engine::Graphic> actionLearningButtonImage;
    engine::Ref<engine::Graphic> askVoxlaButtonImage;
    engine::Color activeCategoryColor{engine::Color::white()};
    engine::Color inactiveCategoryColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<Panel> panels;
    engine::Ref<engine::GameObject> appRoot;
    std::shared_ptr<AudioObject> appMusic;
    engine::Ref<engine::GameObject> navigationBarRoot;
    // The scene-state keeper and the session; found in the loaded scenes when not set.
    engine::Ref<INavigationScenes> scenes;
    engine::Ref<INavigationSession> session;

    bool AutoSelectEpisode{false};

    // Found when created: the button above each graphic.
    engine::Ref<engine::Button> TrainingButton;
    engine::Ref<engine::Button> PerformanceButton;
    engine::Ref<engine::Button> BadgeButton;
    engine::Ref<engine::Button> SettingButton;
    engine::Ref<engine::Button> ActionLearningButton;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    INavigationScenes* Scenes();
    bool ShowsMissions();
    void Record(Category category);
    void Hide(const Panel& panel);

    std::map<std::string, Panel, std::less<>> panelDictionary;
    const Panel* _currentPanel{nullptr};
    engine::Ref<engine::Graphic> _currentNavigationButton;
};
