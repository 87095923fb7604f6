#include "platform/dialogue/ProjectReader.h"

#include "platform/LogExcerpt.h"
#include "platform/xml/ElementWalk.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace dialogue {

namespace {

ProjectReader::Result Failure(std::string error)
{
    return {std::make_shared<const Project>(), std::move(error)};
}

bool IsTrue(const std::string* value)
{
    if (!value || value->size() != 4)
        return false;
    const std::string& v = *value;
    return std::tolower(static_cast<unsigned char>(v[0])) == 't' &&
           std::tolower(static_cast<unsigned char>(v[1])) == 'r' &&
           std::tolower(static_cast<unsigned char>(v[2])) == 'u' &&
           std::tolower(static_cast<unsigned char>(v[3])) == 'e';
}

std::optional<std::string> Copy(const std::string* value)
{
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// An id attribute's number; `fallback` when the attribute is absent. A text that is not a number,
// or an absent id without a fallback, is a fault told by `owner`, and the id is -1.
int Id(const std::optional<std::string>& attribute, const char* name, std::optional<int> fallback,
       const std::function<std::string()>& owner, std::string& fault)
{
    if (!attribute && fallback)
        return *fallback;
    std::string_view v = attribute ? std::string_view(*attribute) : std::string_view();
    int out = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (error == std::errc{} && end == v.data() + v.size() && !v.empty())
        return out;
    if (fault.empty())
        fault = owner() + " has " +
                (attribute ? "the " + std::string(name) + " " + platform::QuotedExcerpt(v) + ", not a number"
                           : "no " + std::string(name));
    return -1;
}

std::string Quoted(const FieldList& fields)
{
    return platform::QuotedExcerpt(fields.LookupValue("Title"));
}

// Every link must lead to an entry of the project (and conversation ids be unique, since the
// runtime keeps the first of equal ids): one that does not would end a conversation early, and the
// conversations never reached would be scored as if the trainee had passed them.
std::string CheckLinks(const std::vector<Conversation>& conversations)
{
    // A conversation whose id an earlier one holds never reaches the runtime's database.
    std::set<int> ids;
    for (const Conversation& c : conversations)
        if (!ids.insert(c.id).second)
            return "conversation " + Quoted(c.fields) + " has the ID " + std::to_string(c.id) +
                   " of an earlier conversation";
    std::set<std::pair<int, int>> entries;
    for (const Conversation& c : conversations)
        for (const DialogueEntry& e : c.dialogueEntries)
            entries.emplace(c.id, e.id);
    for (const Conversation& c : conversations)
        for (const DialogueEntry& e : c.dialogueEntries)
            for (const Link& link : e.outgoingLinks)
                if (!entries.contains({link.destinationConversationID, link.destinationDialogueID}))
                    return "entry " + std::to_string(c.id) + ":" + std::to_string(e.id) + " " +
                           Quoted(e.fields) + " links to entry " +
                           std::to_string(link.destinationConversationID) + ":" +
                           std::to_string(link.destinationDialogueID) + ", which the project does not hold";
    return {};
}

// Builds the project as the reader passes through the document, so that no tree of it is kept
// beside the records. What is read follows the first element of each name the format gives one
// of (the first "Assets", its first "Actors" and "Conversations", a record's first "Fields", a
// field's first "Title" and "Value", an entry's first "OutgoingLinks", "ConditionsString" and
// "UserScript") and every element of the names it lists; an element's text is its first run of
// character data or CDATA section. Anything else is passed over.
class ProjectBuilder {
public:
    ProjectReader::Result Read(std::string_view xml);

private:
    enum class Role : uint8_t {
        Skip,
        Document,
        Root,
        Assets,
        Actors,
        Actor,
        Conversations,
        Conversation,
        DialogEntries,
        DialogEntry,
        Fields,
        Field,
        FieldTitle,
        FieldValue,
        OutgoingLinks,
        Link,
        ConditionsString,
        UserScript,
    };
    using Frame = platform::xml::ElementFrame<Role>;
    // A link's attributes as written: its ids fall back on the entry's, known at the entry's end.
    struct RawLink {
        std::optional<std::string> originConversation, originEntry, destinationConversation, destinationEntry;
        bool isConnector{false};
        ConditionPriority priority{ConditionPriority::Normal};
    };

    // The walk's steps (platform::xml::WalkElements).
    template <typename R, typename B>
    friend bool platform::xml::WalkElements(platform::xml::XmlReader&, R, B&);
    Role ChildRole(Frame& parent, std::string_view name) const;
    void Start(Role role, Role parent);
    void End(const Frame& frame);
    void Text(Role role, std::string_view text);
    void EndEntry();
    void EndConversation();

    const platform::xml::XmlReader* _reader{nullptr};
    bool _rootFound{false};
    std::string _title;
    std::vector<Actor> _actors;
    std::vector<Conversation> _conversations;
    std::optional<std::string> _id; // of the actor or conversation being read
    std::optional<std::string> _entryId;
    std::vector<RawLink> _links; // of the entry being read
    std::vector<Field> _fields;  // of the record being read
    Role _fieldsOwner{Role::Skip};
    // The first fault among the actors, and among the conversations (read after the actors, as
    // the format lists them); the first of a conversation's own, kept until its end.
    std::string _actorFault, _conversationFault, _entryFault;
};

ProjectBuilder::Role ProjectBuilder::ChildRole(Frame& parent, std::string_view name) const
{
    auto first = [&parent](unsigned bit, Role role) {
        if (parent.seen & bit)
            return Role::Skip;
        parent.seen |= bit;
        return role;
    };
    switch (parent.role) {
    case Role::Document:
        return name == "ChatMapperProject" ? first(1, Role::Root) : Role::Skip;
    case Role::Root:
        return name == "Assets" ? first(1, Role::Assets) : Role::Skip;
    case Role::Assets:
        if (name == "Actors")
            return first(1, Role::Actors);
        return name == "Conversations" ? first(2, Role::Conversations) : Role::Skip;
    case Role::Actors:
        return name == "Actor" ? Role::Actor : Role::Skip;
    case Role::Actor:
        return name == "Fields" ? first(1, Role::Fields) : Role::Skip;
    case Role::Conversations:
        return name == "Conversation" ? Role::Conversation : Role::Skip;
    case Role::Conversation:
        if (name == "Fields")
            return first(1, Role::Fields);
        return name == "DialogEntries" ? first(2, Role::DialogEntries) : Role::Skip;
    case Role::DialogEntries:
        return name == "DialogEntry" ? Role::DialogEntry : Role::Skip;
    case Role::DialogEntry:
        if (name == "Fields")
            return first(1, Role::Fields);
        if (name == "OutgoingLinks")
            return first(2, Role::OutgoingLinks);
        if (name == "ConditionsString")
            return first(4, Role::ConditionsString);
        return name == "UserScript" ? first(8, Role::UserScript) : Role::Skip;
    case Role::Fields:
        return name == "Field" ? Role::Field : Role::Skip;
    case Role::Field:
        if (name == "Title")
            return first(1, Role::FieldTitle);
        return name == "Value" ? first(2, Role::FieldValue) : Role::Skip;
    case Role::OutgoingLinks:
        return name == "Link" ? Role::Link : Role::Skip;
    default:
        return Role::Skip;
    }
}

void ProjectBuilder::Start(Role role, Role parent)
{
    if (role == Role::Fields)
        _fieldsOwner = parent;
    const platform::xml::XmlReader& r = *_reader;
    switch (role) {
    case Role::Root:
        _rootFound = true;
        if (const std::string* title = r.Attribute("Title"))
            _title = *title;
        break;
    case Role::Actor:
        _id = Copy(r.Attribute("ID"));
        _actors.push_back({-1, {}});
        break;
    case Role::Conversation: {
        _id = Copy(r.Attribute("ID"));
        _entryFault.clear();
        Conversation& c = _conversations.emplace_back();
        std::string ignored;
        // The entries name their conversation by this number; its fault is told at its end.
        c.id = Id(
            _id, "ID", std::nullopt, [] { return std::string(); }, ignored);
        break;
    }
    case Role::DialogEntry: {
        _entryId = Copy(r.Attribute("ID"));
        _links.clear();
        DialogueEntry& e = _conversations.back().dialogueEntries.emplace_back();
        e.conversationID = _conversations.back().id;
        e.isRoot = IsTrue(r.Attribute("IsRoot"));
        e.isGroup = IsTrue(r.Attribute("IsGroup"));
        // The format spells the attribute this way.
        const std::string* action = r.Attribute("FalseCondtionAction");
        e.falseConditionAction = action && *action == "Passthrough" ? FalseConditionAction::Passthrough
                                                                    : FalseConditionAction::Block;
        const std::string* priority = r.Attribute("ConditionPriority");
        e.conditionPriority =
            ParseConditionPriority(priority ? std::string_view(*priority) : std::string_view());
        break;
    }
    case Role::Link: {
        RawLink& link = _links.emplace_back();
        link.originConversation = Copy(r.Attribute("OriginConvoID"));
        link.originEntry = Copy(r.Attribute("OriginDialogID"));
        link.destinationConversation = Copy(r.Attribute("DestinationConvoID"));
        link.destinationEntry = Copy(r.Attribute("DestinationDialogID"));
        link.isConnector = IsTrue(r.Attribute("IsConnector"));
        const std::string* priority = r.Attribute("Priority");
        link.priority = ParseConditionPriority(priority ? std::string_view(*priority) : std::string_view());
        break;
    }
    case Role::Fields:
        _fields.clear();
        break;
    case Role::Field: {
        const std::string* type = r.Attribute("Type");
        _fields.push_back({{}, {}, type ? *type : std::string()});
        break;
    }
    default:
        break;
    }
}

void ProjectBuilder::Text(Role role, std::string_view text)
{
    switch (role) {
    case Role::FieldTitle:
        _fields.back().title = text;
        break;
    case Role::FieldValue:
        _fields.back().value = text;
        break;
    case Role::ConditionsString:
        _conversations.back().dialogueEntries.back().conditionsString = text;
        break;
    case Role::UserScript:
        _conversations.back().dialogueEntries.back().userScript = text;
        break;
    default:
        break;
    }
}

void ProjectBuilder::End(const Frame& frame)
{
    const Role role = frame.role;
    switch (role) {
    case Role::Fields: {
        FieldList fields(std::move(_fields));
        _fields = {};
        if (_fieldsOwner == Role::Actor)
            _actors.back().fields = std::move(fields);
        else if (_fieldsOwner == Role::Conversation)
            _conversations.back().fields = std::move(fields);
        else if (_fieldsOwner == Role::DialogEntry)
            _conversations.back().dialogueEntries.back().fields = std::move(fields);
        break;
    }
    case Role::Actor: {
        Actor& actor = _actors.back();
        actor.id = Id(
            _id, "ID", std::nullopt, [&] { return "actor " + platform::QuotedExcerpt(actor.Name()); },
            _actorFault);
        break;
    }
    case Role::DialogEntry:
        EndEntry();
        break;
    case Role::Conversation:
        EndConversation();
        break;
    default:
        break;
    }
}

void ProjectBuilder::EndEntry()
{
    const int conversationId = _conversations.back().id;
    DialogueEntry& e = _conversations.back().dialogueEntries.back();
    e.id = Id(
        _entryId, "ID", std::nullopt,
        [&] { return "entry " + Quoted(e.fields) + " of conversation " + std::to_string(conversationId); },
        _entryFault);
    auto owner = [&] {
        return "a link of entry " + std::to_string(conversationId) + ":" + std::to_string(e.id) + " " +
               Quoted(e.fields);
    };
    e.outgoingLinks.reserve(_links.size());
    for (const RawLink& raw : _links) {
        Link link;
        link.originConversationID =
            Id(raw.originConversation, "OriginConvoID", conversationId, owner, _entryFault);
        link.originDialogueID = Id(raw.originEntry, "OriginDialogID", e.id, owner, _entryFault);
        link.destinationConversationID =
            Id(raw.destinationConversation, "DestinationConvoID", conversationId, owner, _entryFault);
        link.destinationDialogueID =
            Id(raw.destinationEntry, "DestinationDialogID", std::nullopt, owner, _entryFault);
        link.isConnector = raw.isConnector;
        link.priority = raw.priority;
        e.outgoingLinks.push_back(link);
    }
    _links.clear();
}

void ProjectBuilder::EndConversation()
{
    Conversation& c = _conversations.back();
    // The conversation's own fault comes before those of its entries.
    std::string fault;
    Id(
        _id, "ID", std::nullopt, [&] { return "conversation " + Quoted(c.fields); }, fault);
    if (fault.empty())
        fault = std::move(_entryFault);
    if (_conversationFault.empty())
        _conversationFault = std::move(fault);
    _entryFault.clear();
}

ProjectReader::Result ProjectBuilder::Read(std::string_view xml)
{
    platform::xml::XmlReader reader(xml);
    _reader = &reader;
    if (!platform::xml::WalkElements(reader, Role::Document, *this))
        return Failure("Conversation project is not well-formed XML: " + reader.Error() + " at offset " +
                       std::to_string(reader.ErrorOffset()));
    if (!_rootFound)
        return Failure("Conversation project has no ChatMapperProject root");
    std::string fault = !_actorFault.empty() ? _actorFault : _conversationFault;
    if (fault.empty())
        fault = CheckLinks(_conversations);
    if (!fault.empty())
        return Failure("Conversation project refused: " + fault);
    return {std::make_shared<const Project>(std::move(_title), std::move(_actors), std::move(_conversations)),
            {}};
}

} // namespace

ProjectReader::Result ProjectReader::FromText(std::string_view xml)
{
    if (xml.size() > kMaxProjectBytes)
        return Failure("Conversation project too large: " + std::to_string(xml.size()) + " bytes (at most " +
                       std::to_string(kMaxProjectBytes) + ")");
    return ProjectBuilder().Read(xml);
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
    // The bytes are held once, while the project is read from them.
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return Failure("Conversation project cannot be read: " + path);
    return ProjectBuilder().Read(bytes);
}

} // namespace dialogue
