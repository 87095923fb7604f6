/*
 * Fills a carousel card from a mission record and routes its three buttons. Construct keeps the
 * owner and the record, Init writes the fixed texts and picture, and RefreshTasksProgress sets the
 * task lines, the buttons and the lock mark. Play and view-detail first ask the session for Task0
 * and prefer it while it is not completed. OpenTask opens the chosen task with the owner's web
 * view and, for some roads, also brings up the owner's mission detail.
 */
#include "training/missions/MissionItemPresenterV3.h"

#include "model/CoreGameModel.h"
#include "model/records/MissionItemModel.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/TrainingPresenterV2.h"
#include "training/TrainingText.h"
#include "training/missions/MissionConversation.h"
#include "training/missions/MissionProgress.h"
#include "training/missions/MissionReplay.h"
#include "training/missions/MissionTaskLines.h"
#include "training/missions/TaskOpening.h"

namespace {

// Gives null when there is no session or no core model, which the callers treat like a finished
// task.
std::shared_ptr<TaskItemModel> Task0()
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    return core ? core->Task0() : nullptr;
}

} // namespace

void MissionItemPresenterV3::Awake()
{
    BindClick(_playButton.Get(), this, &MissionItemPresenterV3::OnPlayButtonClick);
    BindClick(_replayButton.Get(), this, &MissionItemPresenterV3::OnReplayButtonClick);
    BindClick(_viewDetailButton.Get(), this, &MissionItemPresenterV3::OnViewDetailButtonClick);
}

void MissionItemPresenterV3::Construct(TrainingPresenterV2* owner,
                                       std::shared_ptr<MissionItemModel> missionModel)
{
    // Both members must be set before Init, which reads the record at once.
    _missionModel = std::move(missionModel);
    _owner = engine::Ref<TrainingPresenterV2>(owner);
    Init();
}

void MissionItemPresenterV3::Init()
{
    if (!_missionModel)
        return;
    if (auto* name = _missionName.Get())
        name->SetText(_missionModel->Name);
    if (auto* background = _missionBackgroundImage.Get())
        if (auto record = _missionModel->BackgroundImageData())
            if (auto sprite = record->Sprite())
                background->SetSprite(sprite);
    if (auto* text = _missionShortDescription.Get())
        text->SetText(_missionModel->ShortDescription);
    if (auto* title = _missionTitle.Get()) {
        // The tag yields the number: with "3" and the word "Mission" the title reads "Mission 3".
        // Without a number the title is emptied rather than showing the word alone.
        const std::string number = MissionProgress::MissionNumber(_missionModel->Tag);
        title->SetText(number.empty() ? std::string{}
                                      : TrainingText::Localized(TrainingText::LabelKey(title), "Mission") +
                                            " " + number);
    }
    MissionTaskLines::FitDescription(_taskDescription.Get());
    RefreshTasksProgress();
}

void MissionItemPresenterV3::RefreshTasksProgress()
{
    if (!_missionModel)
        return;
    _tasksCompletedAmount =
        MissionTaskLines::Show(*_missionModel, {_taskName.Get(), _taskDescription.Get(), _progressText.Get(),
                                                _taskProgress.Get(), _completedColor, _uncompletedColor});
    // The mission's own flag decides, not the task count.
    const bool locked = _missionModel->IsLocked;
    // A locked mission hides both buttons. An unlocked one shows exactly one of them: replay once
    // Completed is set, play until then.
    if (auto* play = _playButton.Get())
        play->gameObject()->SetActive(!locked && !_missionModel->Completed);
    if (auto* replay = _replayButton.Get())
        replay->gameObject()->SetActive(!locked && _missionModel->Completed);
    if (auto* mark = _lockedMark.Get())
        mark->SetActive(locked);
}

void MissionItemPresenterV3::OnPlayButtonClick()
{
    auto task = Task0();
    // An unfinished Task0 wins over the mission's own tasks; a missing or completed one gives way
    // to the mission's first open task.
    if ((!task || task->Completed) && _missionModel)
        task = MissionProgress::FirstOpenTask(*_missionModel);
    OpenTask(task);
}

void MissionItemPresenterV3::OnViewDetailButtonClick()
{
    // This comes before the lock check, so a locked card still leads to an unfinished Task0.
    if (auto task = Task0(); task && !task->Completed) {
        OpenTask(task);
        return;
    }
    auto* owner = _owner.Get();
    if (!owner || !_missionModel || _missionModel->IsLocked)
        return;
    // The detail gets its mission before it slides in, so it does not appear with the content of
    // another one.
    owner->UpdateMissionDetail(_missionModel);
    owner->ShowMission(SlideTransition::In);
}

void MissionItemPresenterV3::OnReplayButtonClick()
{
    if (!_missionModel)
        return;
    MissionReplay::Ask(
        [self = engine::Ref<MissionItemPresenterV3>(this)] {
            if (auto* card = self.Get())
                card->ReplayMission();
        },
        _missionModel->Name);
}

void MissionItemPresenterV3::ReplayMission()
{
    if (_missionModel)
        OpenTask(MissionProgress::FirstTask(*_missionModel));
}

void MissionItemPresenterV3::OpenTask(const std::shared_ptr<TaskItemModel>& task)
{
    auto* owner = _owner.Get();
    auto road = TaskOpening::Open(task, owner ? owner->WebviewController() : nullptr,
                                  &MissionConversation::LoadFromCarousel);
    // Survey and Page bring up the mission's detail as well, without a slide. The other roads
    // leave the owner's view as it is, and without an owner there is no detail to show.
    if (owner && (road == TaskOpening::Road::Survey || road == TaskOpening::Road::Page)) {
        owner->UpdateMissionDetail(_missionModel);
        owner->ShowMission(SlideTransition::None);
    }
}
