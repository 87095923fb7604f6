#pragma once

#include "roleplay/AnswerButtonBase.h"
#include "roleplay/ResponseColorsV2.h"

// One option of a multi-choice menu: a tap switches it on or off and recolours it with a pulse;
// it never chooses the answer itself (the menu's accept button does).
class ResponseButtonPresenterV4 : public AnswerButtonBase {
public:
    static constexpr const char* kTAG = "ResponseButtonPresenterV4";

    ResponseColorsV2 _selectedColor;
    ResponseColorsV2 _unselectedColor;
    bool IsOn{false};

    void OnResponseSelected() override;
    void OnChangeResponseColor();

protected:
    void Start() override;
};
