#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Text.h"
#include "services/localization/FontType.h"

#include <string>

namespace platform {
class LocalizationTable;
}

// A label that shows the text of one key in the font of one role, and follows language changes.
class LocalizedTextLabel : public engine::Component {
public:
    std::string localizedKey;
    FontType fontType{FontType::Regular};
    bool AutoUpdateTextComponent{true};
    bool AutoSetFont{true};

    engine::Text* textField() const { return _textField.Get(); }

    void OnChangeLanguage(const platform::LocalizationTable& languageManager);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _textField;
    engine::Connection _languageChanged;
};
