#pragma once

namespace ZarvoHelper {

// The empty event argument record of events without data.
struct EventArgs {
    bool operator==(const EventArgs&) const = default;
};

} // namespace ZarvoHelper
