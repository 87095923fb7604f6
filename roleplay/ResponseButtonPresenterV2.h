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
    static constexpr float kIconFadeSeconds = 0.25f;
    static constexpr float kPulseHalfSeconds = 0.15f;
    static constexpr float kPulseScale = 1.5f;

    ResponseColorsV2 _answerAColor;
    ResponseColorsV2 _answerBColor;
    ResponseColorsV2 _answerCColor;
    engine::Ref<engine::Image> _reponseIconImage;
    std::shared_ptr<AudioObject> _answerAAudio;
    std::shared_ptr<AudioObject> _answerBAudio;
    std::shared_ptr<AudioObject> _answerCAudio;

    void OnResponseSelected() override;
    void OnConfirmedResponse(const ResponseColorsV2& responseColors);
    void OnChangeResponseColor(const ResponseColorsV2& responseColors);
    void OnUpdateIconScaling(float value);
    void OnCompleteIconScaling();

private:
    int _pingpongCount{0};
};
