#pragma once

#include <functional>

namespace ZarvoHelper {

// A deferred piece of work.
class IEventItem {
public:
    virtual ~IEventItem() = default;
    virtual void Execute() = 0;
};

// Work that keeps what its call needs in its closure.
class DoneItem final : public IEventItem {
public:
    explicit DoneItem(std::function<void()> done) : _doneHandler(std::move(done)) {}
    void Execute() override { _doneHandler(); }

private:
    std::function<void()> _doneHandler;
};

} // namespace ZarvoHelper
