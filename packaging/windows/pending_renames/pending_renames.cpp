/*
 * Splits the registry value into views of its strings, walks them as source and target pairs, and
 * rebuilds the list from the pairs that the caller's predicate does not match.
 */
#include "pending_renames.h"

#include <vector>

namespace pending_renames {

namespace {

constexpr std::u16string_view kNtPrefix = u"\\??\\";

bool isDriveRoot(std::u16string_view path)
{
    return path.size() == 3 && path[1] == u':' && path[2] == u'\\';
}

// The strings of a REG_MULTI_SZ, each ended by its NUL; none when the last lacks it.
std::optional<std::vector<std::u16string_view>> strings(std::u16string_view value)
{
    std::vector<std::u16string_view> found;
    while (!value.empty()) {
        const std::size_t end = value.find(u'\0');
        if (end == std::u16string_view::npos)
            return std::nullopt;
        found.push_back(value.substr(0, end));
        value.remove_prefix(end + 1);
    }
    return found;
}

} // namespace

std::u16string_view comparablePath(std::u16string_view path)
{
    if (path.starts_with(kNtPrefix))
        path.remove_prefix(kNtPrefix.size());
    if (path.ends_with(u'\\') && !isDriveRoot(path))
        path.remove_suffix(1);
    return path;
}

std::optional<std::u16string> without(std::u16string_view value,
                                      const std::function<bool(std::u16string_view)>& names)
{
    std::optional<std::vector<std::u16string_view>> items = strings(value);
    if (!items)
        return std::nullopt;
    // An odd count ending in an empty string is pairs and the list's own end.
    const bool endMarked = items->size() % 2 == 1 && items->back().empty();
    // For example, "a\0\0\0" splits into "a", "" and "": the last is dropped, leaving one deletion
    // of "a". "a\0\0" gives that same pair without an end mark.
    if (endMarked)
        items->pop_back();
    if (items->size() % 2 == 1)
        return std::nullopt;
    std::u16string kept;
    bool removed = false;
    for (std::size_t i = 0; i < items->size(); i += 2) {
        const std::u16string_view source = (*items)[i];
        std::u16string_view target = (*items)[i + 1];
        const bool deletion = target.empty();
        if (target.starts_with(u'!'))
            target.remove_prefix(1);
        if (names(comparablePath(source)) || (!deletion && names(comparablePath(target)))) {
            removed = true;
            continue;
        }
        // The target is read from the list again because the local view may have lost its '!'.
        kept.append(source).append(1, u'\0').append((*items)[i + 1]).append(1, u'\0');
    }
    if (!removed)
        return std::u16string(value);
    // With no pair left the result stays empty, on which the plugin deletes the registry value.
    if (endMarked && !kept.empty())
        kept.append(1, u'\0');
    return kept;
}

} // namespace pending_renames
