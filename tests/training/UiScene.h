#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

// Small builders for UI test scenes: a screen-sized canvas (1080x1920 pixels, scale 1) with an
// event system, and rectangles placed by their lower-left corner in canvas units.
namespace uitest {

inline engine::GameObject* MakeCanvas(const std::string& name = "Canvas")
{
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name);
    go->AddComponent<engine::Canvas>();
    if (!engine::EventSystem::current())
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return go;
}

// A rectangle anchored at the parent's lower-left corner.
inline engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, float x, float y, float w,
                                    float h)
{
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return go;
}

inline engine::Image* MakeImage(const std::string& name, engine::GameObject* parent, float x, float y, float w, float h)
{
    return MakeRect(name, parent, x, y, w, h)->AddComponent<engine::Image>();
}

inline engine::RectTransform* RT(engine::GameObject* go)
{
    return static_cast<engine::RectTransform*>(go->transform());
}

} // namespace uitest
