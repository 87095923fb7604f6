#pragma once

#include "engine/Ref.h"
#include "services/connectivity/RetryActionPopup.h"

class PersistentService;

// The popup of the "Main" scene that shows a failed download and holds the step to run again.
class RetryDownloadPopup : public RetryActionPopup {
protected:
    void FindErrorSource() override;
    RetryEvent* ErrorEvent() const override;
    std::function<void()> TakeUnheardRetry() override;

private:
    engine::Ref<PersistentService> _session;
};
