#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class ReflectionProbeUsage { Off, BlendProbes, BlendProbesAndSkybox, Simple };

// Draws the mesh filter's geometry with a material; nothing is drawn headless, the settings are
// kept for whoever asks. Its own switch (enabled) says whether it would draw.
class MeshRenderer : public Component {
public:
    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
    ShadowCastingMode shadowCastingMode() const { return _shadowCasting; }
    void SetShadowCastingMode(ShadowCastingMode m) { _shadowCasting = m; }
    bool receiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool v) { _receiveShadows = v; }
    ReflectionProbeUsage reflectionProbeUsage() const { return _reflectionProbes; }
    void SetReflectionProbeUsage(ReflectionProbeUsage u) { _reflectionProbes = u; }

private:
    std::shared_ptr<Material> _material{std::make_shared<Material>()};
    ShadowCastingMode _shadowCasting{ShadowCastingMode::On};
    bool _receiveShadows{true};
    ReflectionProbeUsage _reflectionProbes{ReflectionProbeUsage::BlendProbes};
};

} // namespace engine
