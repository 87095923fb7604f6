#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/Text.h"

#include <vector>

// A numbered answer box of ranking game B: its number and box take the focus colour while an item
// is dragged over it, and the normal colour when it leaves or is dropped.
class RankingBItemAnswerBoxPresenter : public engine::Component {
public:
    engine::Ref<engine::Text> _numberId;
    engine::Ref<engine::Image> _boxSprite;
    engine::Color _normalColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color _focusColor{0, 0, 0, 1};
    engine::Ref<engine::ReorderableList> _reoderableList;

    void PlayFocusEffect(const engine::ReorderableListEventStruct&);
    void PlayNormalEffect(const engine::ReorderableListEventStruct&);

protected:
    void Start() override;

private:
    void Paint(const engine::Color& color);

    std::vector<engine::Connection> _bindings;
};
