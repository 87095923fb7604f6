#pragma once

#include "roleplay/face/FaceFXControllerScript_Base.h"

#include <array>
#include <string>
#include <vector>

namespace roleplay::face {

// The ten head and eye pose channels shared by the character and the morph set-ups.
inline constexpr std::array<const char*, 10> kHeadAndEyeChannels = {
    "Head_Pitch_Pos", "Head_Pitch_Neg", "Head_Yaw_Pos", "Head_Yaw_Neg",   "Head_Roll_Pos",
    "Head_Roll_Neg",  "Eyes_Yaw_Neg",   "Eyes_Yaw_Pos", "Eyes_Pitch_Pos", "Eyes_Pitch_Neg"};

// Their pose clips, in the order the classes list them.
inline std::vector<std::string> HeadAndEyePoseClips()
{
    std::vector<std::string> out;
    for (const char* c : kHeadAndEyeChannels)
        out.push_back(std::string("facefx ") + c);
    return out;
}

// The order they are applied in: eyes yaw -, +, pitch +, -; head yaw -, +, pitch +, -, roll -, +.
inline constexpr FaceFXControllerScript_Base::PoseDrive kHeadAndEyeDrives[] = {
    {"facefx Eyes_Yaw_Neg", "Eyes_Yaw_Neg"},     {"facefx Eyes_Yaw_Pos", "Eyes_Yaw_Pos"},
    {"facefx Eyes_Pitch_Pos", "Eyes_Pitch_Pos"}, {"facefx Eyes_Pitch_Neg", "Eyes_Pitch_Neg"},
    {"facefx Head_Yaw_Neg", "Head_Yaw_Neg"},     {"facefx Head_Yaw_Pos", "Head_Yaw_Pos"},
    {"facefx Head_Pitch_Pos", "Head_Pitch_Pos"}, {"facefx Head_Pitch_Neg", "Head_Pitch_Neg"},
    {"facefx Head_Roll_Neg", "Head_Roll_Neg"},   {"facefx Head_Roll_Pos", "Head_Roll_Pos"},
};

} // namespace roleplay::face
