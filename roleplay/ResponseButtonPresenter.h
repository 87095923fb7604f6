#pragma once

#include "roleplay/AnswerButtonBase.h"
#include "roleplay/ResponseColors.h"

// An answer button that takes its grade's colours the moment it is tapped, then passes the pick on.
class ResponseButtonPresenter : public AnswerButtonBase {
public:
    ResponseColors _answerAColors;
    ResponseColors _answerBColors;
    ResponseColors _answerCColors;

    void OnResponseSelected() override;
    void OnConfirmedResponse(const ResponseColors& responseColors);
    void OnChangeResponseColor(const ResponseColors& responseColors);
};
