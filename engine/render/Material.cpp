/*
 * Reads a named float without adding an entry for a missing name.
 */
#include "engine/render/Material.h"

#include "engine/GameObject.h"

namespace engine {

float Material::GetFloat(const std::string& property) const
{
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

} // namespace engine
