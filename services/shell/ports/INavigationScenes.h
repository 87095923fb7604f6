#pragma once

#include <string>

// What panel navigation needs of the scene-state keeper: the remembered panel of "Main".
// The scene-state service implements it; navigation finds it among the loaded scenes.
class INavigationScenes {
public:
    virtual ~INavigationScenes() = default;
    // The remembered panel name; empty when none is held.
    virtual std::string GetCurrentPanelName() const = 0;
    // Records a visit as SetCurrentPanel(panel, none, none, -1, -1).
    virtual void SetCurrentPanel(const std::string& panel) = 0;
    // Forgets the remembered episode (the stored "RecentEpisode" stays).
    virtual void ResetSessionIndex() = 0;
};
