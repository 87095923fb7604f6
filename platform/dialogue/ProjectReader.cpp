#include "platform/dialogue/ProjectReader.h"

#include "platform/LogExcerpt.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <utility>

namespace dialogue {

namespace {

// No DTD processing, only the predefined entities; an element's text is kept on the element rather
// than in a node of its own, which halves the document of a project's many small fields.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

ProjectReader::Result Failure(std::string error)
{
    return {std::make_shared<const Project>(), std::move(error)};
}

bool Bool(const pugi::xml_node& node, const char* name)
{
    std::string_view v = node.attribute(name).value();
    return v.size() == 4 && std::tolower(static_cast<unsigned char>(v[0])) == 't' &&
           std::tolower(static_cast<unsigned char>(v[1])) == 'r' &&
           std::tolower(static_cast<unsigned char>(v[2])) == 'u' &&
           std::tolower(static_cast<unsigned char>(v[3])) == 'e';
}

FieldList Fields(const pugi::xml_node& owner)
{
    std::vector<Field> fields;
    for (pugi::xml_node f : owner.child("Fields").children("Field"))
        fields.push_back({f.child_value("Title"), f.child_value("Value"), f.attribute("Type").value()});
    return FieldList(std::move(fields));
}

// The first fault that makes a project unusable; reading goes on to the end but reports only it.
class Faults {
public:
    bool any() const { return !_first.empty(); }
    const std::string& first() const { return _first; }
    void Add(const std::string& fault)
    {
        if (_first.empty())
            _first = "Conversation project refused: " + fault;
    }

    // An id attribute's number; `fallback` when the attribute is absent. A text that is not a
    // number, or an absent id without a fallback, is a fault told by `owner`.
    int Id(const pugi::xml_node& node, const char* name, std::optional<int> fallback,
           const std::function<std::string()>& owner)
    {
        pugi::xml_attribute attribute = node.attribute(name);
        if (!attribute && fallback)
            return *fallback;
        std::string_view v = attribute.value();
        int out = 0;
        auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), out);
        if (error == std::errc{} && end == v.data() + v.size() && !v.empty())
            return out;
        Add(owner() + " has " +
            (attribute ? "the " + std::string(name) + " " + platform::QuotedExcerpt(v) + ", not a number"
                       : "no " + std::string(name)));
        return -1;
    }

private:
    std::string _first;
};

std::string Quoted(const FieldList& fields)
{
    return platform::QuotedExcerpt(fields.LookupValue("Title"));
}

DialogueEntry Entry(const pugi::xml_node& node, int conversationId, Faults& faults)
{
    DialogueEntry e;
    e.fields = Fields(node);
    e.id = faults.Id(node, "ID", std::nullopt, [&] {
        return "entry " + Quoted(e.fields) + " of conversation " + std::to_string(conversationId);
    });
    e.conversationID = conversationId;
    e.isRoot = Bool(node, "IsRoot");
    e.isGroup = Bool(node, "IsGroup");
    // The format spells the attribute this way.
    e.falseConditionAction = std::string_view(node.attribute("FalseCondtionAction").value()) == "Passthrough"
                                 ? FalseConditionAction::Passthrough
                                 : FalseConditionAction::Block;
    e.conditionPriority = ParseConditionPriority(node.attribute("ConditionPriority").value());
    e.conditionsString = node.child_value("ConditionsString");
    e.userScript = node.child_value("UserScript");
    auto owner = [&] {
        return "a link of entry " + std::to_string(conversationId) + ":" + std::to_string(e.id) + " " +
               Quoted(e.fields);
    };
    for (pugi::xml_node l : node.child("OutgoingLinks").children("Link")) {
        Link link;
        link.originConversationID = faults.Id(l, "OriginConvoID", conversationId, owner);
        link.originDialogueID = faults.Id(l, "OriginDialogID", e.id, owner);
        link.destinationConversationID = faults.Id(l, "DestinationConvoID", conversationId, owner);
        link.destinationDialogueID = faults.Id(l, "DestinationDialogID", std::nullopt, owner);
        link.isConnector = Bool(l, "IsConnector");
        link.priority = ParseConditionPriority(l.attribute("Priority").value());
        e.outgoingLinks.push_back(link);
    }
    return e;
}

// Every link must lead to an entry of the project (and conversation ids be unique, since the
// runtime keeps the first of equal ids): one that does not would end a conversation early, and the
// conversations never reached would be scored as if the trainee had passed them.
void CheckLinks(const std::vector<Conversation>& conversations, Faults& faults)
{
    // A conversation whose id an earlier one holds never reaches the runtime's database.
    std::set<int> ids;
    for (const Conversation& c : conversations)
        if (!ids.insert(c.id).second) {
            faults.Add("conversation " + Quoted(c.fields) + " has the ID " + std::to_string(c.id) +
                       " of an earlier conversation");
            return;
        }
    std::set<std::pair<int, int>> entries;
    for (const Conversation& c : conversations)
        for (const DialogueEntry& e : c.dialogueEntries)
            entries.emplace(c.id, e.id);
    for (const Conversation& c : conversations)
        for (const DialogueEntry& e : c.dialogueEntries)
            for (const Link& link : e.outgoingLinks)
                if (!entries.contains({link.destinationConversationID, link.destinationDialogueID})) {
                    faults.Add("entry " + std::to_string(c.id) + ":" + std::to_string(e.id) + " " +
                               Quoted(e.fields) + " links to entry " +
                               std::to_string(link.destinationConversationID) + ":" +
                               std::to_string(link.destinationDialogueID) +
                               ", which the project does not hold");
                    return;
                }
}

ProjectReader::Result FromDocument(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed)
{
    if (!parsed)
        return Failure(std::string("Conversation project is not well-formed XML: ") + parsed.description() +
                       " at offset " + std::to_string(parsed.offset));
    pugi::xml_node root = doc.child("ChatMapperProject");
    if (!root)
        return Failure("Conversation project has no ChatMapperProject root");

    Faults faults;
    std::vector<Actor> actors;
    std::vector<Conversation> conversations;
    pugi::xml_node assets = root.child("Assets");
    for (pugi::xml_node a : assets.child("Actors").children("Actor")) {
        Actor actor{-1, Fields(a)};
        actor.id = faults.Id(a, "ID", std::nullopt,
                             [&] { return "actor " + platform::QuotedExcerpt(actor.Name()); });
        actors.push_back(std::move(actor));
    }
    for (pugi::xml_node c : assets.child("Conversations").children("Conversation")) {
        Conversation conversation;
        conversation.fields = Fields(c);
        conversation.id =
            faults.Id(c, "ID", std::nullopt, [&] { return "conversation " + Quoted(conversation.fields); });
        for (pugi::xml_node e : c.child("DialogEntries").children("DialogEntry"))
            conversation.dialogueEntries.push_back(Entry(e, conversation.id, faults));
        conversations.push_back(std::move(conversation));
    }
    if (!faults.any())
        CheckLinks(conversations, faults);
    if (faults.any())
        return Failure(faults.first());
    return {std::make_shared<const Project>(root.attribute("Title").value(), std::move(actors),
                                            std::move(conversations)),
            {}};
}

} // namespace

ProjectReader::Result ProjectReader::FromText(std::string_view xml)
{
    if (xml.size() > kMaxProjectBytes)
        return Failure("Conversation project too large: " + std::to_string(xml.size()) + " bytes (at most " +
                       std::to_string(kMaxProjectBytes) + ")");
    pugi::xml_document doc;
    return FromDocument(doc, doc.load_buffer(xml.data(), xml.size(), kParseOptions));
}

ProjectReader::Result ProjectReader::FromFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Failure("Conversation project cannot be read: " + path);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0)
        return Failure("Conversation project cannot be read: " + path);
    if (static_cast<uint64_t>(size) > kMaxProjectBytes)
        return Failure("Conversation project too large: " + path + " (at most " +
                       std::to_string(kMaxProjectBytes) + " bytes)");
    // The bytes are held once: the document is parsed in place, its texts pointing into them.
    std::unique_ptr<char[]> bytes(new char[std::max<size_t>(static_cast<size_t>(size), 1)]);
    in.seekg(0);
    if (!in.read(bytes.get(), size))
        return Failure("Conversation project cannot be read: " + path);
    pugi::xml_document doc;
    return FromDocument(doc, doc.load_buffer_inplace(bytes.get(), static_cast<size_t>(size), kParseOptions));
}

} // namespace dialogue
