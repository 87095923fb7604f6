/*
 * Forwards the consent popup's actions to the core model through a weak pointer that is locked for
 * each call, so this object does not keep the model alive between calls. A failed save is logged
 * and not reported to the caller.
 */
#include "training/ftx/CoreConsentUserModel.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"

void CoreConsentUserModel::SetIsAcceptGDPR(bool accepted)
{
    if (auto core = _core.lock())
        if (const auto& profile = core->GetUserProfile())
            profile->SetIsAcceptGDPR(accepted);
}

void CoreConsentUserModel::SetNotification(bool enable)
{
    if (auto core = _core.lock())
        core->UserSetting().SetNotification(enable);
}

void CoreConsentUserModel::SaveCache()
{
    if (auto core = _core.lock(); core && !core->SaveData())
        engine::Debug::LogError("The consent could not be saved with the core cache");
}

void CoreConsentUserModel::PutUserTermsAndPolicy(bool accepted)
{
    if (auto core = _core.lock())
        core->PutUserTermsAndPolicy(accepted);
}
