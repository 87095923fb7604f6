#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

// A pull reader over one XML document held in memory: the caller takes what it needs as the
// reader passes it, so no tree of the document is kept beside what is made of it. It checks what
// makes a document well-formed (one root element, matching tags, quoted attributes, characters
// XML allows) and reads UTF-8 only. The predefined entities and character references are
// replaced; any other reference stays as written, since a document type is skipped and nothing
// it declares is defined or expanded. The document must outlive the reader.
class XmlReader {
public:
    enum class Token { StartElement, EndElement, Text, End, Error };

    explicit XmlReader(std::string_view document);

    // The next token; End after the root element's end, Error (for good) at the first fault.
    Token Next();

    // The current element's name (StartElement, EndElement).
    std::string_view Name() const { return _name; }
    // The value of the current start element's first attribute of that name, decoded; none when
    // it has no such attribute.
    const std::string* Attribute(std::string_view name) const;
    // A Text token's text: one run of character data between two pieces of markup (references
    // decoded, line ends as "\n"), or one CDATA section. Runs of white space only are passed
    // over; a CDATA section is always given, empty or not.
    std::string_view Text() const { return _text; }

    // What made the document not well-formed, and the byte offset where it was found.
    const std::string& Error() const { return _error; }
    size_t ErrorOffset() const { return _errorOffset; }

private:
    struct Attr {
        std::string_view name;
        std::string value;
    };

    Token Fail(std::string error, size_t offset);
    // The token a piece of the document makes; none for one that makes none (a comment, a
    // declaration, white space), after which reading goes on.
    std::optional<Token> ReadMarkup();
    std::optional<Token> ReadText();
    Token ReadStartTag();
    Token ReadEndTag();
    bool SkipDocumentType();
    bool ReadName(std::string_view& name);
    // Decodes references and line ends of `raw` (found at `offset`) into `out`; attribute values
    // also turn each white-space character into a space. False, with the error set, at a fault.
    bool Decode(std::string_view raw, size_t offset, bool attribute, std::string& out);
    bool CheckDeclaration(std::string_view declaration, size_t offset);

    std::string_view _doc;
    size_t _pos{0};
    std::vector<std::string_view> _open;
    bool _rootSeen{false};
    bool _pendingEnd{false};
    bool _failed{false};
    std::string_view _name;
    std::vector<Attr> _attributes;
    std::string_view _text;
    std::string _decoded;
    std::string _error;
    size_t _errorOffset{0};
};

} // namespace platform::xml
