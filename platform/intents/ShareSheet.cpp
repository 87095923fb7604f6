/*
 * Records shared texts and tracks the current sheet: a new one takes over and its destructor
 * restores the one before, so sheets must end in reverse order.
 */
#include "platform/intents/ShareSheet.h"

namespace platform {

namespace {
ShareSheet* currentShareSheet = nullptr;
}

ShareSheet::ShareSheet()
{
    _previous = currentShareSheet;
    currentShareSheet = this;
}

ShareSheet::~ShareSheet()
{
    if (currentShareSheet == this)
        currentShareSheet = _previous;
}

ShareSheet* ShareSheet::Current()
{
    return currentShareSheet;
}

void ShareSheet::Share(std::string text, std::string subject)
{
    _shared.push_back({std::move(text), std::move(subject)});
}

} // namespace platform
