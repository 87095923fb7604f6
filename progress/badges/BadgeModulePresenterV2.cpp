/*
 * Keeps the given module and writes its name on the label; without a module the label stays
 * unchanged.
 */
#include "progress/badges/BadgeModulePresenterV2.h"

#include "engine/ui/Text.h"
#include "model/records/TrainingModuleData.h"

void BadgeModulePresenterV2::Construct(std::shared_ptr<TrainingModuleData> module)
{
    _moduleData = std::move(module);
    if (auto* label = _moduleLabel.Get(); label && _moduleData)
        label->SetText(_moduleData->Name);
}
