// Arbitrary bytes as version data: reading must stay inside them and never fail.
#include "core/version_data.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> block(data, size);
    version_data::fileVersionText(block);
    for (const std::u16string_view path :
         {u"\\", u"\\VarFileInfo\\Translation", u"\\StringFileInfo\\041203B5\\FileVersion",
          u"\\StringFileInfo\\041203B5\\ProductVersion", u"\\StringFileInfo"}) {
        const auto value = version_data::queryValue(block, path);
        if (value && (value->data() < data || value->data() + value->size() > data + size))
            std::abort();
    }
    return 0;
}
