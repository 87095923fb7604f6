/*
 * Keeps a per-engine record of deliberate waits. The static calls find the current engine and work
 * on the record it holds as an extension; Timer and Begin open an entry, Ended stamps it by id,
 * and Take empties the list. Without a current engine nothing is noted, though Timer still
 * subscribes to its timer.
 */
#include "foundation/DesignedWaits.h"

#include "engine/Engine.h"
#include "engine/rx/FrameStreams.h"

#include <algorithm>
#include <utility>

engine::rx::Observable<int64_t> DesignedWaits::Timer(std::string name, double seconds)
{
    // Its own subscription is the timer's, so disposing it drops the timer before it fires.
    return engine::rx::Observable<int64_t>::Create(
        [name = std::move(name), seconds](const engine::rx::Observer<int64_t>& o) {
            // Runs per subscription, so two subscribers get two entries with their own ids.
            const uint64_t id = Begin(name, seconds);
            return engine::rx::Timer(seconds).Subscribe(engine::rx::Observer<int64_t>(
                [o, id](const int64_t& value) {
                    // Stamped before the value goes on, so an observer that calls Take sees this
                    // wait as ended.
                    Ended(id);
                    o.OnNext(value);
                },
                [o](std::exception_ptr error) { o.OnError(error); }, [o] { o.OnCompleted(); }));
        });
}

uint64_t DesignedWaits::Begin(std::string name, double seconds)
{
    engine::Engine* engine = engine::Engine::Current();
    // Ids start at 1, so ending wait 0 matches no entry.
    return engine ? engine->Extension<DesignedWaits>().Start(std::move(name), seconds,
                                                             engine->time().unscaledTime)
                  : 0;
}

void DesignedWaits::Ended(uint64_t wait)
{
    if (engine::Engine* engine = engine::Engine::Current())
        engine->Extension<DesignedWaits>().End(wait, engine->time().unscaledTime);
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
    // A wait still running leaves without an end time, and its later Ended finds nothing. Ids keep
    // counting, so it cannot stamp a newer entry.
    record._waits.clear();
    return waits;
}

uint64_t DesignedWaits::Start(std::string name, double seconds, double at)
{
    // At 64 entries the oldest goes first, even if still running.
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
