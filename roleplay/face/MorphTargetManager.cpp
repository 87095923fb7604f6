/*
 * Keeps a character's blend shapes under the names the channels use and forwards channel values to
 * the mesh that owns each shape, so a shape has to be added before it can be driven.
 */
#include "roleplay/face/MorphTargetManager.h"

#include "engine/Debug.h"

namespace roleplay {

void MorphTargetManager::AddMorphTarget(std::string name, engine::SkinnedMeshRenderer* mesh, int index)
{
    static const std::string kFrom = "BrowRaise", kTo = "BrownRaise";
    // The search resumes after the inserted text; "L_BrowRaise" is stored as "L_BrownRaise".
    for (size_t at = 0; (at = name.find(kFrom, at)) != std::string::npos; at += kTo.size())
        name.replace(at, kFrom.size(), kTo);
    engine::Debug::Log("Added morph target: " + name);
    // A repeated name across meshes: the later shape wins.
    morphTargetDictionary[std::move(name)] = {engine::Ref<engine::SkinnedMeshRenderer>(mesh), index};
}

void MorphTargetManager::SetMorphValue(const std::string& name, float value) const
{
    auto it = morphTargetDictionary.find(name);
    if (it == morphTargetDictionary.end()) {
        engine::Debug::LogWarning("Attempted to drive " + name +
                                  " morph target before adding it. Make sure your controller script has the "
                                  "correct names listed");
        return;
    }
    // A null mesh drops the value without a warning; 0.5 is set as weight 50, with no clamping
    // here.
    if (auto* smr = it->second.smr.Get())
        smr->SetBlendShapeWeight(it->second.index, value * 100);
}

} // namespace roleplay
