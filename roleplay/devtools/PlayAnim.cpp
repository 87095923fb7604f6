/*
 * On start, plays one configured animation and audio clip through the face controller on the same
 * object, chosen by IsMorphCharacter, or logs an error if that controller is absent.
 */
#include "roleplay/devtools/PlayAnim.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "roleplay/face/Bones_FaceFXControllerScript_Setup.h"
#include "roleplay/face/Morph_Brivet.h"

void PlayAnim::Start()
{
    roleplay::FaceFXControllerScript_Base* face = nullptr;
    if (IsMorphCharacter)
        face = GetComponent<roleplay::Morph_Brivet>();
    else
        face = GetComponent<roleplay::Bones_FaceFXControllerScript_Setup>();
    if (!face) {
        engine::Debug::LogError(IsMorphCharacter ? kNoMorphScript : kNoBonesScript, this);
        return;
    }
    face->PlayAnim(animClip, clip);
}
