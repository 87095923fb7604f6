#pragma once

#include <functional>

// What an answer button offers its click-sound component: a listener list called once per
// accepted click. The games' answer button implements it.
class ClickListenerButton {
public:
    using Listener = std::function<void()>;
    virtual ~ClickListenerButton() = default;
    // A handle for RemoveClickListener.
    virtual int AddClickListener(Listener listener) = 0;
    virtual void RemoveClickListener(int handle) = 0;
};
