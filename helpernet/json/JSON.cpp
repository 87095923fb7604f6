/*
 * Holds the parts of the JSON code that need no templates: string escaping, writing an untyped
 * JsonValue tree, and helpers for the typed mapper. WriteTree walks the tree recursively and
 * appends to one output string. Lists and maps put a comma after each item and rely on Close to
 * take the last one off. TextOf and CannotHold serve the mapping side, giving a value's plain text
 * or throwing when a target cannot take it.
 */
#include "helpernet/json/JSON.h"

#include "helpernet/json/JSONDeserializer.h"

namespace ZarvoHelper::Net {

bool JSON::IgnoreProperty(const MemberInfo& property)
{
    // Skips indexed properties, which need an argument to be read, and those flagged
    // MachineryType.
    return property.IndexParameters > 0 || property.MachineryType;
}

// Returns the text without surrounding quotes; WriteQuoted adds those.
std::string JSON::EscapeString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Goes through the text once and takes an escape as a pair, so a backslash, a backslash and an n
// become one backslash and an n, not a line break.
std::string JSON::UnescapeString(std::string_view text)
{
    if (text.find('\\') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash at the very end has no partner and is copied as it is.
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char next = text[i + 1];
        char decoded = 0;
        switch (next) {
        case 't':
            decoded = '\t';
            break;
        case 'r':
            decoded = '\r';
            break;
        case 'n':
            decoded = '\n';
            break;
        case 'f':
            decoded = '\f';
            break;
        case 'b':
            decoded = '\b';
            break;
        case '"':
        case '/':
        case '\\':
            decoded = next;
            break;
        default:
            // Any other pair, escapes by character code included, stays as it is.
            out += c;
            // Leaves the index on the backslash, so the next turn copies the character after it.
            continue;
        }
        out += decoded;
        ++i;
    }
    return out;
}

JsonValue JSON::Deserialize(std::string_view text)
{
    return JSONDeserializer(text).Deserialize();
}

// Removes the prefix at most once; text without it comes back unchanged.
std::string JSON::ChopStart(std::string_view text, std::string_view prefix)
{
    if (text.starts_with(prefix))
        text.remove_prefix(prefix.size());
    return std::string(text);
}

std::string JSON::ChopEnd(std::string_view text, std::string_view suffix)
{
    if (text.ends_with(suffix))
        text.remove_suffix(suffix.size());
    return std::string(text);
}

void JSON::WriteQuoted(std::string& out, std::string_view text)
{
    out += '"';
    out += EscapeString(text);
    out += '"';
}

void JSON::Close(std::string& out, char bracket)
{
    // "[1,2," becomes "[1,2]", while an empty list's "[" has no comma to drop and becomes "[]". A
    // comma inside a text is not at risk, because a closing quote follows it.
    if (!out.empty() && out.back() == ',')
        out.pop_back();
    out += bracket;
}

void JSON::WriteTree(std::string& out, const JsonValue& value)
{
    using K = JsonValue::Kind;
    if (value.QuotedText()) {
        // A number that came quoted goes back quoted, so text such as "0123" survives.
        WriteQuoted(out, *value.QuotedText());
        return;
    }
    switch (value.kind()) {
    case K::None:
        out += "null";
        break;
    case K::Bool:
        out += value.AsBool() ? "true" : "false";
        break;
    case K::Decimal:
        out += value.AsDecimal().ToString();
        break;
    case K::Float:
        out += NumberFormat::FormatFloat(value.AsFloat());
        break;
    case K::Double:
        out += NumberFormat::FormatDouble(value.AsDouble());
        break;
    case K::Text:
        WriteQuoted(out, value.AsText());
        break;
    case K::List:
        out += '[';
        for (const JsonValue& item : value.AsList()) {
            WriteTree(out, item);
            // Written after the last item too; Close removes it.
            out += ',';
        }
        Close(out, ']');
        break;
    case K::Map:
        out += '{';
        for (const auto& [key, item] : value.AsMap()) {
            WriteQuoted(out, key);
            out += ':';
            WriteTree(out, item);
            out += ',';
        }
        Close(out, '}');
        break;
    }
}

// The text a string target receives. Booleans become "True" or "False" here, unlike the lower-case
// words of the JSON output, and a none, a list or a map gives no text.
std::optional<std::string> JSON::TextOf(const JsonValue& value)
{
    using K = JsonValue::Kind;
    // Quoted text stays the text it was, digits or not.
    if (value.QuotedText())
        return *value.QuotedText();
    switch (value.kind()) {
    case K::Text:
        return value.AsText();
    case K::Bool:
        return value.AsBool() ? "True" : "False";
    case K::Decimal:
        return value.AsDecimal().ToString();
    case K::Float:
        return NumberFormat::FormatFloat(value.AsFloat());
    case K::Double:
        return NumberFormat::FormatDouble(value.AsDouble());
    default:
        return std::nullopt;
    }
}

void JSON::CannotHold(const JsonValue& value, const char* target)
{
    // Indexed by the kind's number, so the entries must follow the order of the JsonValue::Kind
    // enumerators. A kind added there needs its entry here at the same place.
    static constexpr const char* kKinds[] = {"none", "a boolean", "a decimal", "a float",
                                             "a double", "a text", "a list", "a map"};
    throw JsonException(std::string("Cannot map ") + kKinds[static_cast<int>(value.kind())] + " onto " + target);
}

} // namespace ZarvoHelper::Net
