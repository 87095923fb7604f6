#pragma once

#include "services/shell/ports/ConsentUserModel.h"

#include <memory>

namespace model {
class CoreGameModel;
}

// The consent popup's view of the session's core model; does nothing once the model is gone.
class CoreConsentUserModel : public ConsentUserModel {
public:
    explicit CoreConsentUserModel(std::weak_ptr<model::CoreGameModel> core) : _core(std::move(core)) {}

    void SetIsAcceptGDPR(bool accepted) override;
    void SetNotification(bool enable) override;
    void SaveCache() override;
    void PutUserTermsAndPolicy(bool accepted) override;

private:
    std::weak_ptr<model::CoreGameModel> _core;
};
