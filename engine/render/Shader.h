#pragma once

#include <memory>
#include <string>

namespace engine {

// A named shader. Find looks names up in the list the application registers (the shaders that
// ship with the build); an unknown name gives none.
class Shader {
public:
    explicit Shader(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }

    static void Register(const std::string& name);
    static std::shared_ptr<Shader> Find(const std::string& name);

private:
    std::string _name;
};

} // namespace engine
