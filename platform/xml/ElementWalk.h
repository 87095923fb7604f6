#pragma once

#include "platform/xml/XmlReader.h"

#include <vector>

namespace platform::xml {

// One open element of a walk: the role its parent gave it, which of its children that count
// only once were seen (a bit each), and whether its first text was taken.
template <typename Role> struct ElementFrame {
    Role role;
    unsigned seen{0};
    bool textTaken{false};
};

// Walks the reader to the document's end, giving each element a role from its parent's and the
// builder each piece as it passes: `ChildRole(parentFrame, name)`, then `Start(role, parentRole)`
// at a start tag; `Text(role, text)` for an element's first text only; `End(frame)` at its end
// tag. False at the reader's first fault (its Error() says what).
template <typename Role, typename Builder>
bool WalkElements(XmlReader& reader, Role document, Builder& builder)
{
    std::vector<ElementFrame<Role>> frames{{document}};
    for (;;) {
        switch (reader.Next()) {
        case XmlReader::Token::Error:
            return false;
        case XmlReader::Token::End:
            return true;
        case XmlReader::Token::StartElement: {
            const Role parent = frames.back().role;
            const Role role = builder.ChildRole(frames.back(), reader.Name());
            frames.push_back({role});
            builder.Start(role, parent);
            break;
        }
        case XmlReader::Token::EndElement: {
            const ElementFrame<Role> frame = frames.back();
            frames.pop_back();
            builder.End(frame);
            break;
        }
        case XmlReader::Token::Text:
            if (!frames.back().textTaken) {
                frames.back().textTaken = true;
                builder.Text(frames.back().role, reader.Text());
            }
            break;
        }
    }
}

} // namespace platform::xml
