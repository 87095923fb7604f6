#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ZarvoHelper {

// One handler that ReflectionHelper attached to an event. It stays attached while this object (or
// a copy) lives, or until Detach.
class EventHandler {
public:
    EventHandler(const void* owner, std::string eventName, std::shared_ptr<void> attachment)
        : _owner(owner), _eventName(std::move(eventName)), _attachment(std::move(attachment))
    {}

    const std::string& EventName() const { return _eventName; }
    bool IsAttached() const { return static_cast<bool>(_attachment); }
    bool IsAttachedTo(const void* owner, std::string_view eventName) const
    {
        return IsAttached() && _owner == owner && _eventName == eventName;
    }
    void Detach() { _attachment.reset(); }

private:
    const void* _owner{nullptr};
    std::string _eventName;
    std::shared_ptr<void> _attachment;
};

} // namespace ZarvoHelper
