#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <memory>

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// An orthographic camera's settings; nothing is drawn. Projection maps world to screen pixels with
// the camera's position at the screen's centre and orthographicSize half the screen's height.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera tagged "MainCamera".
    static Camera* main();

    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool v) { _orthographic = v; }
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float v) { _orthographicSize = v; }
    // Width over height of the target (the screen when none); settable as on devices.
    float aspect() const;
    void SetAspect(float a) { _aspect = a; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float v) { _near = v; }
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float v) { _far = v; }
    float depth() const { return _depth; }
    void SetDepth(float v) { _depth = v; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { _target = std::move(t); }

    int pixelWidth() const;
    int pixelHeight() const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

private:
    bool _orthographic{true};
    float _orthographicSize{5};
    float _aspect{0}; // 0: from the target
    CameraClearFlags _clearFlags{CameraClearFlags::Skybox};
    int _cullingMask{-1};
    float _near{0.3f};
    float _far{1000};
    float _depth{0};
    std::shared_ptr<RenderTexture> _target;
};

// An off-screen target: a size and a multisampling count.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depth = 24) : _width(width), _height(height), _depth(depth) {}
    int width() const { return _width; }
    int height() const { return _height; }
    int depth() const { return _depth; }
    int antiAliasing() const { return _antiAliasing; }
    void SetAntiAliasing(int samples) { _antiAliasing = samples < 1 ? 1 : samples; }
    void Release() { ++_releaseCount; }
    int releaseCount() const { return _releaseCount; }

private:
    int _width;
    int _height;
    int _depth;
    int _antiAliasing{1};
    int _releaseCount{0};
};

} // namespace engine
