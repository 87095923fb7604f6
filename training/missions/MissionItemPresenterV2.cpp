#include "training/missions/MissionItemPresenterV2.h"

#include "engine/ColorUtility.h"
#include "engine/SceneManager.h"
#include "engine/ui/MeshTextLabel.h"
#include "model/records/MissionItemModel.h"
#include "services/localization/LocalizationManager.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"
#include "training/missions/MissionProgress.h"
#include "training/missions/MissionReplay.h"
#include "training/missions/TaskOpening.h"
#include "training/ports/ITaskPageHost.h"

namespace {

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
    if (LocalizationManager::CurrentLanguageCode().starts_with("zh"))
        if (auto* mesh = dynamic_cast<engine::MeshTextLabel*>(_description.Get()))
            mesh->SetFontSizeMin(45);
    RefreshTasksProgress();
}

void MissionItemPresenterV2::RefreshTasksProgress()
{
    if (!_missionModel)
        return;
    _tasksCompletedAmount = MissionProgress::CompletedCount(*_missionModel);
    auto shown = MissionProgress::ShownTask(*_missionModel);
    if (auto* title = _missionTitle.Get())
        title->SetText(shown ? shown->TaskName : std::string{});
    if (auto* description = _description.Get())
        description->SetText(shown ? shown->Description : std::string{});
    if (auto* progress = _progressText.Get())
        progress->SetText(MissionProgress::Text(*_missionModel));
    if (auto* dots = _taskProgress.Get())
        for (int i = 0; i < dots->transform()->childCount(); ++i)
            if (auto* dot = dots->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>())
                dot->SetColor(i < _tasksCompletedAmount ? _patternColor : _grayColor);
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
        _conversationOpening.Emit();
        // One load per binding: a second tap while the scene loads does nothing.
        if (_loadingRoleplay)
            return;
        _loadingRoleplay = true;
        engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
    });
}
