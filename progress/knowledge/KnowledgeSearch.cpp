/*
 * Turns a keyword into one regular expression and tests rows against it, first by name and then by
 * tags. The constructor compiles the pattern, so IsMatch can reuse it for many rows. Keyword,
 * names and tags all go through Lower, which makes the match ignore case.
 */
#include "progress/knowledge/KnowledgeSearch.h"

#include "platform/culture/Culture.h"

#include <re2/re2.h>

namespace {

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Cut at `limit` bytes, never inside a UTF-8 sequence.
std::string_view Capped(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // With a two-byte character at offsets 127 and 128 and a limit of 128, `end` moves back to 127
    // and the character is dropped whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

std::string KnowledgeSearch::Lower(std::string_view text)
{
    static const platform::Culture kInvariant{"en-US"};
    return kInvariant.ToLower(text);
}

KnowledgeSearch::KnowledgeSearch(std::string_view keyWord)
{
    if (keyWord.empty()) {
        _empty = true;
        return;
    }
    _keyword = Lower(Capped(keyWord, kMaxKeywordBytes));
    std::vector<std::string> words{std::string{}};
    for (char c : _keyword) {
        if (IsBlank(static_cast<unsigned char>(c)))
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    std::string joined;
    // Each word after the first carries a leading space, so blanks count: "a", two blanks and "b"
    // make an empty middle word and give "(a)+.*( )+.*( b)+", which needs two spaces in the name.
    for (size_t i = 0; i < words.size(); ++i)
        joined += (i == 0 ? "" : ")+.*( ") + re2::RE2::QuoteMeta(words[i]);
    _pattern = "(" + joined + ")+";
    re2::RE2::Options options;
    options.set_log_errors(false);
    _compiled = std::make_unique<re2::RE2>(_pattern, options);
}

KnowledgeSearch::~KnowledgeSearch() = default;

bool KnowledgeSearch::IsMatch(std::string_view name, const std::vector<std::string>& searchTags) const
{
    if (_empty)
        return true;
    if (!name.empty() && _compiled && _compiled->ok() && re2::RE2::PartialMatch(Lower(name), *_compiled))
        return true;
    // The test runs one way: tag "sales" matches keyword "sales call", but tag "sales call" does
    // not match keyword "sales".
    for (const auto& tag : searchTags)
        if (_keyword.find(Lower(tag)) != std::string::npos)
            return true;
    return false;
}
