#pragma once

#include "engine/Component.h"

#include <memory>

namespace engine {

class Material;

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class ReflectionProbeUsage { Off, BlendProbes, BlendProbesAndSkybox, Simple };

// Draws the object's mesh filter with a material; headless it only keeps its settings.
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
    std::shared_ptr<Material> _material;
    ShadowCastingMode _shadowCasting{ShadowCastingMode::On};
    bool _receiveShadows{true};
    ReflectionProbeUsage _reflectionProbes{ReflectionProbeUsage::BlendProbes};
};

} // namespace engine
