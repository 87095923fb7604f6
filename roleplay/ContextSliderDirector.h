#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

struct ContextScreenData;
class ContextInfoElement;
class ContextInfoModel;

// Alternates the briefing's two cards: the free one slides in with the next screen while the other
// slides out; a continue click goes on only while a card is free.
class ContextSliderDirector : public engine::Component {
public:
    static constexpr const char* kTAG = "ContextSliderDirector";

    engine::Ref<ContextInfoElement> _contextSliderOne;
    engine::Ref<ContextInfoElement> _contextSliderTwo;
    engine::Ref<ContextInfoModel> _contextModel;

    void ItemSelected(const ContextScreenData* contextData);
    void HandleNextItem();

protected:
    void Start() override;
};
