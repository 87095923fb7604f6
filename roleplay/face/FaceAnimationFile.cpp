#include "roleplay/face/FaceAnimationFile.h"

#include "platform/LogExcerpt.h"
#include "platform/xml/ElementWalk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>

namespace roleplay {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<int64_t> ParseCount(std::string_view s)
{
    int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// A number of the file: "nan" and "inf" read as numbers but hold none, and a file that carries one
// is damaged (an infinite key time would keep a face from ever finishing its line).
enum class Reading { Number, NotANumber, NotFinite };

// Tells damage apart from mere non-numbers. "+1.5" reads as 1.5, since from_chars takes no leading
// plus; "1.5x" and an empty text are NotANumber; "inf" is NotFinite. A number too large for a
// float, such as "1e999", fails in from_chars and so counts as NotANumber.
Reading ReadNumber(std::string_view text, float& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return Reading::NotANumber;
    return std::isfinite(value) ? Reading::Number : Reading::NotFinite;
}

// The fields of a text cut at every whitespace character, one after the other, without keeping
// them: a channel's text is most of a file.
class Fields {
public:
    explicit Fields(std::string_view text) : _text(text) {}

    // One more than the number of separators: "1 2" has two fields, "1  2" has three with an empty
    // one in the middle, and an empty text has one empty field.
    static uint64_t Count(std::string_view text)
    {
        return 1 + static_cast<uint64_t>(std::count_if(text.begin(), text.end(), IsSpace));
    }
    // Call this at most Count(text) times. After the last field the position lies one past the end
    // of the text, and a further substr from there would throw.
    std::string_view Next()
    {
        size_t end = _at;
        while (end < _text.size() && !IsSpace(_text[end]))
            ++end;
        std::string_view field = _text.substr(_at, end - _at);
        _at = end + 1;
        return field;
    }

private:
    std::string_view _text;
    size_t _at{0};
};

// What a reading keeps across the file: the keys it may still hold and its first damage.
struct ReadState {
    uint64_t keysLeft{FaceAnimationFile::kMaxKeys};
    bool tooManyKeys{false};
    std::string damage;

    // False once the file is damaged; `where` names the number's place.
    bool Finite(Reading reading, std::string_view text, const std::function<std::string()>& where)
    {
        if (reading != Reading::NotFinite)
            return true;
        // Only the first damage is kept, so the error names the earliest bad number met. The place
        // is passed as a function so that its text is built only when it is needed.
        if (damage.empty())
            damage = where() + " is not a finite number (" + platform::QuotedExcerpt(text) + ")";
        return false;
    }
};

// A channel from its curve's name, key count and text.
FaceAnimationFile::Channel ReadChannel(std::string name, std::string_view countText, std::string_view text,
                                       std::string_view animation, ReadState& state)
{
    FaceAnimationFile::Channel channel;
    channel.name = std::move(name);
    auto count = ParseCount(countText);
    // 4 x count <= fields, written so that no count can wrap; nothing is reserved from the count.
    if (!count || *count < 0 || static_cast<uint64_t>(*count) > Fields::Count(text) / 4) {
        channel.sufficient = false;
        return channel;
    }
    if (static_cast<uint64_t>(*count) > state.keysLeft) {
        state.tooManyKeys = true;
        return channel;
    }
    // Each key takes four numbers and four separators, less the last: only a text that long can
    // hold them all, so what is reserved stays within twice the text.
    if (static_cast<uint64_t>(*count) * 8 <= text.size() + 1)
        channel.keys.reserve(static_cast<size_t>(*count));
    Fields fields(text);
    for (int64_t j = 0; j < *count; ++j) {
        float v[4];
        for (float& number : v) {
            std::string_view field = fields.Next();
            Reading reading = ReadNumber(field, number);
            if (!state.Finite(reading, field,
                              [&] {
                                  return "a key of channel " + platform::QuotedExcerpt(channel.name) +
                                         " of animation " + platform::QuotedExcerpt(animation);
                              }) ||
                reading == Reading::NotANumber) {
                channel.sufficient = false;
                std::vector<engine::Keyframe>().swap(channel.keys);
                return channel;
            }
        }
        channel.keys.push_back({v[0], v[1], v[2], v[3]});
    }
    state.keysLeft -= static_cast<uint64_t>(*count);
    return channel;
}

std::string AttributeOf(const platform::xml::XmlReader& reader, std::string_view name)
{
    const std::string* value = reader.Attribute(name);
    return value ? *value : std::string();
}

// Builds the file's records as the reader passes through it, so that no tree of the document is
// kept beside them. What is read follows the first element of each name the format has one of
// (the actor's first "face_graph", "animation_groups"; a graph's first "bones", "nodes", "links";
// a node's first "bones"; an animation's first "curves" and "event_take") and every element of
// the lists (any element of "curves" and "event_take"); an element's text is its first run of
// character data or CDATA section. The links of every face graph are looked for.
class FaceFileBuilder {
public:
    std::optional<FaceAnimationFile> Read(std::string_view xml, std::string* error);

private:
    enum class Role : uint8_t {
        Skip,
        Document,
        Actor,
        FaceGraph,      // the first: its bones and nodes are read
        OtherFaceGraph, // only looked at for links
        Links,
        ReferenceBones,
        Nodes,
        Node,
        NodeBones,
        Bone,
        Groups,
        Group,
        Animation,
        Curves,
        Curve,
        EventTake,
        Event,
    };
    using Frame = platform::xml::ElementFrame<Role>;

    // The role of a child element; a link of a graph's links is noted here.
    // The walk's steps (platform::xml::WalkElements).
    template <typename R, typename B>
    friend bool platform::xml::WalkElements(platform::xml::XmlReader&, R, B&);
    Role ChildRole(Frame& parent, std::string_view name);
    void Start(Role role, Role parent);
    void Text(Role role, std::string_view text);
    void End(const Frame& frame);

    const platform::xml::XmlReader* _reader{nullptr};
    FaceAnimationFile _file;
    ReadState _state;
    bool _actorFound{false};
    bool _badScale{false};
    std::vector<FaceAnimationFile::Bone>* _bones{nullptr}; // the list a bone goes to
    bool _bonesStopped{false};                             // a damaged bone ended its list
    FaceAnimationFile::Bone _bone;
    std::string _curveName, _curveCount;
    bool _animationStopped{false}; // a damaged first key or event time ended the animation
};

FaceFileBuilder::Role FaceFileBuilder::ChildRole(Frame& parent, std::string_view name)
{
    auto first = [&parent](unsigned bit, Role role) {
        if (parent.seen & bit)
            return Role::Skip;
        parent.seen |= bit;
        return role;
    };
    switch (parent.role) {
    case Role::Document:
        return name == "actor" ? first(1, Role::Actor) : Role::Skip;
    case Role::Actor:
        if (name == "face_graph")
            return (parent.seen & 1) ? Role::OtherFaceGraph : first(1, Role::FaceGraph);
        return name == "animation_groups" ? first(2, Role::Groups) : Role::Skip;
    case Role::FaceGraph:
        if (name == "links")
            return first(1, Role::Links);
        if (name == "bones")
            return first(2, Role::ReferenceBones);
        return name == "nodes" ? first(4, Role::Nodes) : Role::Skip;
    case Role::OtherFaceGraph:
        return name == "links" ? first(1, Role::Links) : Role::Skip;
    case Role::Links:
        if (name == "link")
            _file.hasLinks = true;
        return Role::Skip;
    case Role::Nodes:
        return name == "node" ? Role::Node : Role::Skip;
    case Role::Node:
        return name == "bones" ? first(1, Role::NodeBones) : Role::Skip;
    case Role::ReferenceBones:
    case Role::NodeBones:
        return name == "bone" ? Role::Bone : Role::Skip;
    case Role::Groups:
        return name == "animation_group" ? Role::Group : Role::Skip;
    case Role::Group:
        return name == "animation" ? Role::Animation : Role::Skip;
    case Role::Animation:
        if (name == "curves")
            return first(1, Role::Curves);
        return name == "event_take" ? first(2, Role::EventTake) : Role::Skip;
    case Role::Curves:
        return Role::Curve;
    case Role::EventTake:
        return Role::Event;
    default:
        return Role::Skip;
    }
}

void FaceFileBuilder::Start(Role role, Role /*parent*/)
{
    const platform::xml::XmlReader& r = *_reader;
    switch (role) {
    case Role::Actor:
        _actorFound = true;
        if (const std::string* scale = r.Attribute("scalefactor")) {
            float value = 0;
            if (ReadNumber(*scale, value) != Reading::Number)
                _badScale = true;
            else
                _file.scaleFactor = value;
        }
        break;
    case Role::FaceGraph:
        _file.hasFaceGraph = true;
        break;
    case Role::ReferenceBones:
        _bones = &_file.referenceBones;
        _bonesStopped = false;
        break;
    case Role::Node:
        // Only a node with bones is kept; it is taken back at its end when it had none.
        _file.nodes.push_back({AttributeOf(r, "name"), {}});
        break;
    case Role::NodeBones:
        _bones = &_file.nodes.back().bones;
        _bonesStopped = false;
        break;
    case Role::Bone:
        _bone = {AttributeOf(r, "name"), {}};
        break;
    case Role::Group:
        _file.groups.push_back({AttributeOf(r, "name"), {}});
        break;
    case Role::Animation: {
        FaceAnimationFile::Animation& anim = _file.groups.back().animations.emplace_back();
        anim.name = AttributeOf(r, "name");
        _animationStopped = false;
        break;
    }
    case Role::Curves:
        _file.groups.back().animations.back().hasCurves = true;
        break;
    case Role::Curve:
        _curveName = AttributeOf(r, "name");
        _curveCount = AttributeOf(r, "num_keys");
        break;
    case Role::EventTake:
        _file.groups.back().animations.back().hasEvents = true;
        break;
    case Role::Event: {
        if (_animationStopped)
            break;
        FaceAnimationFile::Animation& anim = _file.groups.back().animations.back();
        FaceAnimationFile::Event event;
        if (const std::string* start = r.Attribute("start_time")) {
            float time = 0;
            Reading reading = ReadNumber(*start, time);
            if (!_state.Finite(reading, *start, [&] {
                    return "an event start time of animation " + platform::QuotedExcerpt(anim.name);
                })) {
                _animationStopped = true;
                break;
            }
            if (reading == Reading::Number) {
                event.startTime = time;
                anim.firstKeyOrEventNegativeTime = std::min(anim.firstKeyOrEventNegativeTime, time);
            }
        }
        event.payload = AttributeOf(r, "payload");
        anim.events.push_back(std::move(event));
        break;
    }
    default:
        break;
    }
}

void FaceFileBuilder::Text(Role role, std::string_view text)
{
    if (role == Role::Bone) {
        _bone.text = text;
        return;
    }
    if (role != Role::Curve || _animationStopped)
        return;
    FaceAnimationFile::Animation& anim = _file.groups.back().animations.back();
    if (auto blank = text.find(' '); blank != std::string_view::npos) {
        float first = 0;
        Reading reading = ReadNumber(text.substr(0, blank), first);
        if (!_state.Finite(reading, text.substr(0, blank), [&] {
                return "the first key time of animation " + platform::QuotedExcerpt(anim.name);
            })) {
            _animationStopped = true;
            return;
        }
        if (reading == Reading::Number)
            anim.firstKeyOrEventNegativeTime = std::min(anim.firstKeyOrEventNegativeTime, first);
    }
    anim.channels.push_back(ReadChannel(std::move(_curveName), _curveCount, text, anim.name, _state));
}

void FaceFileBuilder::End(const Frame& frame)
{
    const Role role = frame.role;
    switch (role) {
    case Role::Curve:
        if (!frame.textTaken)
            Text(role, {});
        break;
    case Role::Node:
        // A node without a "bones" element is none of the file's nodes.
        if (!(frame.seen & 1))
            _file.nodes.pop_back();
        break;
    case Role::Bone: {
        if (_bonesStopped || !_bones)
            break;
        // The transform is parsed when it is imported; only a damaged number is looked for here.
        Fields fields(_bone.text);
        for (uint64_t i = 0, n = Fields::Count(_bone.text); i < n; ++i) {
            float number = 0;
            std::string_view field = fields.Next();
            if (!_state.Finite(ReadNumber(field, number), field,
                               [&] { return "a value of bone " + platform::QuotedExcerpt(_bone.name); })) {
                _bonesStopped = true;
                return;
            }
        }
        _bones->push_back(std::move(_bone));
        break;
    }
    case Role::ReferenceBones:
    case Role::NodeBones:
        _bones = nullptr;
        break;
    default:
        break;
    }
}

std::optional<FaceAnimationFile> FaceFileBuilder::Read(std::string_view xml, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<FaceAnimationFile> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    platform::xml::XmlReader reader(xml);
    _reader = &reader;
    if (!platform::xml::WalkElements(reader, Role::Document, *this))
        return fail("not XML: " + reader.Error() + " at offset " + std::to_string(reader.ErrorOffset()));
    if (!_actorFound)
        return fail("no actor element");
    if (_badScale)
        return fail("the scale factor is not a number");
    if (!_state.damage.empty())
        return fail("the file is damaged: " + _state.damage);
    if (_state.tooManyKeys)
        return fail("the file holds more than " + std::to_string(FaceAnimationFile::kMaxKeys) + " keys");
    return std::move(_file);
}

} // namespace

std::optional<float> ParseFaceNumber(std::string_view text)
{
    float value = 0;
    return ReadNumber(text, value) == Reading::Number ? std::optional<float>(value) : std::nullopt;
}

// The pieces are views into the given text, which must outlive them. "a  b" yields "a", "" and
// "b".
std::vector<std::string_view> SplitAtEveryWhitespace(std::string_view text)
{
    std::vector<std::string_view> out;
    Fields fields(text);
    for (uint64_t i = 0, n = Fields::Count(text); i < n; ++i)
        out.push_back(fields.Next());
    return out;
}

std::optional<FaceAnimationFile> FaceAnimationFile::Parse(std::string_view xml, std::string* error)
{
    if (xml.size() > kMaxFileBytes) {
        if (error)
            *error = "the file is larger than 64 MiB";
        return std::nullopt;
    }
    return FaceFileBuilder().Read(xml, error);
}

std::optional<FaceAnimationFile> FaceAnimationFile::Read(const std::string& path, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<FaceAnimationFile> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fail("cannot open " + path);
    auto size = static_cast<uint64_t>(in.tellg());
    if (size > kMaxFileBytes)
        return fail("the file is larger than 64 MiB");
    // The bytes are held once, while the records are read from them.
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in)
        return fail("cannot read " + path);
    return FaceFileBuilder().Read(bytes, error);
}

} // namespace roleplay
