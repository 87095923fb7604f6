/*
 * Describes one face to the shared controller base through tables: the channel names, the blend
 * shape drives and the common head and eye poses. The constructor, the reset and the animated
 * field table read the same list from Channels(), so they agree on which channels exist. The play
 * methods only pick a drive table and leave applying it to the base.
 */
#include "roleplay/face/Morph_Brivet.h"

#include "roleplay/face/HeadAndEyePoses.h"

namespace roleplay {

namespace {

// Kept apart from kDrives and not checked against it, so a new drive needs its channel entered
// here as well. The order need not match: "talking_mouthFV" stands before "talking_mouthPBM" here
// and after it there.
constexpr const char* kMorphChannels[] = {
    "talking_mouthOpen",
    "talking_mouthWide",
    "talking_mouthNarrow",
    "talking_mouthShCh",
    "talking_mouthFV",
    "talking_mouthPBM",
    "talking_tBack",
    "talking_tRoof",
    "talking_tTeeth",
    "talking_aa",
    "talking_ah",
    "talking_aw",
    "talking_bmp",
    "talking_cdg",
    "talking_ee",
    "talking_eh",
    "talking_ew",
    "talking_jj",
    "talking_nn",
    "talking_oh",
    "talking_rr",
    "talking_ss",
    "talking_th",
    "talking_tt",
    "talking_oo",
    "talking_uu",
    "talking_kiss",
    "talking_puff",
    "talking_upperLipSnare",
    "talking_bottomLipSnare",
};

// In the order they are applied; the tongue shapes are not weighted. "aw" and "rr" drive nothing.
constexpr FaceFXControllerScript_Base::MorphDrive kDrives[] = {
    {"headBlends.talking_mouthOpen", "talking_mouthOpen", true},
    {"headBlends.talking_mouthWide", "talking_mouthWide", true},
    {"headBlends.talking_mouthNarrow", "talking_mouthNarrow", true},
    {"headBlends.talking_mouthShCh", "talking_mouthShCh", true},
    {"headBlends.talking_mouthPBM", "talking_mouthPBM", true},
    {"headBlends.talking_mouthFV", "talking_mouthFV", true},
    {"headBlends.talking_tBack", "talking_tBack", false},
    {"headBlends.talking_tRoof", "talking_tRoof", false},
    {"headBlends.talking_tTeeth", "talking_tTeeth", false},
    {"headBlends.talking_aa", "talking_aa", true},
    {"headBlends.talking_ah", "talking_ah", true},
    {"headBlends.talking_bmp", "talking_bmp", true},
    {"headBlends.talking_cdg", "talking_cdg", true},
    {"headBlends.talking_ee", "talking_ee", true},
    {"headBlends.talking_eh", "talking_eh", true},
    {"headBlends.talking_jj", "talking_jj", true},
    {"headBlends.talking_nn", "talking_nn", true},
    {"headBlends.talking_ew", "talking_ew", true},
    {"headBlends.talking_oh", "talking_oh", true},
    {"headBlends.talking_ss", "talking_ss", true},
    {"headBlends.talking_th", "talking_th", true},
    {"headBlends.talking_tt", "talking_tt", true},
    {"headBlends.talking_oo", "talking_oo", true},
    {"headBlends.talking_uu", "talking_uu", true},
    {"headBlends.talking_kiss", "talking_kiss", true},
    {"headBlends.talking_puff", "talking_puff", true},
    {"headBlends.talking_upperLipSnare", "talking_upperLipSnare", true},
    {"headBlends.talking_bottomLipSnare", "talking_bottomLipSnare", true},
};

const std::vector<std::string>& Channels()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The 30 morph names come first, then the ten head and eye names.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(std::begin(kMorphChannels), std::end(kMorphChannels));
        n.insert(n.end(), face::kHeadAndEyeChannels.begin(), face::kHeadAndEyeChannels.end());
        return n;
    }();
    return names;
}

} // namespace

Morph_Brivet::Morph_Brivet() : FaceFXControllerScript_Base(Channels()) {}

std::vector<std::string> Morph_Brivet::GetBonePoseArrayList() const
{
    return face::HeadAndEyePoseClips();
}

void Morph_Brivet::playPoseAnims()
{
    DrivePoses(face::kHeadAndEyeDrives);
}

void Morph_Brivet::playMorphAnims()
{
    DriveMorphs(kDrives);
}

void Morph_Brivet::ResetValues()
{
    // The result of Channel is dereferenced unchecked, which relies on these being the very names
    // the constructor gave the base.
    for (const auto& name : Channels())
        *Channel(name) = 0;
}

const engine::FloatFieldTable& Morph_Brivet::animatedFields() const
{
    // One table serves all instances, as it depends on the channel names alone.
    static const engine::FloatFieldTable table = MakeFieldTable(Channels());
    return table;
}

} // namespace roleplay
