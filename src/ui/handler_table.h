// Binds controls made from a table to the handlers named after them. A control
// without its handler is a fault of the program, which stops at once.
#pragma once

#include <QtGlobal>
#include <array>
#include <string_view>
#include <utility>

template <typename Handler, std::size_t N>
Handler handlerNamed(const std::array<std::pair<std::string_view, Handler>, N>& table,
                     std::string_view control)
{
    for (const auto& [name, handler] : table) {
        if (name == control)
            return handler;
    }
    qFatal("no handler for %.*s", int(control.size()), control.data());
}
