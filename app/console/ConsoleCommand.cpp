#include "app/console/ConsoleCommand.h"

#include <cstdio>
#include <stdexcept>

namespace {

// The length of the control character at `at` (C0, DEL, or C1 in UTF-8), 0 for none. A tab
// separates words, and a line may end with its CR or LF.
size_t ControlAt(std::string_view line, size_t at)
{
    const auto c = static_cast<unsigned char>(line[at]);
    if (c == '\t')
        return 0;
    if ((c == '\r' || c == '\n') && line.find_first_not_of("\r\n", at) == std::string_view::npos)
        return 0;
    if (c < 0x20 || c == 0x7F)
        return 1;
    if (c == 0xC2 && at + 1 < line.size()) {
        const auto next = static_cast<unsigned char>(line[at + 1]);
        if (next >= 0x80 && next <= 0x9F)
            return 2;
    }
    return 0;
}

// The line as it can be shown: every control character written as \xNN.
std::string Shown(std::string_view line)
{
    std::string shown;
    for (size_t i = 0; i < line.size();) {
        size_t control = ControlAt(line, i);
        if (control == 0) {
            shown += line[i++];
            continue;
        }
        for (; control > 0; --control, ++i) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(line[i]));
            shown += hex;
        }
    }
    return shown;
}

} // namespace

ConsoleCommand ConsoleCommand::Parse(std::string_view line)
{
    // A control character is never part of a command: the line may not be what was meant (a NUL
    // cut into a word, an escape sequence), so none of it runs.
    for (size_t i = 0; i < line.size(); ++i)
        if (ControlAt(line, i) > 0)
            throw std::invalid_argument("the line \"" + Shown(line) +
                                        "\" holds a control character; nothing of it ran");
    std::vector<std::string> words;
    std::vector<bool> quotedWords;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < line.size()) {
        while (i < line.size() && space(line[i]))
            ++i;
        if (i >= line.size() || (words.empty() && line[i] == '#'))
            break;
        std::string word;
        char quote = 0; // the quote that is open, if any
        bool anyQuote = false;
        while (i < line.size() && (quote || !space(line[i]))) {
            char c = line[i++];
            if (!quote && (c == '"' || c == '\'')) {
                quote = c;
                anyQuote = true;
            } else if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote == '"' && i < line.size()) {
                word += line[i++];
            } else {
                word += c;
            }
        }
        if (quote)
            throw std::invalid_argument("unterminated quote");
        words.push_back(std::move(word));
        quotedWords.push_back(anyQuote);
    }
    ConsoleCommand command;
    if (words.empty())
        return command;
    command.name = std::move(words.front());
    command.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    command.quoted.assign(quotedWords.begin() + 1, quotedWords.end());
    return command;
}
