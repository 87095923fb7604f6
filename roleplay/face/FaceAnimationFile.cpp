#include "roleplay/face/FaceAnimationFile.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <pugixml.hpp>

namespace roleplay {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<int64_t> ParseCount(const char* text)
{
    std::string_view s(text);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Keys a file may still hold.
struct KeyBudget {
    uint64_t left{FaceAnimationFile::kMaxKeys};
    bool exceeded{false};
};

FaceAnimationFile::Channel ReadChannel(const pugi::xml_node& element, KeyBudget& budget)
{
    FaceAnimationFile::Channel channel;
    channel.name = element.attribute("name").value();
    auto fields = SplitAtEveryWhitespace(element.text().get());
    auto count = ParseCount(element.attribute("num_keys").value());
    // 4 x count <= fields, written so that no count can wrap; nothing is reserved from the count.
    if (!count || *count < 0 || static_cast<uint64_t>(*count) > fields.size() / 4) {
        channel.sufficient = false;
        return channel;
    }
    if (static_cast<uint64_t>(*count) > budget.left) {
        budget.exceeded = true;
        return channel;
    }
    for (int64_t j = 0; j < *count; ++j) {
        float v[4];
        for (int k = 0; k < 4; ++k) {
            auto n = ParseFaceNumber(fields[static_cast<size_t>(j * 4 + k)]);
            if (!n) {
                channel.sufficient = false;
                channel.keys.clear();
                return channel;
            }
            v[k] = *n;
        }
        channel.keys.push_back({v[0], v[1], v[2], v[3]});
    }
    budget.left -= static_cast<uint64_t>(*count);
    return channel;
}

FaceAnimationFile::Animation ReadAnimation(const pugi::xml_node& element, KeyBudget& budget)
{
    FaceAnimationFile::Animation anim;
    anim.name = element.attribute("name").value();
    float shift = 0;
    if (pugi::xml_node curves = element.child("curves")) {
        anim.hasCurves = true;
        for (pugi::xml_node c : curves.children()) {
            if (c.type() != pugi::node_element)
                continue;
            std::string_view text = c.text().get();
            if (auto blank = text.find(' '); blank != std::string_view::npos)
                if (auto first = ParseFaceNumber(text.substr(0, blank)))
                    shift = std::min(shift, *first);
            anim.channels.push_back(ReadChannel(c, budget));
        }
    }
    if (pugi::xml_node take = element.child("event_take")) {
        anim.hasEvents = true;
        for (pugi::xml_node e : take.children()) {
            if (e.type() != pugi::node_element)
                continue;
            FaceAnimationFile::Event event;
            if (pugi::xml_attribute start = e.attribute("start_time")) {
                event.startTime = ParseFaceNumber(start.value());
                if (event.startTime)
                    shift = std::min(shift, *event.startTime);
            }
            event.payload = e.attribute("payload").value();
            anim.events.push_back(std::move(event));
        }
    }
    anim.firstKeyOrEventNegativeTime = shift;
    return anim;
}

std::vector<FaceAnimationFile::Bone> ReadBones(const pugi::xml_node& bones)
{
    std::vector<FaceAnimationFile::Bone> out;
    for (pugi::xml_node b : bones.children("bone"))
        out.push_back({b.attribute("name").value(), b.text().get()});
    return out;
}

} // namespace

std::optional<float> ParseFaceNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitAtEveryWhitespace(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || IsSpace(text[i])) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

std::optional<FaceAnimationFile> FaceAnimationFile::Parse(std::string_view xml, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<FaceAnimationFile> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (xml.size() > kMaxFileBytes)
        return fail("the file is larger than 64 MiB");
    pugi::xml_document doc;
    // Default options: no document type is read, so no entity of the file is ever expanded.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return fail(std::string("not XML: ") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset));
    pugi::xml_node actor = doc.child("actor");
    if (!actor)
        return fail("no actor element");

    FaceAnimationFile file;
    if (pugi::xml_attribute scale = actor.attribute("scalefactor")) {
        file.scaleFactor = ParseFaceNumber(scale.value());
        if (!file.scaleFactor)
            return fail("the scale factor is not a number");
    }
    if (pugi::xml_node graph = actor.child("face_graph")) {
        file.hasFaceGraph = true;
        for (pugi::xml_node g : actor.children("face_graph"))
            if (g.child("links").child("link"))
                file.hasLinks = true;
        file.referenceBones = ReadBones(graph.child("bones"));
        for (pugi::xml_node node : graph.child("nodes").children("node"))
            if (pugi::xml_node bones = node.child("bones"))
                file.nodes.push_back({node.attribute("name").value(), ReadBones(bones)});
    }
    KeyBudget budget;
    for (pugi::xml_node group : actor.child("animation_groups").children("animation_group")) {
        Group g{group.attribute("name").value(), {}};
        for (pugi::xml_node anim : group.children("animation"))
            g.animations.push_back(ReadAnimation(anim, budget));
        file.groups.push_back(std::move(g));
    }
    if (budget.exceeded)
        return fail("the file holds more than " + std::to_string(kMaxKeys) + " keys");
    return file;
}

std::optional<FaceAnimationFile> FaceAnimationFile::Read(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    auto size = static_cast<uint64_t>(in.tellg());
    if (size > kMaxFileBytes) {
        if (error)
            *error = "the file is larger than 64 MiB";
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    return Parse(bytes, error);
}

} // namespace roleplay
