#pragma once

#include "helpernet/DeferredEvent.h"
#include "helpernet/EventArgs.h"
#include "helpernet/ListEventArgs.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ZarvoHelper {

// A list that tells its listeners about every change: an element added, an element removed, the
// whole content replaced. Notices are deferred through MainThreadQueue and arrive on the main loop
// at its next drain, describing the list as it was at the change; a change made while an event
// has no listener is never notified. Changes and reads come from one thread at a time.
template <class T> class BaseList {
public:
    using Sender = const BaseList<T>*;
    using value_type = T;
    // The typed collection it is, for the reflection helpers.
    using CollectionElementTypes = std::tuple<T>;

    DeferredEvent<Sender, EventArgs> Reseted;
    DeferredEvent<Sender, ListEventArgs<T>> Added;
    DeferredEvent<Sender, ListEventArgs<T>> Removed;

    // Walks the list; any change to the list after it was made fails its next use.
    class Enumerator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Enumerator() = default;
        const T& operator*() const
        {
            Check();
            return _owner->list[_index];
        }
        const T* operator->() const { return &**this; }
        Enumerator& operator++()
        {
            Check();
            ++_index;
            return *this;
        }
        Enumerator operator++(int)
        {
            Enumerator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Enumerator& other) const
        {
            Check();
            return _index == other._index;
        }

    private:
        friend class BaseList;
        Enumerator(const BaseList* owner, size_t index)
            : _owner(owner), _index(index), _version(owner->_version)
        {}
        void Check() const
        {
            if (_owner && _owner->_version != _version)
                throw std::logic_error("Collection was modified; enumeration operation may not execute.");
        }

        const BaseList* _owner{nullptr};
        size_t _index{0};
        unsigned _version{0};
    };

    BaseList() = default;
    explicit BaseList(int capacity)
    {
        if (capacity < 0)
            throw std::out_of_range("capacity");
        list.reserve(static_cast<size_t>(capacity));
    }
    explicit BaseList(std::vector<T> collection) : list(std::move(collection)) {}
    BaseList(const BaseList&) = delete;
    BaseList& operator=(const BaseList&) = delete;
    virtual ~BaseList() = default;

    // The indexer: reading notifies nothing; writing notifies Removed (old) then Added (new).
    virtual const T& operator[](int index) const { return list[Checked(index)]; }
    virtual void Set(int index, T value)
    {
        size_t at = Checked(index);
        T old = std::exchange(list[at], value);
        Touch();
        Removed.Raise(this, ListEventArgs<T>(index, std::move(old)));
        Added.Raise(this, ListEventArgs<T>(index, std::move(value)));
    }
    virtual int IndexOf(const T& item) const
    {
        auto it = std::find(list.begin(), list.end(), item);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    virtual void Insert(int index, T item)
    {
        if (index < 0 || static_cast<size_t>(index) > list.size())
            throw std::out_of_range("Index must be within the bounds of the List: " + std::to_string(index));
        list.insert(list.begin() + index, item);
        Touch();
        Added.Raise(this, ListEventArgs<T>(index, std::move(item)));
    }
    virtual void RemoveAt(int index)
    {
        size_t at = Checked(index);
        T old = std::move(list[at]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
        Touch();
        Removed.Raise(this, ListEventArgs<T>(index, std::move(old)));
    }
    virtual int Count() const { return static_cast<int>(list.size()); }
    virtual bool IsReadOnly() const { return false; }
    virtual void Add(T item)
    {
        list.push_back(item);
        Touch();
        Added.Raise(this, ListEventArgs<T>(Count() - 1, std::move(item)));
    }
    virtual void Clear()
    {
        if (list.empty())
            return;
        list.clear();
        Touch();
        Reseted.Raise(this, EventArgs{});
    }
    virtual bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    virtual void CopyTo(std::span<T> array, int arrayIndex) const
    {
        if (arrayIndex < 0)
            throw std::out_of_range("arrayIndex");
        if (array.size() < static_cast<size_t>(arrayIndex) ||
            array.size() - static_cast<size_t>(arrayIndex) < list.size())
            throw std::invalid_argument("Destination array was not long enough.");
        std::copy(list.begin(), list.end(), array.begin() + arrayIndex);
    }
    // Removes the first equal element; the notice carries the item given here.
    virtual bool Remove(const T& item)
    {
        int index = IndexOf(item);
        if (index < 0)
            return false;
        list.erase(list.begin() + index);
        Touch();
        Removed.Raise(this, ListEventArgs<T>(index, item));
        return true;
    }
    virtual Enumerator GetEnumerator() const { return begin(); }

    // Replaces the whole content (none: by nothing); silent only when none meets an empty list.
    void Reset(std::optional<std::vector<T>> items)
    {
        if (!items && list.empty())
            return;
        list = items ? std::move(*items) : std::vector<T>{};
        Touch();
        Reseted.Raise(this, EventArgs{});
    }

    Enumerator begin() const { return Enumerator(this, 0); }
    Enumerator end() const { return Enumerator(this, list.size()); }

protected:
    std::vector<T> list;

private:
    size_t Checked(int index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            throw std::out_of_range("Index was out of range: " + std::to_string(index));
        return static_cast<size_t>(index);
    }
    void Touch() { ++_version; }

    unsigned _version{0};
};

} // namespace ZarvoHelper
