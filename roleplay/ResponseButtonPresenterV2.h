#pragma once

#include "engine/ui/Image.h"
#include "roleplay/AnswerButtonBase.h"
#include "roleplay/ResponseColorsV2.h"

#include <memory>

struct AudioObject;

// An answer button that, when tapped, colours its radio mark, shows the grade's icon with one short
// pulse of the ring and plays the grade's sound, then passes the pick on.
class ResponseButtonPresenterV2 : public AnswerButtonBase {
public:
    ResponseColorsV2 _answerAColor;
    ResponseColorsV2 _answerBColor;
    ResponseColorsV2 _answerCColor;
    std::shared_ptr<AudioObject> _answerAAudio;
    std::shared_ptr<AudioObject> _answerBAudio;
    std::shared_ptr<AudioObject> _answerCAudio;

    void OnResponseSelected() override;
    void OnConfirmedResponse(const ResponseColorsV2& responseColors);
};
