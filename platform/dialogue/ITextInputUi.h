#pragma once

#include <functional>
#include <string>

namespace dialogue {

// A component that asks the trainee for a text on the sequencer's behalf (`TextInput`).
class ITextInputUi {
public:
    virtual ~ITextInputUi() = default;
    // Shows the field; `accepted` is called once with the text the trainee accepts.
    virtual void StartTextInput(const std::string& labelText, const std::string& text, int maxLength,
                                std::function<void(const std::string&)> accepted) = 0;
    virtual void CancelTextInput() = 0;
};

} // namespace dialogue
