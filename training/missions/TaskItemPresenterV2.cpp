/*
 * Draws one task of a mission detail and starts it on play. Construct stores the owner and the
 * task and then lays the row out; the play button goes through the owner to its carousel for the
 * page host and leaves the choice of what opens to TaskOpening.
 */
#include "training/missions/TaskItemPresenterV2.h"

#include "engine/ui/MeshTextLabel.h"
#include "model/records/TaskItemModel.h"
#include "services/localization/LocalizationManager.h"
#include "training/ClickBinding.h"
#include "training/TrainingPresenterV2.h"
#include "training/missions/MissionConversation.h"
#include "training/missions/MissionDetailPresenter.h"
#include "training/missions/TaskOpening.h"

void TaskItemPresenterV2::Awake()
{
    BindClick(_playButton.Get(), this, &TaskItemPresenterV2::OnPlayButtonClick);
}

void TaskItemPresenterV2::Construct(MissionDetailPresenter* owner, std::shared_ptr<TaskItemModel> model,
                                    bool isLocked)
{
    _owner = engine::Ref<MissionDetailPresenter>(owner);
    _model = std::move(model);
    UpdateLayout(isLocked);
}

void TaskItemPresenterV2::UpdateLayout(bool isLocked)
{
    // Without a task the row keeps whatever it showed before.
    if (!_model)
        return;
    for (auto& title : _titles)
        if (auto* t = title.Get())
            t->SetText(_model->TaskName);
    // Unlike the cards, only the language code with its region separator counts here.
    if (LocalizationManager::CurrentLanguageCode().starts_with("zh-"))
        if (auto* mesh = dynamic_cast<engine::MeshTextLabel*>(_description.Get()))
            mesh->SetFontSizeMin(45);
    if (auto* description = _description.Get())
        description->SetText(_model->DescriptionDetail);
    if (auto* card = _expandCard.Get())
        card->SetActive(!_model->Completed);
    if (auto* mark = _completedMark.Get())
        mark->SetActive(_model->Completed);
    // A completed task leaves both buttons as they were, as its expand card is hidden above. For
    // an open task exactly one of the two is shown.
    if (!_model->Completed) {
        if (auto* play = _playButton.Get())
            play->gameObject()->SetActive(!isLocked);
        if (auto* locked = _lockedButton.Get())
            locked->gameObject()->SetActive(isLocked);
    }
}

void TaskItemPresenterV2::OnPlayButtonClick()
{
    auto* detail = _owner.Get();
    // With the detail or its carousel gone the page host is null, and then only a conversation can
    // still open.
    auto* carousel = detail ? detail->Owner() : nullptr;
    TaskOpening::Open(_model, carousel ? carousel->WebviewController() : nullptr,
                      &MissionConversation::LoadFromCarousel);
}
