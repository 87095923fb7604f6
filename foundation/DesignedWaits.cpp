#include "foundation/DesignedWaits.h"

#include "engine/Engine.h"
#include "engine/rx/FrameStreams.h"

#include <algorithm>
#include <utility>

engine::rx::Observable<int64_t> DesignedWaits::Timer(std::string name, double seconds)
{
    return engine::rx::Observable<int64_t>::Defer([name = std::move(name), seconds] {
        engine::Engine* engine = engine::Engine::Current();
        if (!engine)
            return engine::rx::Timer(seconds);
        const uint64_t id =
            engine->Extension<DesignedWaits>().Start(name, seconds, engine->time().unscaledTime);
        return engine::rx::Timer(seconds).Do([id](int64_t) {
            if (engine::Engine* e = engine::Engine::Current())
                e->Extension<DesignedWaits>().End(id, e->time().unscaledTime);
        });
    });
}

std::vector<DesignedWaits::Wait> DesignedWaits::Take()
{
    engine::Engine* engine = engine::Engine::Current();
    if (!engine)
        return {};
    auto& record = engine->Extension<DesignedWaits>();
    std::vector<Wait> waits;
    waits.reserve(record._waits.size());
    for (Entry& entry : record._waits)
        waits.push_back(std::move(entry.wait));
    record._waits.clear();
    return waits;
}

uint64_t DesignedWaits::Start(std::string name, double seconds, double at)
{
    if (_waits.size() == kMostKept)
        _waits.pop_front();
    const uint64_t id = _nextId++;
    _waits.push_back({id, Wait{std::move(name), seconds, at, std::nullopt}});
    return id;
}

void DesignedWaits::End(uint64_t id, double at)
{
    auto it = std::find_if(_waits.begin(), _waits.end(), [id](const Entry& e) { return e.id == id; });
    if (it != _waits.end())
        it->wait.endedAt = at;
}
