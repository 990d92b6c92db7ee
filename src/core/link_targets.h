// The web pages the program opens, by role. Compiled in; never changed at run time.
#pragma once

#include <array>
#include <string_view>

namespace link_targets {

enum class Role
{
    MakerHome,
    ProductPage,
    EmoticonPost,
    PandadogEmoticons,
    OnionEmoticons,
    RabbitEmoticons,
    YojoEmoticons,
};

// Indexed by Role.
extern const std::array<std::u16string_view, 7> LinkTargets;

inline std::u16string_view linkTarget(Role role)
{
    return LinkTargets[static_cast<std::size_t>(role)];
}

} // namespace link_targets
