/*
 * Fires an animator trigger or starts a face animation with its audio on request, doing nothing
 * while the component is inactive or its target is absent.
 */
#include "roleplay/devtools/FaceMergeTest.h"

#include "engine/animation/Animator.h"
#include "roleplay/face/FaceFXControllerScript_Base.h"

void FaceMergeTest::TriggerAnimator()
{
    if (!isActiveAndEnabled())
        return;
    if (auto* animator = facewareAnimator.Get())
        animator->SetTrigger(facewareTrigger);
}

void FaceMergeTest::StartFaceFX()
{
    if (!isActiveAndEnabled())
        return;
    if (auto* face = faceFXBase.Get())
        face->PlayAnim(faceFXAnimation, faceFXAudio);
}
