/*
 * Forwards each call to the preference store of whichever device is current at that moment;
 * nothing is cached, so a change of device counts from the next call. Setting or deleting goes no
 * further than the store's own values, and Save is what passes them on to be written.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "engine/Debug.h"
#include "platform/Device.h"

namespace platform {

namespace {
PreferenceStore* Store()
{
    Device* d = Device::Current();
    return d ? &d->preferences() : nullptr;
}

// Names the key in the log so that a lost write can be traced. The result may still be null, so
// callers test it before use.
PreferenceStore* StoreForWrite(std::string_view key)
{
    PreferenceStore* s = Store();
    if (!s)
        engine::Debug::LogError("No preference store: '" + std::string{key} + "' was not written.");
    return s;
}
} // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    PreferenceStore* s = Store();
    return s ? s->GetString(key, defaultValue) : std::string{defaultValue};
}

void PlayerPrefs::SetString(std::string_view key, std::string value)
{
    if (PreferenceStore* s = StoreForWrite(key))
        s->SetString(key, std::move(value));
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue)
{
    PreferenceStore* s = Store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value)
{
    if (PreferenceStore* s = StoreForWrite(key))
        s->SetInt(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue)
{
    PreferenceStore* s = Store();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    if (PreferenceStore* s = StoreForWrite(key))
        s->SetFloat(key, value);
}

// False means either that the key is absent or that there is no device.
bool PlayerPrefs::HasKey(std::string_view key)
{
    PreferenceStore* s = Store();
    return s && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key)
{
    // Looks the store up through Store, so without a device this does nothing and logs nothing,
    // unlike the setters.
    if (PreferenceStore* s = Store())
        s->DeleteKey(key);
}

void PlayerPrefs::DeleteAll()
{
    if (PreferenceStore* s = Store())
        s->DeleteAll();
}

void PlayerPrefs::Save()
{
    // The frame goes on; the writer logs a failure.
    if (PreferenceStore* s = Store())
        s->SaveInBackground();
}

} // namespace platform
