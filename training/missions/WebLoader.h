#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <string>

class ITaskPageHost;
class TaskItemPresenter;

// The opener of one task button of the five-missions grid: the task's survey in the page host,
// the mission conversation (the introductory one first), or the task's page by its page type.
class WebLoader : public engine::Component {
public:
    // ---- Set in the scene for each button ----
    std::string taskName; // the page type, "Mission{m}Task{t}"
    std::string tag;
    std::string url;
    bool isOnline{true};
    std::string zipUrl;
    engine::Ref<ITaskPageHost> webController;
    engine::Ref<TaskItemPresenter> taskPresenter;
    engine::Ref<engine::Button> btnLoadWebsite;

    const std::string& Url() const { return url; }
    const std::string& ZipUrl() const { return zipUrl; }
    void OpenTaskWebview();

protected:
    void OnEnable() override;

private:
    bool _loadingRoleplay{false};
    // Subscribed once: enabling the button again must not open its task twice per tap.
    bool _subscribed{false};
};
