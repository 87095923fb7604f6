/*
 * Keeps texts in a two-level map, language code then key, filled by merging JSON or by replacing
 * one language whole. Lookups read the current language alone, with no fallback to another, so
 * switching the code changes what the same key returns.
 */
#include "platform/localization/LocalizationTable.h"

#include <nlohmann/json.hpp>

namespace platform {

Status LocalizationTable::LoadJson(std::string_view text)
{
    auto tree = nlohmann::json::parse(text, nullptr, false);
    // Parsing runs with exceptions off, so malformed input arrives as a discarded value and is
    // caught here.
    if (tree.is_discarded() || !tree.is_object())
        return Status::Fail("localisation texts are not a JSON object");
    for (auto& [code, entries] : tree.items()) {
        if (!entries.is_object())
            return Status::Fail("texts of '" + code + "' are not an object");
        auto& table = _texts[code];
        for (auto& [key, value] : entries.items())
            if (value.is_string())
                table[key] = value.get<std::string>();
    }
    return Status::Ok();
}

void LocalizationTable::SetTexts(const std::string& languageCode,
                                 std::map<std::string, std::string, std::less<>> texts)
{
    _texts[languageCode] = std::move(texts);
}

void LocalizationTable::SetCurrentLanguageCode(std::string code)
{
    _current = std::move(code);
    // The new code is stored first, so a listener that calls GetText already reads the new
    // language.
    _languageChanged.Emit(*this);
}

std::vector<std::string> LocalizationTable::LanguageCodes() const
{
    std::vector<std::string> out;
    for (auto& [code, texts] : _texts)
        out.push_back(code);
    return out;
}

std::optional<std::string> LocalizationTable::GetText(std::string_view key) const
{
    auto language = _texts.find(_current);
    if (language == _texts.end())
        return std::nullopt;
    auto it = language->second.find(key);
    if (it == language->second.end())
        return std::nullopt;
    return it->second;
}

} // namespace platform
