/*
 * Chooses the language at Start from the stored code, and later through ChangeLanguage by system
 * value. Both paths bring in the fonts, record the code with the engine and in the preferences,
 * and switch the localisation table last. That order matters, because labels that follow the table
 * take their font from the current switcher.
 */
#include "services/localization/LocalizationManager.h"

#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "platform/Device.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// Null without a current device; callers then skip the table and still do the rest.
platform::LocalizationTable* Table()
{
    auto* device = platform::Device::Current();
    return device ? &device->localization() : nullptr;
}

struct ChosenLanguage {
    std::string code;
};

} // namespace

const std::string& LocalizationManager::CurrentLanguageCode()
{
    // Static, so that the returned reference stays valid when there is no engine to hold the code.
    static const std::string none;
    auto* engine = engine::Engine::Current();
    return engine ? engine->Extension<ChosenLanguage>().code : none;
}

void LocalizationManager::SetCurrentLanguageCode(std::string code)
{
    if (auto* engine = engine::Engine::Current())
        engine->Extension<ChosenLanguage>().code = std::move(code);
}

SystemLanguage LocalizationManager::CurrentLanguage() const
{
    const auto* entry = FindLanguageData(std::string_view{CurrentLanguageCode()});
    return entry ? entry->Language : SystemLanguage::Unknown;
}

const SystemLanguageKey* LocalizationManager::FindLanguageData(std::string_view languageKey) const
{
    const SystemLanguageKey* found = nullptr;
    // The loop runs to the end, so of two entries with code "en-US" the second wins. The result
    // points into Languages and must not be used after that list changes.
    for (const auto& entry : Languages)
        if (entry.Code == languageKey)
            found = &entry;
    return found;
}

const SystemLanguageKey* LocalizationManager::FindLanguageData(SystemLanguage language) const
{
    const SystemLanguageKey* found = nullptr;
    for (const auto& entry : Languages)
        if (entry.Language == language)
            found = &entry;
    return found;
}

void LocalizationManager::Start()
{
    std::string code = platform::PlayerPrefs::GetString(playerPrefKey);
    if (code.empty())
        code = _fallbackLanguageCode;
    const auto* entry = FindLanguageData(std::string_view{code});
    // A code without an entry is still kept, saved and passed to the table; CurrentLanguage() then
    // gives Unknown and the fonts stay as they were.
    SetCurrentLanguageCode(code);
    platform::PlayerPrefs::SetString(playerPrefKey, code);
    GenerateFontResource(entry);
    if (auto* table = Table())
        table->SetCurrentLanguageCode(code);
}

void LocalizationManager::ChangeLanguage(SystemLanguage language)
{
    const auto* entry = FindLanguageData(language);
    // A language that is not configured changes nothing: code, preferences, fonts and table keep
    // their values.
    if (!entry) {
        engine::Debug::LogError("Not found language data of: " + std::string{SystemLanguageName(language)});
        return;
    }
    // Copied first: the font templates may touch the list while they are built.
    const std::string code = entry->Code;
    GenerateFontResource(entry);
    SetCurrentLanguageCode(code);
    platform::PlayerPrefs::SetString(playerPrefKey, code);
    if (auto* table = Table())
        table->SetCurrentLanguageCode(code);
}

void LocalizationManager::GenerateFontResource(const SystemLanguageKey* languageData)
{
    // A stored code without an entry keeps whatever fonts are loaded.
    if (!languageData)
        return;
    // Each template is optional by itself, so an entry may replace one font set and leave the
    // other.
    if (languageData->MeshTextFontTemplate)
        engine::Instantiate(languageData->MeshTextFontTemplate);
    if (languageData->UiTextFontTemplate)
        engine::Instantiate(languageData->UiTextFontTemplate);
}
