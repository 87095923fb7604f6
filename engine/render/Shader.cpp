/*
 * Keeps shaders by name in the current engine's ShaderList; without an engine, Register does
 * nothing and Find gives null.
 */
#include "engine/render/Shader.h"

#include "engine/GameObject.h"
#include "engine/Engine.h"

#include <map>

namespace engine {

namespace {
struct ShaderList {
    std::map<std::string, std::shared_ptr<Shader>> shaders;
};
} // namespace

void Shader::Register(const std::string& name)
{
    if (Engine* e = Engine::Current()) {
        auto& list = e->Extension<ShaderList>().shaders;
        // A repeated name keeps its first Shader, so pointers Find gave out earlier still match
        // the list.
        if (!list.contains(name))
            list[name] = std::make_shared<Shader>(name);
    }
}

std::shared_ptr<Shader> Shader::Find(const std::string& name)
{
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    auto& list = e->Extension<ShaderList>().shaders;
    auto it = list.find(name);
    return it == list.end() ? nullptr : it->second;
}

} // namespace engine
