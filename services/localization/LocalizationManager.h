#pragma once

#include "foundation/SceneSingleton.h"
#include "services/localization/SystemLanguageKey.h"

#include <string>
#include <string_view>
#include <vector>

// Chooses the application's language: keeps the code in the preferences (falling back to
// "en-US"), switches the localisation table, and brings in the chosen language's font sets.
class LocalizationManager : public SceneSingleton<LocalizationManager> {
public:
    std::vector<SystemLanguageKey> Languages;

    // The code chosen in this run; empty before the first choice or without an engine.
    static const std::string& CurrentLanguageCode();
    // The language of the entry for the current code; Unknown when no entry has it.
    SystemLanguage CurrentLanguage() const;

    // The last entry with exactly that code, or none.
    const SystemLanguageKey* FindLanguageData(std::string_view languageKey) const;
    // The last entry with that language, or none.
    const SystemLanguageKey* FindLanguageData(SystemLanguage language) const;

    void ChangeLanguage(SystemLanguage language);
    // Instantiates both font-set templates of the entry; each new switcher takes over.
    void GenerateFontResource(const SystemLanguageKey* languageData);

    const std::string _fallbackLanguageCode{"en-US"};
    const std::string playerPrefKey{"languageCode"};

protected:
    void Start() override;

private:
    // Kept by the current engine: the language stays chosen across scene loads of one run, and a
    // run never starts with the previous one's.
    static void SetCurrentLanguageCode(std::string code);
};
