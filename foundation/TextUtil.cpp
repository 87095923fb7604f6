/*
 * Formats currency and dates in the culture of the current language. Both formatters call
 * UpdateCultureInfo first, which fills the shared cache they then read, so the culture pointer is
 * set before it is used. The cache has no lock, so calls must not overlap across threads.
 */
#include "foundation/TextUtil.h"

#include "engine/ui/MeshTextLabel.h"
#include "platform/Device.h"

namespace {
std::string CurrentLanguageCode()
{
    platform::Device* device = platform::Device::Current();
    return device ? device->localization().CurrentLanguageCode() : std::string{};
}
} // namespace

TextUtil::Cache& TextUtil::cache()
{
    // A cache of the culture for one language code; it only saves rebuilding the ICU rules.
    static Cache c;
    return c;
}

void TextUtil::UpdateCultureInfo()
{
    Cache& c = cache();
    std::string code = CurrentLanguageCode();
    // The pointer test matters on the first call: without a device the code is empty and equals
    // the cache's initial code, so comparing codes alone would leave the culture null.
    if (c.currentCultureInfo && code == c.currentLanguageCode)
        return;
    c.currentLanguageCode = code;
    c.currentCultureInfo = std::make_unique<platform::Culture>(code);
}

std::string TextUtil::GetCurrencyString(int32_t amount, bool useSymbol)
{
    UpdateCultureInfo();
    return cache().currentCultureInfo->FormatCurrency(amount, useSymbol);
}

void TextUtil::SetCurrency(engine::MeshTextLabel& textField, int32_t amount, bool useSymbol)
{
    textField.SetText(GetCurrencyString(amount, useSymbol));
}

std::string TextUtil::GetDateString(const platform::DateTime& dateTime)
{
    UpdateCultureInfo();
    return cache().currentCultureInfo->FormatShortDate(dateTime.Year(), dateTime.Month(), dateTime.Day());
}
