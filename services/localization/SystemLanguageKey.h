#pragma once

#include "engine/Prefab.h"
#include "services/localization/SystemLanguage.h"

#include <string>

// One configured language: its system value, its table code ("en-US"), and the templates that
// carry its two font sets.
struct SystemLanguageKey {
    SystemLanguage Language{SystemLanguage::Unknown};
    std::string Code;
    engine::Prefab MeshTextFontTemplate;
    engine::Prefab UiTextFontTemplate;
};
