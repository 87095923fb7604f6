/*
 * Holds the values that renderers and painters read, stored by the setters as given. Shader and
 * texture are shared pointers, so several materials may use the same one.
 */
#pragma once

#include "engine/Color.h"
#include "engine/render/Texture2D.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// A declaration is enough for holding a shared pointer; code that reads the shader needs its full
// type.
class Shader;

// Data only: a shader name, a main texture and colour, and named float properties.
class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr) : _shader(std::move(shader)) {}

    const std::shared_ptr<Shader>& shader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> s) { _shader = std::move(s); }
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    Color color() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    const std::shared_ptr<Texture2D>& mainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { _mainTexture = std::move(t); }

    void SetFloat(const std::string& property, float v) { _floats[property] = v; }
    // 0 when never set.
    float GetFloat(const std::string& property) const;
    // True even for a stored 0, which GetFloat alone can't tell from a name that was never set.
    bool HasProperty(const std::string& property) const { return _floats.contains(property); }

private:
    std::shared_ptr<Shader> _shader;
    std::string _name;
    Color _color{Color::white()};
    std::shared_ptr<Texture2D> _mainTexture;
    std::map<std::string, float> _floats;
};

} // namespace engine
