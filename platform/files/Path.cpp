/*
 * Joins and splits '/'-separated paths purely as text. The checked joins pass every component
 * through one test before handing it to the plain join, so a refused part gives nullopt and not a
 * shortened path. The splitting methods cut at the last slash, and those for extensions then at
 * the last dot of the file name.
 */
#include "platform/files/Path.h"

namespace platform {

std::string Path::Combine(std::string_view base, std::string_view part)
{
    if (base.empty())
        return std::string{part};
    if (part.empty())
        return std::string{base};
    std::string result{base};
    // "a/" with "/b" loses one slash, "a" with "b" gains one, and "a/" with "b" fits as it is; all
    // three give "a/b".
    bool baseSlash = result.back() == '/';
    bool partSlash = part.front() == '/';
    if (baseSlash && partSlash)
        part.remove_prefix(1);
    else if (!baseSlash && !partSlash)
        result += '/';
    result += part;
    return result;
}

bool Path::IsSafeComponent(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

std::optional<std::string> Path::JoinContained(std::string_view base, std::string_view relative)
{
    if (relative.empty() || relative.front() == '/')
        return std::nullopt;
    // Only one slash is taken off, so "a//" becomes "a/", whose empty last component is refused
    // below.
    bool trailingSlash = relative.back() == '/';
    if (trailingSlash)
        relative.remove_suffix(1);
    std::string result{base};
    size_t start = 0;
    // The comparison includes the size so that an empty last component is still seen. For "a/b"
    // the start goes 0, 2, 4 and the loop ends; for "a/" it reaches 2, equal to the size, and the
    // empty part is refused.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        auto component = relative.substr(start, end - start);
        if (!IsSafeComponent(component))
            return std::nullopt;
        result = Combine(result, component);
        start = end + 1;
    }
    if (trailingSlash)
        result += '/';
    return result;
}

std::optional<std::string> Path::JoinComponent(std::string_view base, std::string_view name)
{
    if (!IsSafeComponent(name))
        return std::nullopt;
    return Combine(base, name);
}

std::string Path::GetDirectoryName(std::string_view path)
{
    auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string{path.substr(0, slash)};
}

std::string Path::GetFileName(std::string_view path)
{
    auto slash = path.rfind('/');
    return std::string{slash == std::string_view::npos ? path : path.substr(slash + 1)};
}

std::string Path::GetFileNameWithoutExtension(std::string_view path)
{
    auto name = GetFileName(path);
    // Only the last dot counts: "a.tar.gz" gives "a.tar".
    auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

std::string Path::GetExtension(std::string_view path)
{
    auto name = GetFileName(path);
    auto dot = name.rfind('.');
    // A name that ends in its dot, such as "name.", has no extension.
    if (dot == std::string::npos || dot + 1 == name.size())
        return {};
    return name.substr(dot);
}

} // namespace platform
