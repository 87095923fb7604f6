#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>

namespace engine {

// A least-recently-used map within a budget: each entry costs what its inserter says, and
// inserting drops the least recently used entries until the total fits. Values are handed out by
// copy (shared pointers), so an entry dropped later stays valid for whoever holds it. Not
// thread-safe: owners lock.
template <typename Key, typename Value, typename Hash = std::hash<Key>> class BoundedCache {
public:
    explicit BoundedCache(size_t budget) : _budget(budget) {}

    // The value, now the most recently used; a default value when absent.
    Value Find(const Key& key)
    {
        auto it = _entries.find(key);
        if (it == _entries.end())
            return {};
        _order.splice(_order.begin(), _order, it->second.place);
        return it->second.value;
    }

    // An entry that costs more than the whole budget is not kept.
    void Insert(const Key& key, Value value, size_t cost)
    {
        if (auto it = _entries.find(key); it != _entries.end())
            Erase(it);
        if (cost > _budget)
            return;
        while (!_order.empty() && _cost + cost > _budget)
            Erase(_entries.find(*_order.back()));
        auto [it, inserted] = _entries.emplace(key, Entry{std::move(value), cost, {}});
        _order.push_front(&it->first);
        it->second.place = _order.begin();
        _cost += cost;
    }

    size_t cost() const { return _cost; }
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        Value value;
        size_t cost{0};
        typename std::list<const Key*>::iterator place;
    };
    using Map = std::unordered_map<Key, Entry, Hash>;

    void Erase(typename Map::iterator it)
    {
        _cost -= it->second.cost;
        _order.erase(it->second.place);
        _entries.erase(it);
    }

    size_t _budget;
    size_t _cost{0};
    Map _entries;
    std::list<const Key*> _order;
};

} // namespace engine
