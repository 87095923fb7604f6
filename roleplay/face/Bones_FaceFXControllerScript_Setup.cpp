/*
 * Connects named face channels to the bone pose clips they move. One channel list sizes the base
 * class's values and builds the animated field table, so an animation clip writes a channel by
 * name. playPoseAnims then hands the drive table to the base, which reads those values back and
 * sets the pose clips. The same table supplies the clip names that the base prepares during
 * initialisation.
 */
#include "roleplay/face/Bones_FaceFXControllerScript_Setup.h"

#include "roleplay/face/HeadAndEyePoses.h"

namespace roleplay {

namespace {

// Built on first use and kept for the process, because the base class stores a pointer to this
// list, not a copy.
const std::vector<std::string>& Channels()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"open",   "W",     "ShCh",          "FV",    "PBM",   "wide", "tBack",
                                      "tTeeth", "tRoof", "Eyebrow_Raise", "Blink", "Squint"};
        n.insert(n.end(), face::kHeadAndEyeChannels.begin(), face::kHeadAndEyeChannels.end());
        return n;
    }();
    return names;
}

// The mouth, tongue, brow and lid poses, then the head and eye poses in list order.
constexpr FaceFXControllerScript_Base::PoseDrive kDrives[] = {
    {"facefx open", "open"},
    {"facefx W", "W"},
    {"facefx PBM", "PBM"},
    {"facefx FV", "FV"},
    {"facefx ShCh", "ShCh"},
    {"facefx wide", "wide"},
    {"facefx tBack", "tBack"},
    {"facefx tRoof", "tRoof"},
    {"facefx tTeeth", "tTeeth"},
    {"facefx Eyebrow Raise", "Eyebrow_Raise"},
    {"facefx Blink", "Blink"},
    {"facefx Squint", "Squint"},
    {"facefx Head_Pitch_Pos", "Head_Pitch_Pos"},
    {"facefx Head_Pitch_Neg", "Head_Pitch_Neg"},
    {"facefx Head_Yaw_Pos", "Head_Yaw_Pos"},
    {"facefx Head_Yaw_Neg", "Head_Yaw_Neg"},
    {"facefx Head_Roll_Pos", "Head_Roll_Pos"},
    {"facefx Head_Roll_Neg", "Head_Roll_Neg"},
    {"facefx Eyes_Yaw_Neg", "Eyes_Yaw_Neg"},
    {"facefx Eyes_Yaw_Pos", "Eyes_Yaw_Pos"},
    {"facefx Eyes_Pitch_Pos", "Eyes_Pitch_Pos"},
    {"facefx Eyes_Pitch_Neg", "Eyes_Pitch_Neg"},
};

} // namespace

Bones_FaceFXControllerScript_Setup::Bones_FaceFXControllerScript_Setup()
    : FaceFXControllerScript_Base(Channels())
{}

std::vector<std::string> Bones_FaceFXControllerScript_Setup::GetBonePoseArrayList() const
{
    std::vector<std::string> out;
    for (const auto& d : kDrives)
        out.emplace_back(d.clip);
    return out;
}

void Bones_FaceFXControllerScript_Setup::playPoseAnims()
{
    // Channels are found by name here, so the drive table may follow a different order from the
    // channel list.
    DrivePoses(kDrives);
}

const engine::FloatFieldTable& Bones_FaceFXControllerScript_Setup::animatedFields() const
{
    // This must be the list given to the constructor: an entry reaches its value by position in
    // it.
    static const engine::FloatFieldTable table = MakeFieldTable(Channels());
    return table;
}

} // namespace roleplay
