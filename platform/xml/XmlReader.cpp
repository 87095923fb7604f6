/*
 * Reads a UTF-8 XML document one token at a time. Next dispatches on the character at _pos to
 * ReadText or ReadMarkup, which return nothing for what the caller need not see, such as comments,
 * and Next then carries on. The stack _open checks that tags nest, and _pendingEnd supplies the
 * end of an empty element on the following call. The first fault goes through Fail and is final:
 * later calls to Next return Error. Names and undecoded text are cut straight out of the document,
 * so its characters must outlive the reader.
 */
#include "platform/xml/XmlReader.h"

#include "engine/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

namespace platform::xml {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 up are accepted as they are, so a name in another script is taken whole without
// decoding it. The cast is needed because isalpha is undefined for a negative char.
bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || c == ':' || u >= 0x80;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// A control character other than tab and the line ends is no XML character.
bool IsForbidden(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Leaves out zero, most control characters, the surrogates D800 to DFFF, and FFFE and FFFF, so a
// reference cannot bring in a character that XML excludes.
bool IsXmlCodePoint(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// "#N" or "#xH" naming an XML character, appended as UTF-8; false for anything else.
bool AppendCharacterReference(std::string_view ref, std::string& out)
{
    if (ref.size() < 2 || ref[0] != '#')
        return false;
    const bool hex = ref[1] == 'x';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    uint32_t code = 0;
    // The whole of the digits must be used and fit in 32 bits: "#x41" gives 'A', while "#38a",
    // "#x" and an overflowing number are refused. A capital "#X41" is refused too, since the X is
    // then read as a decimal digit.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        !IsXmlCodePoint(code))
        return false;
    engine::AppendUtf8(out, code);
    return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Limits how much of the document's own text goes into an error message, however long a name is.
std::string Shown(std::string_view name)
{
    return std::string(name.substr(0, 64));
}

} // namespace

// Skips a UTF-8 byte order mark. A UTF-16 mark, or a zero among the first two bytes as in '<'
// written in UTF-16, is recorded as a failure, which the first call to Next reports.
XmlReader::XmlReader(std::string_view document) : _doc(document)
{
    if (_doc.starts_with("\xEF\xBB\xBF"))
        _pos = 3;
    else if (_doc.starts_with("\xFE\xFF") || _doc.starts_with("\xFF\xFE") ||
             (_doc.size() >= 2 && (_doc[0] == '\0' || _doc[1] == '\0')))
        Fail("the document is not UTF-8", 0);
}

// Keeps the first error and its offset, so a later failure cannot hide the cause. Returning
// Token::Error lets callers report and leave in one statement.
XmlReader::Token XmlReader::Fail(std::string error, size_t offset)
{
    if (!_failed) {
        _failed = true;
        _error = std::move(error);
        _errorOffset = offset;
    }
    return Token::Error;
}

// Searches the current start tag's attributes in document order, so the first wins if a name is
// given twice. The pointer lasts until the next call to Next, which clears them.
const std::string* XmlReader::Attribute(std::string_view name) const
{
    for (const Attr& a : _attributes)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

XmlReader::Token XmlReader::Next()
{
    if (_failed)
        return Token::Error;
    _attributes.clear();
    // The second half of an element such as <a/>: its start was reported by the previous call, and
    // no characters are left to read for its end.
    if (_pendingEnd) {
        _pendingEnd = false;
        _name = _open.back();
        _open.pop_back();
        return Token::EndElement;
    }
    while (_pos < _doc.size()) {
        std::optional<Token> token = _doc[_pos] == '<' ? ReadMarkup() : ReadText();
        if (token)
            return *token;
    }
    // Running out of characters is a proper end only when every element is closed and a root was
    // seen. Calling again after End gives End again.
    if (!_open.empty())
        return Fail("the document ends inside the element <" + Shown(_open.back()) + ">", _doc.size());
    if (!_rootSeen)
        return Fail("no root element", _doc.size());
    return Token::End;
}

std::optional<XmlReader::Token> XmlReader::ReadText()
{
    const size_t start = _pos;
    const size_t lt = std::min(_doc.find('<', _pos), _doc.size());
    const std::string_view raw = _doc.substr(start, lt - start);
    _pos = lt;
    // Indentation between tags is not reported, inside the root or outside it. The test looks at
    // the characters as written, so a blank written as &#32; does count as text.
    if (std::all_of(raw.begin(), raw.end(), IsSpace))
        return std::nullopt;
    if (_open.empty())
        return Fail("text outside the root element", start);
    // Text without references or carriage returns needs no copy, only the check for control
    // characters that Decode would otherwise make.
    if (raw.find_first_of("&\r") == std::string_view::npos) {
        for (size_t i = 0; i < raw.size(); ++i)
            if (IsForbidden(raw[i]))
                return Fail("a control character XML does not allow", start + i);
        _text = raw;
        return Token::Text;
    }
    _decoded.clear();
    if (!Decode(raw, start, false, _decoded))
        return Token::Error;
    _text = _decoded;
    return Token::Text;
}

std::optional<XmlReader::Token> XmlReader::ReadMarkup()
{
    const size_t start = _pos;
    const std::string_view rest = _doc.substr(_pos);
    if (rest.starts_with("<?")) {
        const size_t end = rest.find("?>");
        if (end == std::string_view::npos)
            return Fail("an unterminated processing instruction", start);
        const std::string_view body = rest.substr(2, end - 2);
        _pos += end + 2;
        // The target runs up to the first blank, or over the whole body when there is none.
        const std::string_view target = body.substr(0, std::min(body.size(), body.find_first_of(" \t\r\n")));
        if (target.empty())
            return Fail("a processing instruction without a target", start);
        if (EqualsIgnoringCase(target, "xml") && !CheckDeclaration(body, start))
            return Token::Error;
        return std::nullopt;
    }
    if (rest.starts_with("<!--")) {
        // Starts after the opening four characters, so that in "<!-->" the opening dashes are not
        // taken for the closing ones.
        const size_t end = rest.find("-->", 4);
        if (end == std::string_view::npos)
            return Fail("an unterminated comment", start);
        _pos += end + 3;
        return std::nullopt;
    }
    // A section is a token of its own, even when empty: text, a section and more text come out as
    // three Text tokens.
    if (rest.starts_with("<![CDATA[")) {
        if (_open.empty())
            return Fail("a CDATA section outside the root element", start);
        const size_t end = rest.find("]]>", 9);
        if (end == std::string_view::npos)
            return Fail("an unterminated CDATA section", start);
        const std::string_view raw = rest.substr(9, end - 9);
        _pos += end + 3;
        // References are not replaced in here, so '&' stays as it is; only line ends are unified.
        // "a\r\nb\rc" becomes "a\nb\nc".
        if (raw.find('\r') == std::string_view::npos) {
            _text = raw;
        } else {
            _decoded.clear();
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\r') {
                    _decoded += '\n';
                    if (i + 1 < raw.size() && raw[i + 1] == '\n')
                        ++i;
                } else {
                    _decoded += raw[i];
                }
            }
            _text = _decoded;
        }
        return Token::Text;
    }
    if (rest.starts_with("<!DOCTYPE")) {
        if (_rootSeen)
            return Fail("a document type after the root element", start);
        if (!SkipDocumentType())
            return Token::Error;
        return std::nullopt;
    }
    // Has to come after the known "<!" forms, which it would otherwise swallow.
    if (rest.starts_with("<!"))
        return Fail("unknown markup", start);
    if (rest.starts_with("</"))
        return ReadEndTag();
    return ReadStartTag();
}

// Looks at the encoding and nothing else in the declaration. Without one the document counts as
// UTF-8; US-ASCII passes because it is a subset of it.
bool XmlReader::CheckDeclaration(std::string_view declaration, size_t offset)
{
    const size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return true;
    std::string_view rest = declaration.substr(at + 8);
    while (!rest.empty() && (IsSpace(rest.front()) || rest.front() == '='))
        rest.remove_prefix(1);
    if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) {
        Fail("a malformed XML declaration", offset);
        return false;
    }
    // The value ends at the same kind of quote that opened it.
    const size_t close = rest.find(rest.front(), 1);
    if (close == std::string_view::npos) {
        Fail("a malformed XML declaration", offset);
        return false;
    }
    const std::string_view encoding = rest.substr(1, close - 1);
    if (EqualsIgnoringCase(encoding, "utf-8") || EqualsIgnoringCase(encoding, "utf8") ||
        EqualsIgnoringCase(encoding, "us-ascii"))
        return true;
    Fail("the encoding \"" + Shown(encoding) + "\" is not read (UTF-8 only)", offset);
    return false;
}

// Finds the closing '>' without interpreting what lies between. In <!DOCTYPE a [<!ENTITY b "x>">]>
// the quoted '>' is jumped over, the next one is ignored because the depth is 1, and the last one
// ends it. None of the declarations are kept.
bool XmlReader::SkipDocumentType()
{
    const size_t start = _pos;
    int depth = 0;
    for (size_t i = _pos + 9; i < _doc.size(); ++i) {
        const char c = _doc[i];
        if (c == '"' || c == '\'') {
            const size_t close = _doc.find(c, i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            _pos = i + 1;
            return true;
        }
    }
    Fail("an unterminated document type", start);
    return false;
}

// Leaves _pos on the first character after the name, or unmoved when no name starts there.
bool XmlReader::ReadName(std::string_view& name)
{
    const size_t start = _pos;
    if (_pos >= _doc.size() || !IsNameStart(_doc[_pos]))
        return false;
    while (_pos < _doc.size() && IsNameChar(_doc[_pos]))
        ++_pos;
    name = _doc.substr(start, _pos - start);
    return true;
}

XmlReader::Token XmlReader::ReadStartTag()
{
    const size_t start = _pos;
    ++_pos;
    if (_open.empty() && _rootSeen)
        return Fail("a second root element", start);
    std::string_view name;
    if (!ReadName(name))
        return Fail("a malformed start tag", start);
    while (true) {
        // Comparing positions shows whether a blank came before the next attribute: <a b="1"
        // c="2"> passes, <a b="1"c="2"> fails.
        const size_t before = _pos;
        while (_pos < _doc.size() && IsSpace(_doc[_pos]))
            ++_pos;
        if (_pos >= _doc.size())
            return Fail("the document ends inside the start tag <" + Shown(name) + ">", start);
        if (_doc[_pos] == '>') {
            ++_pos;
            break;
        }
        if (_doc[_pos] == '/') {
            if (_pos + 1 >= _doc.size() || _doc[_pos + 1] != '>')
                return Fail("a malformed start tag <" + Shown(name) + ">", _pos);
            _pos += 2;
            _pendingEnd = true;
            break;
        }
        if (_pos == before)
            return Fail("attributes of <" + Shown(name) + "> not apart", _pos);
        Attr attr;
        const size_t attrAt = _pos;
        if (!ReadName(attr.name))
            return Fail("a malformed attribute in <" + Shown(name) + ">", attrAt);
        while (_pos < _doc.size() && IsSpace(_doc[_pos]))
            ++_pos;
        if (_pos >= _doc.size() || _doc[_pos] != '=')
            return Fail("the attribute " + Shown(attr.name) + " has no value", attrAt);
        ++_pos;
        while (_pos < _doc.size() && IsSpace(_doc[_pos]))
            ++_pos;
        if (_pos >= _doc.size() || (_doc[_pos] != '"' && _doc[_pos] != '\''))
            return Fail("the value of the attribute " + Shown(attr.name) + " is not quoted", _pos);
        const char quote = _doc[_pos];
        const size_t close = _doc.find(quote, _pos + 1);
        if (close == std::string_view::npos)
            return Fail("the value of the attribute " + Shown(attr.name) + " is not closed", _pos);
        const std::string_view raw = _doc.substr(_pos + 1, close - _pos - 1);
        // XML allows '<' in a value only as a reference. It is looked for before decoding, so &lt;
        // is still accepted.
        if (const size_t lt = raw.find('<'); lt != std::string_view::npos)
            return Fail("a '<' in the value of the attribute " + Shown(attr.name), _pos + 1 + lt);
        if (!Decode(raw, _pos + 1, true, attr.value))
            return Token::Error;
        _pos = close + 1;
        _attributes.push_back(std::move(attr));
    }
    // Set once the tag has been read to its end. From here on another element outside this one is
    // a second root.
    _rootSeen = true;
    _name = name;
    _open.push_back(name); // an empty element's is taken off by the next call, which reports its end
    return Token::StartElement;
}

XmlReader::Token XmlReader::ReadEndTag()
{
    const size_t start = _pos;
    _pos += 2;
    std::string_view name;
    if (!ReadName(name))
        return Fail("a malformed end tag", start);
    while (_pos < _doc.size() && IsSpace(_doc[_pos]))
        ++_pos;
    if (_pos >= _doc.size() || _doc[_pos] != '>')
        return Fail("a malformed end tag </" + Shown(name) + ">", start);
    ++_pos;
    // Guards the look at the top of the stack below, which must not be empty.
    if (_open.empty())
        return Fail("the end tag </" + Shown(name) + "> closes no element", start);
    // Names are compared exactly, case included, so <a></A> is an error.
    if (_open.back() != name)
        return Fail("the end tag </" + Shown(name) + "> does not match <" + Shown(_open.back()) + ">", start);
    _open.pop_back();
    _name = name;
    return Token::EndElement;
}

bool XmlReader::Decode(std::string_view raw, size_t offset, bool attribute, std::string& out)
{
    // The result is never longer than the input, as a reference takes more characters than the
    // bytes it stands for, so one reservation is enough.
    out.reserve(out.size() + raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (IsForbidden(c)) {
            Fail("a control character XML does not allow", offset + i);
            return false;
        }
        if (c == '\r') {
            // A carriage return and line feed pair counts as one line end, giving one blank in an
            // attribute and one newline in text.
            out += attribute ? ' ' : '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            continue;
        }
        // Only characters written literally are turned into blanks; a newline written as &#10;
        // takes the path below and stays a newline.
        if (attribute && (c == '\t' || c == '\n')) {
            out += ' ';
            continue;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        // Only the predefined entities and character references are replaced; any other '&'
        // stays as written (no entity is ever defined, so none can be expanded).
        const size_t semi = raw.find(';', i + 1);
        const std::string_view ref =
            semi == std::string_view::npos ? std::string_view() : raw.substr(i + 1, semi - i - 1);
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (!AppendCharacterReference(ref, out)) {
            // Only the '&' is copied and the scan goes on right after it. In "a & b &lt; c" the
            // first '&' reaches to the ';' of the second, matches nothing and stays, and &lt; is
            // still replaced in its turn.
            out += c;
            continue;
        }
        // Goes on after the ';', so what was put in is not read again: "&amp;lt;" becomes "&lt;",
        // not "<".
        i = semi;
    }
    return true;
}

} // namespace platform::xml
