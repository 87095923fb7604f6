#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

// The green-zone question panel of the single-customer role-play: the dialogue screen fills its
// question and shows or hides it.
class RoleplayGreenZonePresenter : public engine::Component {
public:
    static constexpr const char* kContentTextPath = "NPCGreenZoneLine";

    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::RectTransform> _thisRectTransform;

    void FillContent(const std::string& content);
    void Show(bool bShow);
    // The editor's validation step: empty references are taken from the panel's fixed children.
    void OnValidate();
};
