/*
 * Shared material for the face tests: a temporary folder, a ready character and small builders for
 * the face XML. The builders nest as plain text, Curve in Anim in Group in Actor, with FaceGraph
 * beside the groups. They neither escape nor check their input, which lets tests write damaged
 * files.
 */
#pragma once

#include "devserver/MediaMaker.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "roleplay/character/CharacterTemplate.h"
#include "roleplay/character/RoleplayCharacterV2.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace facetest {

// A folder of its own per test: other checkouts run the same tests on this machine.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp fills in the X's in place and creates the folder, so path takes the pattern
        // after the call, and only if it succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "voxla-face-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. An existing file of that name is replaced.
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
    // A silent line of the given length.
    std::string WriteOgg(const std::string& name, double seconds) const
    {
        return Write(name, devserver::MediaMaker::Ogg(seconds, 0));
    }

    std::filesystem::path path;
};

inline roleplay::RoleplayCharacterV2*
MakeCharacter(roleplay::CharacterName name = roleplay::CharacterName::Vendrae)
{
    auto* root =
        roleplay::CharacterTemplate::Build(nullptr, name, roleplay::CharacterTemplate::SampleOptions());
    return root->GetComponent<roleplay::RoleplayCharacterV2>();
}

// The face graph of the sample template: two bones and pose nodes for the head.
inline std::string FaceGraph(const std::string& nodes = {}, const std::string& links = "<links/>")
{
    // Empty nodes stand for the default pair: Head_Yaw_Pos with one bone and Blink with none.
    return "<face_graph>" + links +
           "<bones><bone name=\"Neck\">0 1.5 0 1 0 0 0 1 1 1</bone>"
           "<bone name=\"Head\">0.1 0.2 0.3 1 0 0 0 1 1 1</bone></bones>"
           "<nodes>" +
           (nodes.empty() ? std::string("<node name=\"Head_Yaw_Pos\"><bones><bone name=\"Head\">0.5 0.2 0.3 "
                                        "0.9962 0 0.0872 0 1 1 1</bone></bones></node>"
                                        "<node name=\"Blink\"><bones/></node>")
                          : nodes) +
           "</nodes></face_graph>";
}

inline std::string Actor(const std::string& body, const std::string& attributes = {})
{
    // Non-empty attributes must begin with a blank, since they follow the tag name directly.
    return "<actor" + attributes + ">" + body + "</actor>";
}

inline std::string Group(const std::string& name, const std::string& animations)
{
    return "<animation_groups><animation_group name=\"" + name + "\">" + animations +
           "</animation_group></animation_groups>";
}

inline std::string Anim(const std::string& name, const std::string& curves, const std::string& events = {})
{
    return "<animation name=\"" + name + "\"><curves>" + curves + "</curves>" +
           (events.empty() ? "" : "<event_take>" + events + "</event_take>") + "</animation>";
}

inline std::string Curve(const std::string& name, int keys, const std::string& numbers)
{
    // The key count is written as given, so a test can make it disagree with the numbers.
    return "<curve name=\"" + name + "\" num_keys=\"" + std::to_string(keys) + "\">" + numbers + "</curve>";
}

} // namespace facetest
