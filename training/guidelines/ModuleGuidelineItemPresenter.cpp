/*
 * Shows a module's name in the header and reports the module's id, both taken from the one record
 * Construct stores; without a record the header is blank and the id is 0.
 */
#include "training/guidelines/ModuleGuidelineItemPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "model/records/ModuleGuidelineData.h"

void ModuleGuidelineItemPresenter::Construct(std::shared_ptr<ModuleGuidelineData> data)
{
    // Stored before the header is set: the next line reads the member, as `data` is empty after
    // the move.
    _moduleGuidelineData = std::move(data);
    SetHeaderText(_moduleGuidelineData ? _moduleGuidelineData->ModuleName : std::string{});
}

void ModuleGuidelineItemPresenter::SetHeaderText(const std::string& text)
{
    if (auto* header = _guidelineHeader.Get())
        header->SetText(text);
}

void ModuleGuidelineItemPresenter::FocusModuleGuideline(bool isFocus)
{
    if (auto* content = _guidelineHeaderContent.Get())
        content->SetActive(!isFocus);
}

int64_t ModuleGuidelineItemPresenter::GetModuleID() const
{
    return _moduleGuidelineData ? _moduleGuidelineData->ModuleId : 0;
}
