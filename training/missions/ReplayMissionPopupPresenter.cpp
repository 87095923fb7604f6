/*
 * Shows a replay request raised on the session and runs its callback on confirmation. Awake keeps
 * the scene's texts as templates, each request stores its callback and formats both templates with
 * the mission name, and the replay button runs the callback and closes the popup.
 */
#include "training/missions/ReplayMissionPopupPresenter.h"

#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"

namespace {

std::string Formatted(std::string text, const std::string& name)
{
    // The search resumes behind the inserted name, so a name that itself holds "%s" is not
    // expanded again, which would never end. "Replay %s?" with the name "S%s" becomes "Replay
    // S%s?" and the search goes on at the question mark.
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + name.size()))
        text.replace(at, 2, name);
    return text;
}

} // namespace

void ReplayMissionPopupPresenter::Awake()
{
    if (auto* title = _title.Get())
        _titleTemplate = title->text();
    if (auto* content = _content.Get())
        _contentTemplate = content->text();
}

void ReplayMissionPopupPresenter::Start()
{
    MissionPopupPresenter::Start();
    BindClick(_replayButton.Get(), this, &ReplayMissionPopupPresenter::OnReplayMission);
}

engine::rx::EventToken ReplayMissionPopupPresenter::Subscribe()
{
    auto* session = PersistentService::Instance();
    // Without a session nothing is registered and the token stays empty.
    if (!session)
        return {};
    engine::Ref<ReplayMissionPopupPresenter> self{this};
    return session->OnShowReplayMissionPopup.Add([self](std::function<void()> replay, std::string name) {
        if (auto* popup = self.Get())
            popup->OnShowReplayMissionPopupHandler(std::move(replay), name);
    });
}

void ReplayMissionPopupPresenter::Unsubscribe(engine::rx::EventToken token)
{
    if (auto* session = PersistentService::Instance())
        session->OnShowReplayMissionPopup.Remove(token);
}

void ReplayMissionPopupPresenter::OnShowReplayMissionPopupHandler(std::function<void()> replayMission,
                                                                  const std::string& missionName)
{
    _actReplay = std::move(replayMission);
    _missionName = missionName;
    if (auto* title = _title.Get())
        title->SetText(Formatted(_titleTemplate, missionName));
    if (auto* content = _content.Get())
        content->SetText(Formatted(_contentTemplate, missionName));
    ShowPopup(true);
}

void ReplayMissionPopupPresenter::OnReplayMission()
{
    if (_actReplay) {
        // The text holds its placeholder again; the title keeps the name.
        if (auto* content = _content.Get())
            content->SetText(_contentTemplate);
        // Runs a copy, so the callback stays alive even if a new request replaces the stored one
        // while it runs.
        auto replay = _actReplay;
        replay();
    }
    ShowPopup(false);
}
