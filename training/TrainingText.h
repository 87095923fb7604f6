#pragma once

#include <string>

namespace engine {
class Text;
}

// The localised texts the training screens compose themselves.
class TrainingText {
public:
    // The episode word when the language table has none.
    static constexpr const char* kEpisodeFallback = "Episode";

    // The key's text in the current language, or the fallback when the table has none.
    static std::string Localized(const std::string& key, const std::string& fallback);
    // The key of the localised label on the text's object; empty without one.
    static std::string LabelKey(const engine::Text* text);
    // "{0} {1}": the localised text of the label's key (or the fallback) and a number.
    static std::string Numbered(const engine::Text* text, int number, const std::string& fallback);
};
