/*
 * Writes a synthetic face-animation XML file to disk from a small description of its size. One
 * channel table feeds both halves of the file: its tail names the graph's pose nodes, and the
 * curves take their names from it by index, so a pose node and its curve match by the same string.
 * Key times and values are computed from the indices alone, so the same shape gives the same file
 * on each run.
 */
#pragma once

// Face-animation exports of realistic shapes for the role-play benchmarks: the character templates'
// bone graph with its head and eye poses, then groups of spoken lines, each with one curve per
// channel.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

// The mouth shapes, then the head and eye poses that the graph's nodes move.
inline constexpr const char* kFaceChannels[] = {"open",
                                                "W",
                                                "ShCh",
                                                "PBM",
                                                "FV",
                                                "wide",
                                                "tBack",
                                                "tTeeth",
                                                "tRoof",
                                                "BrownRaise",
                                                "Squint",
                                                "aa",
                                                "ah",
                                                "aw",
                                                "bmp",
                                                "cdg",
                                                "ee",
                                                "eh",
                                                "ew",
                                                "jj",
                                                "nn",
                                                "oh",
                                                "rr",
                                                "ss",
                                                "tt",
                                                "th",
                                                "oo",
                                                "uu",
                                                "puff",
                                                "kiss",
                                                "Head_Pitch_Pos",
                                                "Head_Pitch_Neg",
                                                "Head_Yaw_Pos",
                                                "Head_Yaw_Neg",
                                                "Head_Roll_Pos",
                                                "Head_Roll_Neg",
                                                "Eyes_Yaw_Neg",
                                                "Eyes_Yaw_Pos",
                                                "Eyes_Pitch_Pos",
                                                "Eyes_Pitch_Neg"};
// 40 by the table as it stands: 30 mouth shapes, 6 head poses and 4 eye poses.
inline constexpr int kFaceChannelCount = sizeof kFaceChannels / sizeof kFaceChannels[0];
// Index of "Head_Pitch_Pos", kept by hand. A mouth shape added ahead of it must raise this number
// too, or "kiss" would move to index 30 and be written as a pose node.
inline constexpr int kFirstPoseChannel = 30;

// Callers may fill this by position, as the import benchmark does, so the order of the fields
// matters. With no groups the file holds the graph and no animations.
struct FaceAnimationShape {
    // One animation group per character name.
    std::vector<std::string> groups;
    // Lines "line_01", "line_02", ... in each group.
    int lines{1};
    // Above 40 the names start over, so 41 channels give a line a second "open" curve. Below 31
    // the pose nodes have no curves at all.
    int channels{kFaceChannelCount};
    // With the defaults the last key is at 99 x 0.033 = 3.267 seconds.
    int keys{100};
    // Seconds between keys: the lines last (keys - 1) x this.
    double keyStep{0.033};
};

// The line's name as the audio file names it.
inline std::string FaceLineName(int line)
{
    // Two digits are the least, not the most: 7 gives "line_07" and 200 gives "line_200". The
    // buffer has room for any int.
    char name[32];
    std::snprintf(name, sizeof name, "line_%02d", line);
    return name;
}

// The folder of path must exist already, as the stream does not create it; an existing file is
// replaced. The file is closed on return, so the caller can read it at once.
inline void WriteFaceAnimationFile(const std::string& path, const FaceAnimationShape& shape)
{
    std::ofstream out(path);
    out << "<actor><face_graph><bones>"
           "<bone name=\"Neck\">0 1.5 0 1 0 0 0 1 1 1</bone><bone name=\"Head\">0 0.12 0.01 1 0 0 0 1 1 "
           "1</bone>"
           "<bone name=\"Eye_L\">-0.03 0.07 0.09 1 0 0 0 1 1 1</bone>"
           "<bone name=\"Eye_R\">0.03 0.07 0.09 1 0 0 0 1 1 1</bone></bones><nodes>";
    // One node for each of the 10 pose channels, all with the same bones. Head and Eye_L differ
    // from their entries in the bone list above only in the fourth to seventh numbers.
    for (int n = kFirstPoseChannel; n < kFaceChannelCount; ++n)
        out << "<node name=\"" << kFaceChannels[n]
            << "\"><bones><bone name=\"Head\">0 0.12 0.01 0.9962 0.0872 0 0 1 1 1"
            << "</bone><bone name=\"Eye_L\">-0.03 0.07 0.09 0.9962 0 0.0872 0 1 1 "
               "1</bone></bones></node>";
    out << "</nodes></face_graph><animation_groups>";
    char number[48];
    // Group names are written unescaped, so they must be plain text without XML markup characters.
    for (const std::string& group : shape.groups) {
        out << "<animation_group name=\"" << group << "\">";
        for (int line = 1; line <= shape.lines; ++line) {
            out << "<animation name=\"" << FaceLineName(line) << "\"><curves>";
            for (int c = 0; c < shape.channels; ++c) {
                // num_keys and the key loop below both take shape.keys, so the declared count
                // matches the keys written.
                out << "<curve name=\"" << kFaceChannels[c % kFaceChannelCount] << "\" num_keys=\""
                    << shape.keys << "\">";
                for (int k = 0; k < shape.keys; ++k) {
                    std::snprintf(number, sizeof number, "%s%.3f %.3f 0 0", k ? " " : "", k * shape.keyStep,
                                  ((k * 7 + c * 3 + line) % 100) / 100.0);
                    out << number;
                }
                out << "</curve>";
            }
            out << "</curves></animation>";
        }
        out << "</animation_group>";
    }
    out << "</animation_groups></actor>";
}

} // namespace bench
