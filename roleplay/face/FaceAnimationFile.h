#pragma once

#include "engine/animation/AnimationCurve.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roleplay {

// A face-animation export read into plain records, without building anything: the face graph (the
// reference pose and one bone pose per node) and the animation groups. Reading never trusts a
// count of the file: a channel's keys are taken only when its text holds 4 x num_keys numbers. A
// number that reads as nan or inf (a key, an event time, a bone value, the scale factor) makes the
// file damaged, and it is refused.
struct FaceAnimationFile {
    static constexpr uint64_t kMaxFileBytes = 64ull << 20;
    // Ours; real exports of a role-play stay far below (a few hundred lines of ~40 channels).
    static constexpr uint64_t kMaxKeys = 4'000'000;

    struct Bone {
        std::string name;
        std::string text; // ten numbers, parsed by `BoneTransform`
    };
    struct Node {
        std::string name;
        std::vector<Bone> bones; // the node's `bones` element's children
    };
    struct Channel {
        std::string name;
        bool sufficient{true}; // false: fewer numbers than 4 x num_keys, or a non-number among them
        std::vector<engine::Keyframe> keys;
    };
    struct Event {
        std::optional<float> startTime;
        std::string payload;
    };
    struct Animation {
        std::string name;
        bool hasCurves{false};
        std::vector<Channel> channels;
        bool hasEvents{false};
        std::vector<Event> events;
        // The smallest first-key time and event start time, and 0: the animation's lead-in, negated.
        float firstKeyOrEventNegativeTime{0};
    };
    struct Group {
        std::string name;
        std::vector<Animation> animations;
    };

    bool hasFaceGraph{false};
    bool hasLinks{false};
    std::optional<float> scaleFactor;
    std::vector<Bone> referenceBones;
    std::vector<Node> nodes; // nodes with a `bones` element, in document order
    std::vector<Group> groups;

    // None, with one line of reason, for text that is not such a file.
    static std::optional<FaceAnimationFile> Parse(std::string_view xml, std::string* error);
    // The file at the path, at most kMaxFileBytes, parsed from its bytes held once: what reading
    // takes stays within about twice the file.
    static std::optional<FaceAnimationFile> Read(const std::string& path, std::string* error);
};

// A finite en-US number ("1.5", "-2e-3"); none for anything else, an empty text, nan and inf
// included.
std::optional<float> ParseFaceNumber(std::string_view text);
// The text cut at every whitespace character: doubled or trailing blanks make empty fields.
std::vector<std::string_view> SplitAtEveryWhitespace(std::string_view text);

} // namespace roleplay
