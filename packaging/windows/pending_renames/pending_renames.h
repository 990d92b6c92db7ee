// What Windows renames and deletes when it next starts: the registry value
// PendingFileRenameOperations, a REG_MULTI_SZ of pairs of strings, source then
// target, with an empty target for a deletion. Paths are NT paths ("\??\C:\..."), a
// folder's often with a trailing backslash; a target may start with '!' (replace
// what is there). Some writers end the list with one more NUL, others do not.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pending_renames {

// The DOS path that a source or a path compared with one comes to: without the NT
// prefix and without a trailing backslash, but for a drive's root ("C:\").
std::u16string_view comparablePath(std::u16string_view path);

// The value without the pairs whose source or target `names` (given comparable
// paths); every other pair, and the end of the list, stay as they were, and a value
// without such pairs comes back as it is. None when the value is no list of pairs,
// which is then no value to rewrite.
std::optional<std::u16string> without(std::u16string_view value,
                                      const std::function<bool(std::u16string_view)>& names);

} // namespace pending_renames
