/*
 * Builds the card that shows a badge with the name of its module, and supplies the status refresh
 * the base card calls. Construct settles the module labels first, then fills, wires the button and
 * refreshes, in that order because the later steps read the badge that Fill stores.
 */
#include "progress/badges/BadgeItemDetailPresenterV2.h"

#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgeData.h"
#include "model/records/ProgramData.h"
#include "progress/badges/BadgeLooks.h"
#include "services/session/PersistentService.h"

namespace {

// The name of the first module with the id, over the programmes in order.
bool FindModuleName(PersistentService* session, int64_t moduleId, std::string& name)
{
    const auto& core = session->GetCoreGameModel();
    if (!core)
        return false;
    for (const auto& program : core->Programs()) {
        if (!program)
            continue;
        for (const auto& module : program->Modules)
            if (module && module->DatabaseId == moduleId) {
                name = module->Name;
                return true;
            }
    }
    // On false, `name` is left as the caller passed it.
    return false;
}

} // namespace

void BadgeItemDetailPresenterV2::Construct(std::shared_ptr<BadgeData> data, int numberOrder)
{
    auto* session = PersistentService::Instance();
    if (!session || !data)
        return;
    std::string moduleName;
    // An id of 0 skips the search and counts as not found, so the cross-module label is shown.
    const bool moduleFound =
        data->ZarvoModuleId != 0 && FindModuleName(session, data->ZarvoModuleId, moduleName);
    // A module that none of the trainee's programmes holds reads as cross-module.
    BadgeLooks::SetShown(_badgeModuleName.Get(), moduleFound);
    BadgeLooks::SetShown(_badgeCrossModuleName.Get(), !moduleFound);
    if (auto* label = _badgeModuleName.Get(); label && moduleFound)
        label->SetText(moduleName);

    // `data` is moved from here on, so the lines below reach the badge through GetBadgeData().
    Fill(std::move(data), numberOrder);
    if (auto* name = _badgeName.Get())
        name->SetText(GetBadgeData()->Name);
    WireStatusButton(true);
    UpdateItemStatus();
}

void BadgeItemDetailPresenterV2::UpdateItemStatus()
{
    // The base card also calls this on enable, which may come before Construct has stored a badge.
    if (!GetBadgeData())
        return;
    ShowAwardLine();
    OnUnLockedItem(GetBadgeData()->GetBadgeStatus());
}

void BadgeItemDetailPresenterV2::OnUnLockedItem(BadgeUnlockStatus status)
{
    ApplyLook(status);
}
