// The web pages the program opens, by role. Compiled in; never changed at run time.
#pragma once

#include <array>
#include <cstddef>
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

struct LinkTarget
{
    Role role;
    std::u16string_view address;
};

// In the order of Role, which the check below holds it to.
inline constexpr std::array<LinkTarget, 7> LinkTargets{{
    {Role::MakerHome, u"https://sorvelan.com/"},
    {Role::ProductPage, u"https://sorvelan.com/zinpod/"},
    {Role::EmoticonPost, u"https://blog.sorvelan.com/78"},
    {Role::PandadogEmoticons, u"https://pandadog.tistory.com/"},
    {Role::OnionEmoticons, u"https://onion-emoticon.tistory.com/"},
    {Role::RabbitEmoticons, u"https://rabbit-emoticon.tistory.com/"},
    {Role::YojoEmoticons, u"https://yojo-emoticon.tistory.com/"},
}};

constexpr bool eachEntryStandsAtItsRole()
{
    for (std::size_t i = 0; i < LinkTargets.size(); ++i) {
        if (static_cast<std::size_t>(LinkTargets[i].role) != i)
            return false;
    }
    return true;
}
static_assert(eachEntryStandsAtItsRole(), "LinkTargets must hold one entry per role, in order");

constexpr std::u16string_view linkTarget(Role role)
{
    return LinkTargets[static_cast<std::size_t>(role)].address;
}

} // namespace link_targets
