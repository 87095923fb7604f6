/*
 * Turns a sequence text into commands by cutting it at semicolons and reading each piece on its
 * own, so one bad piece costs only itself. Within a piece the first parenthesis ends the name, its
 * partner ends the arguments, and what is left holds the timing. The helpers work on views into
 * the caller's text, while the resulting commands own their strings. No state is kept between
 * calls.
 */
#include "platform/dialogue/SequenceParser.h"

#include "platform/dialogue/Trim.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace dialogue {

namespace {

// The pieces between separators; with `nested`, parentheses are kept whole.
std::vector<std::string_view> Split(std::string_view text, char separator, bool nested)
{
    // Text without a separator, even an empty one, gives one piece. With `nested`, "a(b,c),d"
    // gives "a(b,c)" and "d"; a stray ")" leaves the depth at 0, so later separators still count.
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (nested && text[i] == '(')
            ++depth;
        else if (nested && text[i] == ')' && depth > 0)
            --depth;
        else if (text[i] == separator && depth == 0) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    parts.push_back(text.substr(from));
    return parts;
}

// "Message(X)" -> "X"; none when the text is not of that form.
std::optional<std::string> MessageName(std::string_view text)
{
    text = Trim(text);
    constexpr std::string_view kMessage = "Message(";
    // The shortest text that passes is "Message()", so the length below cannot drop under zero; it
    // gives an empty name.
    if (!text.starts_with(kMessage) || !text.ends_with(')'))
        return std::nullopt;
    return std::string(Trim(text.substr(kMessage.size(), text.size() - kMessage.size() - 1)));
}

} // namespace

bool SequenceParser::IsEndless(double seconds)
{
    // Float-to-text rounds, so anything within a part in a million of the largest value counts.
    return !std::isfinite(seconds) || seconds >= static_cast<double>(FLT_MAX) * 0.999999;
}

std::optional<double> SequenceParser::ParseSeconds(std::string_view text)
{
    // strtod needs a terminated string, which a view does not promise.
    std::string s(Trim(text));
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    // The whole text must be a number: "2.5" passes, "2.5s" and "-1" do not. Infinity passes and
    // is left for IsEndless to judge.
    if (end != s.c_str() + s.size() || std::isnan(value) || value < 0)
        return std::nullopt;
    return value;
}

std::vector<SequenceCommand> SequenceParser::Parse(std::string_view text, std::vector<std::string>* errors)
{
    std::vector<SequenceCommand> out;
    auto fail = [&](std::string_view piece, const char* why) {
        if (errors)
            errors->push_back("\"" + std::string(piece) + "\": " + why);
    };
    // An unclosed argument list never swallows the commands after it.
    for (std::string_view raw : Split(text, ';', false)) {
        std::string_view piece = Trim(raw);
        if (piece.empty())
            continue;
        size_t open = piece.find('(');
        // A name and an opening parenthesis are required, so a bare "Continue" is reported as an
        // error.
        if (open == std::string_view::npos || open == 0) {
            fail(piece, "not a command");
            continue;
        }
        // Counting the depth finds the partner of the first parenthesis, so an argument may itself
        // hold a balanced pair.
        int depth = 0;
        size_t close = std::string_view::npos;
        for (size_t i = open; i < piece.size(); ++i) {
            if (piece[i] == '(')
                ++depth;
            else if (piece[i] == ')' && --depth == 0) {
                close = i;
                break;
            }
        }
        if (close == std::string_view::npos) {
            fail(piece, "unclosed argument list");
            continue;
        }
        SequenceCommand command;
        command.name = std::string(Trim(piece.substr(0, open)));
        // Blank parentheses give no arguments, but an empty one between commas stays as an empty
        // string, so later arguments keep their positions.
        std::string_view args = Trim(piece.substr(open + 1, close - open - 1));
        if (!args.empty())
            for (std::string_view a : Split(args, ',', true))
                command.args.emplace_back(Trim(a));

        // What follows the arguments: "@..." and "->Message(...)", in either order.
        std::string_view rest = Trim(piece.substr(close + 1));
        bool ok = true;
        while (ok && !rest.empty()) {
            // The search starts at 1 to pass over an arrow that opens the rest.
            // "@1->Message(Done)" is cut into "@1" and "->Message(Done)", read in two turns.
            size_t arrow = rest.find("->", 1);
            std::string_view part = Trim(rest.substr(0, arrow));
            rest = arrow == std::string_view::npos ? std::string_view{} : rest.substr(arrow);
            if (part.starts_with("@")) {
                std::string_view when = Trim(part.substr(1));
                if (auto message = MessageName(when))
                    command.startOnMessage = *message;
                else if (auto seconds = ParseSeconds(when))
                    command.startAfter = *seconds;
                else
                    ok = false;
            } else if (part.starts_with("->")) {
                // "->Message(Y)" may itself be followed by "@...".
                std::string_view after = part.substr(2);
                // In "->Message(Done)@1" no second arrow is found, so the part holds both: the
                // name is read up to "@", and "@1" becomes the rest for the next turn.
                size_t at = after.find('@');
                auto message = MessageName(after.substr(0, at));
                if (!message) {
                    ok = false;
                    break;
                }
                command.endMessage = *message;
                if (at != std::string_view::npos)
                    rest = after.substr(at);
            } else {
                ok = false;
            }
        }
        if (!ok) {
            fail(piece, "unreadable timing");
            continue;
        }
        out.push_back(std::move(command));
    }
    return out;
}

} // namespace dialogue
