#pragma once

#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class MeshTextLabel;
}

// Currency and date texts in the culture of the current localisation language.
class TextUtil {
public:
    // The amount in the culture's currency format without decimals; without the symbol when asked.
    static std::string GetCurrencyString(int32_t amount, bool useSymbol);
    // Puts GetCurrencyString into the rich-text label.
    static void SetCurrency(engine::MeshTextLabel& textField, int32_t amount, bool useSymbol);
    static std::string GetDateString(const platform::DateTime& dateTime);
    // Takes the culture of the localisation's current language when it changed since last time.
    static void UpdateCultureInfo();

private:
    struct Cache {
        std::string currentLanguageCode;
        std::unique_ptr<platform::Culture> currentCultureInfo;
    };
    static Cache& cache();
};
