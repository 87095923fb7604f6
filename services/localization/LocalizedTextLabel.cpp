/*
 * Awake finds the text component, Start connects to the table's language changes, and OnDestroy
 * disconnects. The same handler serves the first display and later changes, setting the text first
 * and then the font.
 */
#include "services/localization/LocalizedTextLabel.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tween/BindMethod.h"
#include "platform/Device.h"
#include "services/localization/MeshTextLocalizationFont.h"

void LocalizedTextLabel::Awake()
{
    _textField = GetComponent<engine::Text>();
}

void LocalizedTextLabel::Start()
{
    auto* device = platform::Device::Current();
    if (!device)
        return;
    auto& table = device->localization();
    _languageChanged = table.languageChanged().Connect(
        engine::tween::BindMethod(this, &LocalizedTextLabel::OnChangeLanguage));
    // Called once by hand, so the label shows the present language without waiting for a change.
    OnChangeLanguage(table);
}

void LocalizedTextLabel::OnDestroy()
{
    _languageChanged.Disconnect();
}

void LocalizedTextLabel::OnChangeLanguage(const platform::LocalizationTable& languageManager)
{
    if (!AutoUpdateTextComponent)
        return;
    auto text = languageManager.GetText(localizedKey);
    // An unknown key leaves the label's earlier text and font in place.
    if (!text) {
        engine::Debug::LogWarning("Key [" + localizedKey + "] is invalid !", gameObject());
        return;
    }
    auto* field = _textField.Get();
    if (!field)
        return;
    field->SetText(*text);
    if (!AutoSetFont)
        return;
    auto* fonts = MeshTextLocalizationFont::instance();
    // Without a switcher or a record the new text stays, in the font the label already has.
    const auto* record = fonts ? fonts->GetFont(fontType) : nullptr;
    if (!record)
        return;
    field->SetFont(record->Font);
    if (record->FontMaterial)
        field->SetMaterial(record->FontMaterial);
}
