#pragma once

// A JSON text read where it lies, for reading records without building a tree beside them: one
// pass checks the whole text, then values are found as spans of it and only what a record
// declares is copied out. The text must outlive the spans.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json::detail {

// One value of a checked text, without the blanks around it.
struct Span {
    const char* begin{nullptr};
    const char* end{nullptr};

    bool IsNull() const { return *begin == 'n'; }
    bool IsString() const { return *begin == '"'; }
    bool IsArray() const { return *begin == '['; }
    bool IsObject() const { return *begin == '{'; }
    // As a tree names its kind: "object", "array", "string", "boolean", "number" or "null".
    const char* KindName() const;
};

// The text's one value when a tree parse would take the text: the same grammar (a byte-order mark
// and blanks around the value allowed), texts of valid UTF-8 without control characters and with
// paired surrogates, and numbers that stay finite. Checked without recursion, so no depth is too
// deep.
std::optional<Span> CheckedValue(std::string_view text);

// A text value with its escapes resolved, allocated once at its size.
std::string Unescaped(Span text);

// A plain value as a tree holds it (a number as a whole number when it is one and fits); a
// container as an empty one of its kind, for the readers that only name its kind.
nlohmann::json ScalarTree(Span value);

// The elements of an array, in order.
class Elements {
public:
    explicit Elements(Span array);
    // The next element, none after the last.
    std::optional<Span> Next();

private:
    const char* _at;
    const char* _end;
};

// The members of one object as a tree would hold them: of a key given twice the last, keys in
// byte order, and a look-up ignoring ASCII case that prefers the exact spelling, else the first
// key in byte order.
class MemberIndex {
public:
    struct Member {
        std::string_view key;
        Span value;
    };

    explicit MemberIndex(Span object);
    MemberIndex(const MemberIndex&) = delete;
    MemberIndex& operator=(const MemberIndex&) = delete;

    const Span* Find(std::string_view name) const;
    // In byte order of their keys.
    const std::vector<Member>& members() const { return _members; }

private:
    std::vector<Member> _members;
    std::vector<const Member*> _folded; // the members ordered by their case-folded keys
    std::vector<std::string> _escapedKeys;
};

} // namespace platform::json::detail
