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
