#pragma once

#include "engine/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/knowledge/AskVoxlaGroupModel.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "training/missions/MissionPopupPresenter.h"

#include <memory>
#include <string>
#include <vector>

// The hint of one knowledge-base group: its icon, title, text and button, by group type. Its
// canvas group and background fade in and out over a quarter second; the confirm button (the
// base's cancel button) hides it.
class AskVoxlaHintPopupPresenter : public MissionPopupPresenter {
public:
    struct Popup {
        AskVoxlaGroupModel::AskVoxlaGroupType type{AskVoxlaGroupModel::AskVoxlaGroupType::VirtualCoaching};
        std::shared_ptr<engine::Sprite> icon;
        engine::Color backgroundColor{engine::Color::white()};
        std::string titleKey;
        std::string descriptionKey;
        std::string buttonTextKey;
    };

    std::vector<Popup> _popups;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Image> _insideCircle;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Text> _buttonText;
    engine::Ref<MultipliedGraphicFade> _backgroundFade;

    void OnShowAskVoxlaHintPopupHandler(AskVoxlaGroupModel::AskVoxlaGroupType groupType);
    void ShowPopup(bool beShown) override;

protected:
    engine::rx::EventToken Subscribe() override;
    void Unsubscribe(engine::rx::EventToken token) override;
};
