#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

// The knowledge base's match rule for one keyword, compiled once for many rows. A row matches the
// empty keyword; else when the keyword's words, in order, occur in its lower-case name (each word
// after the first with the blank before it: "negotiation skills" matches "negotiation of soft
// skills" but not "skills negotiation"); else when one of its lower-case search tags lies inside
// the lower-case keyword. The words are matched literally, never as pattern syntax, and the
// keyword is cut at kMaxKeywordBytes, so a trainee's text cannot make the search slow.
class KnowledgeSearch {
public:
    static constexpr size_t kMaxKeywordBytes = 128;

    explicit KnowledgeSearch(std::string_view keyWord);
    ~KnowledgeSearch();
    KnowledgeSearch(const KnowledgeSearch&) = delete;
    KnowledgeSearch& operator=(const KnowledgeSearch&) = delete;

    bool IsMatch(std::string_view name, const std::vector<std::string>& searchTags) const;
    // The pattern the words build, for tests: "(negotiation)+.*( skills)+".
    const std::string& Pattern() const { return _pattern; }
    bool MatchesEverything() const { return _empty; }

    static std::string Lower(std::string_view text);

private:
    bool _empty{false};
    std::string _keyword;
    std::string _pattern;
    std::unique_ptr<re2::RE2> _compiled;
};
