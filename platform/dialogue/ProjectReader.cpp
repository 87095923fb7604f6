#include "platform/dialogue/ProjectReader.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

namespace dialogue {

namespace {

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

int Int(const pugi::xml_node& node, const char* name, int fallback = -1)
{
    std::string_view v = node.attribute(name).value();
    int out = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), out);
    return error == std::errc{} && end == v.data() + v.size() && !v.empty() ? out : fallback;
}

FieldList Fields(const pugi::xml_node& owner)
{
    std::vector<Field> fields;
    for (pugi::xml_node f : owner.child("Fields").children("Field"))
        fields.push_back({f.child_value("Title"), f.child_value("Value"), f.attribute("Type").value()});
    return FieldList(std::move(fields));
}

DialogueEntry Entry(const pugi::xml_node& node, int conversationId)
{
    DialogueEntry e;
    e.id = Int(node, "ID");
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
    e.fields = Fields(node);
    for (pugi::xml_node l : node.child("OutgoingLinks").children("Link")) {
        Link link;
        link.originConversationID = Int(l, "OriginConvoID", conversationId);
        link.originDialogueID = Int(l, "OriginDialogID", e.id);
        link.destinationConversationID = Int(l, "DestinationConvoID", conversationId);
        link.destinationDialogueID = Int(l, "DestinationDialogID");
        link.isConnector = Bool(l, "IsConnector");
        link.priority = ParseConditionPriority(l.attribute("Priority").value());
        e.outgoingLinks.push_back(link);
    }
    return e;
}

} // namespace

ProjectReader::Result ProjectReader::FromText(std::string_view xml)
{
    if (xml.size() > kMaxProjectBytes)
        return Failure("Conversation project too large: " + std::to_string(xml.size()) + " bytes (at most " +
                       std::to_string(kMaxProjectBytes) + ")");
    pugi::xml_document doc;
    // Default options: no DTD processing, only the predefined entities.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!parsed)
        return Failure(std::string("Conversation project is not well-formed XML: ") + parsed.description() +
                       " at offset " + std::to_string(parsed.offset));
    pugi::xml_node root = doc.child("ChatMapperProject");
    if (!root)
        return Failure("Conversation project has no ChatMapperProject root");

    std::vector<Actor> actors;
    std::vector<Conversation> conversations;
    pugi::xml_node assets = root.child("Assets");
    for (pugi::xml_node a : assets.child("Actors").children("Actor"))
        actors.push_back({Int(a, "ID"), Fields(a)});
    for (pugi::xml_node c : assets.child("Conversations").children("Conversation")) {
        Conversation conversation;
        conversation.id = Int(c, "ID");
        conversation.fields = Fields(c);
        for (pugi::xml_node e : c.child("DialogEntries").children("DialogEntry"))
            conversation.dialogueEntries.push_back(Entry(e, conversation.id));
        conversations.push_back(std::move(conversation));
    }
    return {std::make_shared<const Project>(root.attribute("Title").value(), std::move(actors),
                                            std::move(conversations)),
            {}};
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
    std::string text(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(text.data(), size))
        return Failure("Conversation project cannot be read: " + path);
    return FromText(text);
}

} // namespace dialogue
