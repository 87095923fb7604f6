/*
 * Runs short documents through the reader's pull loop and compares what comes out. Tokens writes
 * the sequence of tokens as one string, so a single comparison covers their kind, order and
 * content. One test expects the complete string for well-formed input, the other only its end,
 * where the error and its offset stand.
 */
#include "platform/xml/XmlReader.h"

#include <gtest/gtest.h>
#include <string>

using platform::xml::XmlReader;

namespace {

// The tokens of a document, one word each: "<name a=v>" (attributes asked for by `attrs`),
// "</name>", "'text'", or the error with its offset.
std::string Tokens(std::string_view xml, std::initializer_list<const char*> attrs = {})
{
    XmlReader reader(xml);
    std::string out;
    // Next is called until it reports End or Error, the two cases that return. Name, Text and
    // Attribute are read straight after the Next they belong to and copied into the output.
    for (;;) {
        switch (reader.Next()) {
        case XmlReader::Token::StartElement:
            out += "<" + std::string(reader.Name());
            // Attributes appear in the order asked for, not that of the document, and an absent
            // one adds nothing.
            for (const char* a : attrs)
                if (const std::string* v = reader.Attribute(a))
                    out += " " + std::string(a) + "=" + *v;
            out += ">";
            break;
        case XmlReader::Token::EndElement:
            out += "</" + std::string(reader.Name()) + ">";
            break;
        case XmlReader::Token::Text:
            out += "'" + std::string(reader.Text()) + "'";
            break;
        case XmlReader::Token::End:
            return out;
        case XmlReader::Token::Error:
            // Tokens read before the fault stay in front of the message, since the reader reports
            // an error only when it gets there.
            return out + " ERROR@" + std::to_string(reader.ErrorOffset()) + ": " + reader.Error();
        }
    }
}

} // namespace

TEST(XmlReader, ReadsElementsAttributesAndText)
{
    // An empty element gives a start and an end token, and white space alone between elements
    // gives none. Each text run has its own quotes, so a split by a comment shows as 'one''two'.
    // In the last case the tab and the \r\n each become one space, and the second ID is ignored.
    struct Case {
        const char* name;
        std::string xml;
        std::string expected;
    } cases[] = {
        {"declaration, comment and an empty element",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><a/>", "<a></a>"},
        {"nested with white space between", "<a>\n  <b>x</b>\n  <c/>\n</a>", "<a><b>'x'</b><c></c></a>"},
        {"predefined entities and character references", "<a>&lt;&gt;&amp;&quot;&apos; &#65;&#x4e2d;</a>",
         "<a>'<>&\"' A\xE4\xB8\xAD'</a>"},
        {"other references stay as written", "<a>&nbsp; & b &#0; &#xZZ;</a>",
         "<a>'&nbsp; & b &#0; &#xZZ;'</a>"},
        {"line ends", "<a>1\r\n2\r3</a>", "<a>'1\n2\n3'</a>"},
        {"CDATA as written, even empty", "<a><![CDATA[<x>&amp;]]><![CDATA[]]></a>", "<a>'<x>&amp;'''</a>"},
        {"runs split by markup", "<a>one<!--c-->two<b/>three</a>", "<a>'one''two'<b></b>'three'</a>"},
        {"a skipped document type", "<!DOCTYPE a [<!ENTITY e \"]>\">]><a>&e;</a>", "<a>'&e;'</a>"},
        {"attributes decoded, white space as spaces, the first of a name",
         "<a ID='1' T=\"x&amp;y\tz\r\nw\" ID=\"2\"/>", "<a ID=1 T=x&y z w></a>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.xml, {"ID", "T"}), c.expected) << c.name;
}

TEST(XmlReader, RefusesWhatIsNotWellFormed)
{
    // Offsets count bytes from 0: in "<a><b></a>" the wrong end tag starts at 6. The UTF-16 case
    // passes its length, 10, because the text contains zero bytes at which a plain literal would
    // end.
    struct Case {
        const char* name;
        std::string xml;
        std::string expected; // the end of Tokens()
    } cases[] = {
        {"empty", "", "ERROR@0: no root element"},
        {"only a comment", "<!-- c -->", "ERROR@10: no root element"},
        {"truncated", "<a><b>text", "ERROR@10: the document ends inside the element <b>"},
        {"mismatched end tag", "<a><b></a>", "ERROR@6: the end tag </a> does not match <b>"},
        {"text outside the root", "{\"a\": 1}", "ERROR@0: text outside the root element"},
        {"text after the root", "<a/>x", "ERROR@4: text outside the root element"},
        {"a second root", "<a/><b/>", "ERROR@4: a second root element"},
        {"an unquoted attribute", "<a x=1/>", "ERROR@5: the value of the attribute x is not quoted"},
        {"attributes run together", "<a x=\"1\"y=\"2\"/>", "ERROR@8: attributes of <a> not apart"},
        {"a '<' in an attribute", "<a x=\"<\"/>", "ERROR@6: a '<' in the value of the attribute x"},
        {"a control character", std::string("<a>x\x01</a>"),
         "ERROR@4: a control character XML does not allow"},
        {"an unterminated comment", "<a><!-- x</a>", "ERROR@3: an unterminated comment"},
        {"an unterminated CDATA section", "<a><![CDATA[x</a>", "ERROR@3: an unterminated CDATA section"},
        {"a malformed start tag", "<a>< b/></a>", "ERROR@3: a malformed start tag"},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
         "ERROR@0: the encoding \"UTF-16\" is not read (UTF-8 only)"},
        {"UTF-16 bytes", std::string("\xFF\xFE<\0a\0/\0>\0", 10), "ERROR@0: the document is not UTF-8"},
    };
    for (const Case& c : cases) {
        const std::string tokens = Tokens(c.xml);
        // Without this check a shorter result would make the subtraction below wrap around, and
        // substr would throw instead of showing the tokens.
        ASSERT_GE(tokens.size(), c.expected.size()) << c.name << ": " << tokens;
        EXPECT_EQ(tokens.substr(tokens.size() - c.expected.size()), c.expected) << c.name;
    }
}
