/*
 * Describes a face of expression and teeth shapes to the shared controller base, mostly as data.
 * One table lists the channels that move a blend shape, another those that are only written, and
 * Channels() joins both with the common head and eye channels. The constructor and the animated
 * field table are fed from that joined list, while the play methods pass the drive tables to the
 * base, which applies them. Unlike Morph_Brivet, this class does not override ResetValues, so the
 * base's version applies.
 */
#include "roleplay/face/Morph_FaceFXControllerScript_Setup.h"

#include "roleplay/face/HeadAndEyePoses.h"

namespace roleplay {

namespace {

// Each driven channel goes to its blend shape unchanged.
constexpr FaceFXControllerScript_Base::MorphDrive kDrives[] = {
    {"m_expressions.m_expressions_FV_m0", "m_expressions_FV_m0", false},
    {"m_expressions.m_expressions_LbrowUp_m0", "m_expressions_LbrowUp_m0", false},
    {"m_expressions.m_expressions_LeyeClose_m0", "m_expressions_LeyeClose_m0", false},
    {"m_expressions.m_expressions_LLbrowUp_m0", "m_expressions_LLbrowUp_m0", false},
    {"m_expressions.m_expressions_Lsquint_m0", "m_expressions_Lsquint_m0", false},
    {"m_expressions.m_expressions_MouthOpen_m0", "m_expressions_MouthOpen_m0", false},
    {"m_expressions.m_expressions_MPB_Down_m0", "m_expressions_MPB_Down_m0", false},
    {"m_expressions.m_expressions_MPB_Up_m0", "m_expressions_MPB_Up_m0", false},
    {"m_expressions.m_expressions_RbrowUp_m0", "m_expressions_RbrowUp_m0", false},
    {"m_expressions.m_expressions_ReyeClose_m0", "m_expressions_ReyeClose_m0", false},
    {"m_expressions.m_expressions_RRbrowUp_m0", "m_expressions_RRbrowUp_m0", false},
    {"m_expressions.m_expressions_Rsquint_m0", "m_expressions_Rsquint_m0", false},
    {"m_expressions.m_expressions_S_m0", "m_expressions_S_m0", false},
    {"m_expressions.m_expressions_SH_CH_m0", "m_expressions_SH_CH_m0", false},
    {"m_expressions.m_expressions_UW_U_m0", "m_expressions_UW_U_m0", false},
    {"m_teeth.m_teeth_CurlDown_Out_tg_m0", "m_teeth_CurlDown_Out_tg_m0", false},
    {"m_teeth.m_teeth_LLL_In_tg_m0", "m_teeth_LLL_In_tg_m0", false},
    {"m_teeth.m_teeth_OutMiddle_tg_m0", "m_teeth_OutMiddle_tg_m0", false},
    {"m_teeth.m_teeth_t_FV_m0", "m_teeth_t_FV_m0", false},
    {"m_teeth.m_teeth_t_MouthOpen_m0", "m_teeth_t_MouthOpen_m0", false},
    {"m_teeth.m_teeth_t_MPB_m0", "m_teeth_t_MPB_m0", false},
    {"m_teeth.m_teeth_t_S_m0", "m_teeth_t_S_m0", false},
    {"m_teeth.m_teeth_t_SH_CH_m0", "m_teeth_t_SH_CH_m0", false},
    {"m_teeth.m_teeth_t_UW_U_m0", "m_teeth_t_UW_U_m0", false},
    {"m_teeth.m_teeth_Up_tg_m0", "m_teeth_Up_tg_m0", false},
};

// Channels the clips write that drive nothing.
constexpr const char* kUndriven[] = {
    "m_expressions_AE_AA_m0",
    "m_expressions_AO_a_m0",
    "m_expressions_Ax_E_m0",
    "m_expressions_Chew_m0",
    "m_expressions_Chin_m0",
    "m_expressions_Glotis_m0",
    "m_expressions_H_EST_m0",
    "m_expressions_JawCompress_m0",
    "m_expressions_JawFront_m0",
    "m_expressions_KG_m0",
    "m_expressions_Kiss_m0",
    "m_expressions_Lblow_m0",
    "m_expressions_LbrowDown_m0",
    "m_expressions_Ldisgust_m0",
    "m_expressions_LeyeOpen_m0",
    "m_expressions_Ljaw_m0",
    "m_expressions_LLbrowDown_m0",
    "m_expressions_LlipCorner_m0",
    "m_expressions_LlipDown_m0",
    "m_expressions_LlipSide_m0",
    "m_expressions_LlipUp_m0",
    "m_expressions_LlowLid_m0",
    "m_expressions_LmouthSad_m0",
    "m_expressions_LneckTension_m0",
    "m_expressions_Lnostril_m0",
    "m_expressions_Lpityful_m0",
    "m_expressions_Lsad_m0",
    "m_expressions_LsmileClose_m0",
    "m_expressions_LsmileOpen_m0",
    "m_expressions_Rblow_m0",
    "m_expressions_RbrowDown_m0",
    "m_expressions_Rdisgust_m0",
    "m_expressions_ReyeOpen_m0",
    "m_expressions_Rjaw_m0",
    "m_expressions_RlipCorner_m0",
    "m_expressions_RlipDown_m0",
    "m_expressions_RlipSide_m0",
    "m_expressions_RlipUp_m0",
    "m_expressions_RlowLid_m0",
    "m_expressions_RmouthSad_m0",
    "m_expressions_RneckTension_m0",
    "m_expressions_Rnostril_m0",
    "m_expressions_Rpityful_m0",
    "m_expressions_RRbrowDown_m0",
    "m_expressions_Rsad_m0",
    "m_expressions_RsmileClose_m0",
    "m_expressions_RsmileOpen_m0",
    "m_expressions_Shout_m0",
    "m_expressions_TD_I_m0",
    "m_expressions_UH_OO_m0",
    "m_teeth_Compress_tg_m0",
    "m_teeth_CurlLeft_Out_tg_m0",
    "m_teeth_CurlRight_Out_tg_m0",
    "m_teeth_CurlUp_Out_tg_m0",
    "m_teeth_Left_In_tg_m0",
    "m_teeth_Right_In_tg_m0",
    "m_teeth_RRR_In_tg_m0",
    "m_teeth_t_AE_AA_m0",
    "m_teeth_t_AO_a_m0",
    "m_teeth_t_Ax_E_m0",
    "m_teeth_t_Chew_m0",
    "m_teeth_t_H_EST_m0",
    "m_teeth_t_JawCompress_m0",
    "m_teeth_t_JawFront_m0",
    "m_teeth_t_KG_m0",
    "m_teeth_t_Ljaw_m0",
    "m_teeth_t_Rjaw_m0",
    "m_teeth_t_Shout_m0",
    "m_teeth_t_TD_I_m0",
    "m_teeth_t_UH_OO_m0",
    "m_teeth_Throat_In_tg_m0",
};

// Gives the full channel list as a reference that stays valid, since the vector is a
// function-local static. It is also built in time for a controller constructed during static
// initialisation, because the first call creates it.
const std::vector<std::string>& Channels()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // The driven names are taken from kDrives itself, so a new drive brings its channel along
        // without a second entry. A channel moved from kUndriven into kDrives has to be deleted
        // there, or its name would be in the list twice.
        for (const auto& d : kDrives)
            n.emplace_back(d.channel);
        // Undriven channels are listed too, so that they are known to the base and get an entry in
        // the field table although no blend shape follows them. The resulting order is 25 driven
        // names at 0 to 24, 71 undriven at 25 to 95 and ten head and eye names at 96 to 105.
        n.insert(n.end(), std::begin(kUndriven), std::end(kUndriven));
        n.insert(n.end(), face::kHeadAndEyeChannels.begin(), face::kHeadAndEyeChannels.end());
        return n;
    }();
    return names;
}

} // namespace

// The base gets the same list that animatedFields uses, which keeps the channels and the field
// table in step.
Morph_FaceFXControllerScript_Setup::Morph_FaceFXControllerScript_Setup()
    : FaceFXControllerScript_Base(Channels())
{}

std::vector<std::string> Morph_FaceFXControllerScript_Setup::GetBonePoseArrayList() const
{
    // Builds a new vector on each call, with names such as "facefx Head_Yaw_Pos". These must stay
    // equal to the clip names in kHeadAndEyeDrives, which spells them out separately.
    return face::HeadAndEyePoseClips();
}

void Morph_FaceFXControllerScript_Setup::playPoseAnims()
{
    // The clips are applied eyes first, whereas GetBonePoseArrayList names the head clips first;
    // the drives refer to clips by name, not by position.
    DrivePoses(face::kHeadAndEyeDrives);
}

void Morph_FaceFXControllerScript_Setup::playMorphAnims()
{
    DriveMorphs(kDrives);
}

const engine::FloatFieldTable& Morph_FaceFXControllerScript_Setup::animatedFields() const
{
    // Made on the first call and shared by all instances, so the channel list must not vary from
    // one instance to another.
    static const engine::FloatFieldTable table = MakeFieldTable(Channels());
    return table;
}

} // namespace roleplay
