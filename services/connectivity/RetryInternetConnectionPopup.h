#pragma once

#include "engine/Ref.h"
#include "services/connectivity/RetryActionPopup.h"
#include "services/shell/ports/ConnectionErrorSource.h"

// The popup that shows a connection failure of the token renewal and holds the renewal to run
// again.
class RetryInternetConnectionPopup : public RetryActionPopup {
public:
    // The session; found among the loaded scenes when not set.
    engine::Ref<ConnectionErrorSource> Session;

protected:
    void FindErrorSource() override;
    RetryEvent* ErrorEvent() const override;
};
