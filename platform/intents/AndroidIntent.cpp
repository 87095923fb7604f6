/*
 * Passes the intent's action to the activity, and throws instead once the intent has been
 * released.
 */
#include "platform/intents/AndroidIntent.h"

#include "platform/android/AndroidWindow.h"

#include <stdexcept>

namespace platform {

void AndroidIntent::StartFrom(AndroidWindow& activity) const
{
    if (_released)
        throw std::logic_error("The intent was released before it was started.");
    activity.StartActivity(_action);
}

} // namespace platform
