#pragma once

#include "engine/rx/Observable.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine::rx {

// Waits for every stream: the last value of each, in the order of the list, once all have
// completed. The first error fails the whole and disposes the rest; a stream that completes
// without a value is an error too. An empty list delivers an empty list at once.
template <class T> Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources)
{
    return Observable<std::vector<T>>::Create([sources](const Observer<std::vector<T>>& o) {
        if (sources.empty()) {
            o.OnNext({});
            o.OnCompleted();
            return Subscription{};
        }
        struct State {
            std::vector<std::optional<T>> values;
            std::vector<Subscription> subscriptions;
            size_t remaining{0};
        };
        auto state = std::make_shared<State>();
        state->values.resize(sources.size());
        state->remaining = sources.size();
        Subscription all([state] {
            for (auto& s : std::exchange(state->subscriptions, {}))
                s.Dispose();
        });
        for (size_t i = 0; i < sources.size() && !o.IsStopped(); ++i) {
            state->subscriptions.push_back(sources[i].Subscribe(Observer<T>(
                [state, i](const T& v) { state->values[i] = v; }, [o](std::exception_ptr e) { o.OnError(e); },
                [o, state, i] {
                    if (!state->values[i]) {
                        o.OnError(std::make_exception_ptr(SequenceEmptyError{}));
                        return;
                    }
                    if (--state->remaining > 0)
                        return;
                    std::vector<T> out;
                    out.reserve(state->values.size());
                    for (auto& v : state->values)
                        out.push_back(std::move(*v));
                    o.OnNext(out);
                    o.OnCompleted();
                })));
        }
        return all;
    });
}

} // namespace engine::rx
