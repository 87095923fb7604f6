#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

// The coach's hint popup of the single-customer role-play. Shown, it is drawn over its siblings;
// its got-it button hides it again.
class RoleplayHintChoicePresenter : public engine::Component {
public:
    static constexpr const char* kContentTextPath = "HintPopup/Contents/NPCSubtitleLine";
    static constexpr const char* kGotItButtonPath = "HintPopup/Contents/NPCGotItButton";
    static constexpr const char* kTrainerNamePath = "HintPopup/Contents/NPCPortraitName";

    engine::Ref<engine::Text> _contentText;
    engine::Ref<engine::Text> _trainerNameText;
    engine::Ref<engine::Button> _gotItButton;
    engine::Ref<engine::RectTransform> _thisRectTransform;

    void FillContent(const std::string& content);
    // True shows it on top of its siblings; false hides it and moves it below them.
    void Show(bool bShow);
    void OnValidate();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Connection _gotIt;
};
