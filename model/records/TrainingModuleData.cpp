/*
 * Keeps two tool-tip states per module in the device's preferences. The record itself holds
 * neither, so the setters can be const and two records with the same DatabaseId share their
 * states.
 */
#include "model/records/TrainingModuleData.h"

#include "platform/prefs/PlayerPrefs.h"

namespace {

// Id 12 puts "12" directly after the prefix; another key format would lose the states already
// stored.
std::string Key(std::string_view prefix, int32_t databaseId)
{
    return std::string{prefix} + std::to_string(databaseId);
}

} // namespace

int32_t TrainingModuleData::IsShowAlertTheGuidelinesToolTip() const
{
    return platform::PlayerPrefs::GetInt(Key("IsShowAlertTheGuidelinesToolTip", DatabaseId), -1);
}

void TrainingModuleData::SetIsShowAlertTheGuidelinesToolTip(int32_t value) const
{
    platform::PlayerPrefs::SetInt(Key("IsShowAlertTheGuidelinesToolTip", DatabaseId), value);
}

int32_t TrainingModuleData::IsShowHintTheGuidelinesToolTip() const
{
    return platform::PlayerPrefs::GetInt(Key("IsShowHintTheGuidelinesToolTip", DatabaseId), -1);
}

void TrainingModuleData::SetIsShowHintTheGuidelinesToolTip(int32_t value) const
{
    platform::PlayerPrefs::SetInt(Key("IsShowHintTheGuidelinesToolTip", DatabaseId), value);
}
