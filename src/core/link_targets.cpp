#include "core/link_targets.h"

namespace link_targets {

const std::array<std::u16string_view, 7> LinkTargets{
    u"https://sorvelan.com/",
    u"https://sorvelan.com/zinpod/",
    u"https://blog.sorvelan.com/78",
    u"https://pandadog.tistory.com/",
    u"https://onion-emoticon.tistory.com/",
    u"https://rabbit-emoticon.tistory.com/",
    u"https://yojo-emoticon.tistory.com/",
};

} // namespace link_targets
