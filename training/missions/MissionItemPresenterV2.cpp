/*
 * Paints one mission record into a list row and turns taps on it into opened tasks. Construct
 * stores the page host and the record, then Init paints the fixed parts and ends in
 * RefreshTasksProgress, which picks the button to show. Play and replay differ in the task they
 * choose and then meet in OpenTask, where TaskOpening decides how the task opens. The conversation
 * callback announces itself through the signal before it starts the scene load.
 */
#include "training/missions/MissionItemPresenterV2.h"

#include "engine/ColorUtility.h"
#include "engine/SceneManager.h"
#include "model/records/MissionItemModel.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/missions/MissionProgress.h"
#include "training/missions/MissionReplay.h"
#include "training/missions/MissionTaskLines.h"
#include "training/missions/TaskOpening.h"
#include "training/ports/ITaskPageHost.h"

namespace {

// A null image, a missing record or a record without a sprite leaves the image as it is.
void ShowSprite(engine::Image* image, const std::shared_ptr<ContentfulAsset>& record)
{
    if (image && record)
        if (auto sprite = record->Sprite())
            image->SetSprite(sprite);
}

} // namespace

void MissionItemPresenterV2::Awake()
{
    BindClick(_playButton.Get(), this, &MissionItemPresenterV2::OnPlayButtonClick);
    BindClick(_replayButton.Get(), this, &MissionItemPresenterV2::OnReplayButtonClick);
}

void MissionItemPresenterV2::Construct(ITaskPageHost* taskPageHost,
                                       std::shared_ptr<MissionItemModel> missionModel)
{
    _taskPageHost = engine::Ref<ITaskPageHost>(taskPageHost);
    _missionModel = std::move(missionModel);
    Init();
    // Cleared on each binding, so a row that is bound again can start the scene load again.
    _loadingRoleplay = false;
}

void MissionItemPresenterV2::Init()
{
    if (!_missionModel)
        return;
    // The platform's own parser, given the text as it is.
    if (auto colour = engine::ColorUtility::ParseHtml(_missionModel->Color))
        _patternColor = *colour;
    if (auto* name = _missionName.Get())
        name->SetText(_missionModel->Name);
    ShowSprite(_iconImage.Get(), _missionModel->IconData());
    ShowSprite(_patternImage.Get(), _missionModel->BackgroundImageData());
    for (auto& image : _listImageWillBeApplyPatternColor)
        if (auto* i = image.Get())
            i->SetColor(_patternColor);
    MissionTaskLines::FitDescription(_description.Get());
    RefreshTasksProgress();
}

// Can run on its own after Init: it repaints the task lines and buttons from the stored record and
// leaves name and pictures alone.
void MissionItemPresenterV2::RefreshTasksProgress()
{
    if (!_missionModel)
        return;
    // The row's title line names the task shown; the mission's name is the line above.
    _tasksCompletedAmount =
        MissionTaskLines::Show(*_missionModel, {_missionTitle.Get(), _description.Get(), _progressText.Get(),
                                                _taskProgress.Get(), _patternColor, _grayColor});
    // With 3 of 5 tasks done play shows; with 5 of 5 replay shows. With no tasks 0 == 0 counts as
    // all done, which hides play, and the empty check below hides replay too.
    const bool allDone = _tasksCompletedAmount == static_cast<int>(_missionModel->tasks.size());
    // A mission without tasks has nothing to play.
    if (auto* replay = _replayButton.Get())
        replay->gameObject()->SetActive(allDone && !_missionModel->tasks.empty());
    if (auto* play = _playButton.Get())
        play->gameObject()->SetActive(!allDone);
}

void MissionItemPresenterV2::OnPlayButtonClick()
{
    if (_missionModel)
        OpenTask(MissionProgress::FirstOpenTask(*_missionModel));
}

void MissionItemPresenterV2::OnReplayButtonClick()
{
    if (!_missionModel)
        return;
    // The popup answers later, so the callback holds a Ref and looks the row up again instead of
    // keeping a bare pointer.
    MissionReplay::Ask(
        [self = engine::Ref<MissionItemPresenterV2>(this)] {
            if (auto* row = self.Get())
                row->ReplayMission();
        },
        _missionModel->Name);
}

void MissionItemPresenterV2::ReplayMission()
{
    if (_missionModel)
        OpenTask(MissionProgress::FirstTask(*_missionModel));
}

void MissionItemPresenterV2::OpenTask(const std::shared_ptr<TaskItemModel>& task)
{
    TaskOpening::Open(task, _taskPageHost.Get(), [this] {
        // Raised ahead of the guard below, so the listener hears of it while the list still
        // stands, before any load begins.
        _conversationOpening.Emit();
        // One load per binding: a second tap while the scene loads does nothing.
        if (_loadingRoleplay)
            return;
        _loadingRoleplay = true;
        engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
    });
}
