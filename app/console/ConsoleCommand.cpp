#include "app/console/ConsoleCommand.h"

#include <stdexcept>

ConsoleCommand ConsoleCommand::Parse(std::string_view line)
{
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
        bool quoted = false;
        bool anyQuote = false;
        while (i < line.size() && (quoted || !space(line[i]))) {
            char c = line[i++];
            if (c == '"') {
                quoted = !quoted;
                anyQuote = true;
            } else if (c == '\\' && quoted && i < line.size()) {
                word += line[i++];
            } else {
                word += c;
            }
        }
        if (quoted)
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
