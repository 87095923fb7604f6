#pragma once

#include "engine/Signal.h"
#include "platform/Status.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The application's texts by key, per language code ("en-US", "zh-CN", ...), with the current
// language and an event raised when it changes.
class LocalizationTable {
public:
    // Adds the texts of {"code": {"key": "text", ...}, ...}; later texts replace earlier ones.
    Status LoadJson(std::string_view text);
    void SetTexts(const std::string& languageCode, std::map<std::string, std::string, std::less<>> texts);

    const std::string& CurrentLanguageCode() const { return _current; }
    // Switches the language and raises languageChanged, even for a code without texts (every
    // key then reads as missing).
    void SetCurrentLanguageCode(std::string code);
    std::vector<std::string> LanguageCodes() const;

    // The text of the key in the current language; none when the table has no such text.
    std::optional<std::string> GetText(std::string_view key) const;

    engine::Signal<const LocalizationTable&>& languageChanged() { return _languageChanged; }

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> _texts;
    std::string _current;
    engine::Signal<const LocalizationTable&> _languageChanged;
};

} // namespace platform
