#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class MeshTextLabel;
} // namespace engine

// Links in a rich-text label: while the pointer is over a link its characters take the hover
// colour, and a tap on a link opens its target with the device's handler for web links. Only
// http, https and mailto targets are opened; any other is logged by its scheme and ignored, since
// the label's text comes from content.
class MeshTextOpenHyperlinks : public engine::Component, public engine::IPointerClickHandler {
public:
    using VertexColors = std::vector<engine::Color32>;

    bool doesColorChangeOnHover{true};
    engine::Color hoverColor{0.23529412f, 0.47058824f, 1.0f, 1.0f};

    bool isLinkHighlighted() const { return pCurrentLink != -1; }
    int currentLink() const { return pCurrentLink; }
    engine::MeshTextLabel* label() const { return pMeshText.Get(); }
    const engine::Camera* camera() const { return pCamera.Get(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Recolours the characters of the link; returns, for each of them in order, a copy of the
    // colours of the mesh that holds it as they were before.
    std::vector<VertexColors>
    SetLinkToColor(int linkIndex, const std::function<engine::Color32(int, int)>& colorForLinkAndVert);
    // Opens a link target when its scheme is one the device hands to a browser or mail app.
    static bool OpenLink(const std::string& target);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::MeshTextLabel> pMeshText;
    engine::Ref<engine::Canvas> pCanvas;
    engine::Ref<engine::Camera> pCamera;
    int32_t pCurrentLink{-1};
    std::vector<VertexColors> pOriginalVertexColors;
};
