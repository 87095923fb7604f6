#pragma once

#include <memory>

// One lazily created instance of a plain class, kept for the whole run.
template <class T> class Singleton {
public:
    static T& Instance()
    {
        if (!instance)
            instance = std::make_unique<T>();
        return *instance;
    }

protected:
    inline static std::unique_ptr<T> instance;
};
