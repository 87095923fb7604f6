/*
 * Reads a face-animation XML document into plain records and refuses it as a whole when it is
 * damaged or too large. Parse and Read differ only in how the bytes are held; both pass the parsed
 * document to FromDocument, which walks the face graph first and the animation groups after it.
 * One ReadState travels through that walk, carrying the remaining key budget and the first damage
 * found. The readers may stop early and return partial records, because FromDocument checks that
 * state before it hands out a result.
 */
#include "roleplay/face/FaceAnimationFile.h"

#include "platform/LogExcerpt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <pugixml.hpp>

namespace roleplay {

namespace {

// No document type is read, so no entity of the file is ever expanded; an element's text is kept
// on the element rather than in a node of its own.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The whole text must be an integer: an empty text, "12 " and a value beyond 64 bits give none. A
// minus sign is accepted, so the caller has to reject negative counts.
std::optional<int64_t> ParseCount(const char* text)
{
    std::string_view s(text);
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

// Fills the channel only if its whole key list can be read. Both sides of the count check are
// integers: with num_keys 2, seven fields give 7 / 4 = 1 and the channel is insufficient, while
// nine give 2 and the ninth field is ignored.
FaceAnimationFile::Channel ReadChannel(const pugi::xml_node& element, std::string_view animation,
                                       ReadState& state)
{
    FaceAnimationFile::Channel channel;
    channel.name = element.attribute("name").value();
    std::string_view text = element.text().get();
    auto count = ParseCount(element.attribute("num_keys").value());
    // 4 x count <= fields, written so that no count can wrap; nothing is reserved from the count.
    if (!count || *count < 0 || static_cast<uint64_t>(*count) > Fields::Count(text) / 4) {
        channel.sufficient = false;
        return channel;
    }
    // The channel goes back without keys and still marked sufficient; that is harmless only
    // because FromDocument refuses the whole file once tooManyKeys is set.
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
                // Swapping with an empty vector releases the reserved memory as well, which
                // clear() would not do.
                std::vector<engine::Keyframe>().swap(channel.keys);
                return channel;
            }
        }
        channel.keys.push_back({v[0], v[1], v[2], v[3]});
    }
    // Only fully read channels are charged, so the budget limits the keys actually held across the
    // file.
    state.keysLeft -= static_cast<uint64_t>(*count);
    return channel;
}

// Collects channels and events and tracks the earliest time among them. The shift starts at 0 and
// can only fall: a first key at -0.5 and an event at -0.8 give -0.8, while times that are all
// positive leave 0. On damage found here the animation is returned incomplete.
FaceAnimationFile::Animation ReadAnimation(const pugi::xml_node& element, ReadState& state)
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
            // The first key time is taken from the raw text, so it counts even if ReadChannel
            // later finds the channel insufficient. A text without a blank gives no time.
            if (auto blank = text.find(' '); blank != std::string_view::npos) {
                float first = 0;
                Reading reading = ReadNumber(text.substr(0, blank), first);
                if (!state.Finite(reading, text.substr(0, blank), [&] {
                        return "the first key time of animation " + platform::QuotedExcerpt(anim.name);
                    }))
                    return anim;
                if (reading == Reading::Number)
                    shift = std::min(shift, first);
            }
            anim.channels.push_back(ReadChannel(c, anim.name, state));
        }
    }
    if (pugi::xml_node take = element.child("event_take")) {
        anim.hasEvents = true;
        for (pugi::xml_node e : take.children()) {
            if (e.type() != pugi::node_element)
                continue;
            FaceAnimationFile::Event event;
            if (pugi::xml_attribute start = e.attribute("start_time")) {
                float time = 0;
                Reading reading = ReadNumber(start.value(), time);
                if (!state.Finite(reading, start.value(), [&] {
                        return "an event start time of animation " + platform::QuotedExcerpt(anim.name);
                    }))
                    return anim;
                // An event whose start time is absent or not a number is still kept, with
                // startTime left empty and the shift untouched.
                if (reading == Reading::Number) {
                    event.startTime = time;
                    shift = std::min(shift, time);
                }
            }
            event.payload = e.attribute("payload").value();
            anim.events.push_back(std::move(event));
        }
    }
    anim.firstKeyOrEventNegativeTime = shift;
    return anim;
}

std::vector<FaceAnimationFile::Bone> ReadBones(const pugi::xml_node& bones, ReadState& state)
{
    std::vector<FaceAnimationFile::Bone> out;
    for (pugi::xml_node b : bones.children("bone")) {
        FaceAnimationFile::Bone bone{b.attribute("name").value(), b.text().get()};
        // The transform is parsed when it is imported; only a damaged number is looked for here.
        Fields fields(bone.text);
        // Fields that are not numbers pass here and stay in the bone's text; only nan and inf stop
        // the reading.
        for (uint64_t i = 0, n = Fields::Count(bone.text); i < n; ++i) {
            float number = 0;
            std::string_view field = fields.Next();
            if (!state.Finite(ReadNumber(field, number), field,
                              [&] { return "a value of bone " + platform::QuotedExcerpt(bone.name); }))
                return out;
        }
        out.push_back(std::move(bone));
    }
    return out;
}

// Turns the parsed tree into records. A missing actor or an unreadable scale factor fails at once,
// while damage and an exceeded key budget are collected in the state and checked at the end. An
// absent scale factor is no error and leaves the field empty.
std::optional<FaceAnimationFile> FromDocument(const pugi::xml_document& doc, std::string* error)
{
    auto fail = [error](std::string why) -> std::optional<FaceAnimationFile> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    pugi::xml_node actor = doc.child("actor");
    if (!actor)
        return fail("no actor element");

    FaceAnimationFile file;
    if (pugi::xml_attribute scale = actor.attribute("scalefactor")) {
        float value = 0;
        if (ReadNumber(scale.value(), value) != Reading::Number)
            return fail("the scale factor is not a number");
        file.scaleFactor = value;
    }
    ReadState state;
    if (pugi::xml_node graph = actor.child("face_graph")) {
        file.hasFaceGraph = true;
        // Links are looked for in every face_graph element, whereas the bones and nodes below come
        // from the first one alone.
        for (pugi::xml_node g : actor.children("face_graph"))
            if (g.child("links").child("link"))
                file.hasLinks = true;
        file.referenceBones = ReadBones(graph.child("bones"), state);
        for (pugi::xml_node node : graph.child("nodes").children("node"))
            if (pugi::xml_node bones = node.child("bones"))
                file.nodes.push_back({node.attribute("name").value(), ReadBones(bones, state)});
    }
    for (pugi::xml_node group : actor.child("animation_groups").children("animation_group")) {
        // Once damage is known the file will be refused, so the remaining groups need not be read.
        if (!state.damage.empty())
            break;
        FaceAnimationFile::Group g{group.attribute("name").value(), {}};
        for (pugi::xml_node anim : group.children("animation"))
            g.animations.push_back(ReadAnimation(anim, state));
        file.groups.push_back(std::move(g));
    }
    // Damage is tested before the key limit, so a file with both reports the damage.
    if (!state.damage.empty())
        return fail("the file is damaged: " + state.damage);
    if (state.tooManyKeys)
        return fail("the file holds more than " + std::to_string(FaceAnimationFile::kMaxKeys) + " keys");
    return file;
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
    // load_buffer works on its own copy, so the caller's text stays unchanged.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), kParseOptions);
    if (!parsed) {
        if (error)
            *error = std::string("not XML: ") + parsed.description() + " at offset " +
                     std::to_string(parsed.offset);
        return std::nullopt;
    }
    return FromDocument(doc, error);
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
    // The stream was opened at its end, so the position is the size. A failed tellg returns -1,
    // which becomes a huge unsigned value and is refused by the limit below.
    auto size = static_cast<uint64_t>(in.tellg());
    if (size > kMaxFileBytes)
        return fail("the file is larger than 64 MiB");
    // The bytes are held once: the document is parsed in place, its texts pointing into them.
    std::unique_ptr<char[]> bytes(new char[std::max<uint64_t>(size, 1)]);
    // Reading must go back to the start first, as opening with ate left the position at the end.
    in.seekg(0);
    in.read(bytes.get(), static_cast<std::streamsize>(size));
    if (!in)
        return fail("cannot read " + path);
    // Declared after the bytes so that it is destroyed before them: its nodes point into that
    // buffer. The returned records own their strings and outlive both.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer_inplace(bytes.get(), size, kParseOptions);
    if (!parsed)
        return fail(std::string("not XML: ") + parsed.description() + " at offset " +
                    std::to_string(parsed.offset));
    return FromDocument(doc, error);
}

} // namespace roleplay
