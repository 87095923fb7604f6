#include "services/transitions/FadeInTransition.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

void FadeInTransition::Awake()
{
    _canvasGroup = GetComponent<engine::CanvasGroup>();
}

void FadeInTransition::OnEnable()
{
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(0);
}

// Runs only while enabled, so the fade stops with the object and restarts at the next enable.
void FadeInTransition::Update()
{
    auto* group = _canvasGroup.Get();
    if (!group || group->alpha() >= 1)
        return;
    const float step = _fadeInTime > 0 ? engine::Time::deltaTime() / _fadeInTime : 1.0f;
    group->SetAlpha(group->alpha() + step);
}
