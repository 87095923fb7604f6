#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/ReorderableList.h"

// Makes a one-item list swap: an element dropped onto it sends the element it held to the list the
// dropped one came from. The drop event comes while the dropped element is not yet in the list,
// so the element it held is the first child that is not the drag placeholder.
class SwapReorderListElement : public engine::Component {
public:
    engine::Ref<engine::ReorderableList> _reoderableList;

    void OnElementReplacedHandler(const engine::ReorderableListEventStruct& event);

protected:
    void Start() override;

private:
    engine::Connection _dropped;
};
