#include "model/records/TrainingModuleData.h"

namespace {

std::string Key(std::string_view prefix, int32_t databaseId)
{
    return std::string{prefix} + std::to_string(databaseId);
}

} // namespace

int32_t TrainingModuleData::IsShowAlertTheGuidelinesToolTip(const platform::PreferenceStore& prefs) const
{
    return prefs.GetInt(Key("IsShowAlertTheGuidelinesToolTip", DatabaseId), -1);
}

void TrainingModuleData::SetIsShowAlertTheGuidelinesToolTip(platform::PreferenceStore& prefs,
                                                            int32_t value) const
{
    prefs.SetInt(Key("IsShowAlertTheGuidelinesToolTip", DatabaseId), value);
}

int32_t TrainingModuleData::IsShowHintTheGuidelinesToolTip(const platform::PreferenceStore& prefs) const
{
    return prefs.GetInt(Key("IsShowHintTheGuidelinesToolTip", DatabaseId), -1);
}

void TrainingModuleData::SetIsShowHintTheGuidelinesToolTip(platform::PreferenceStore& prefs,
                                                           int32_t value) const
{
    prefs.SetInt(Key("IsShowHintTheGuidelinesToolTip", DatabaseId), value);
}
