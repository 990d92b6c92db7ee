// Binds controls made from a table to the handlers named after them: a table of
// handlers names the controls' table's entries in its order, which the compiler
// checks, so that the handler of the control made from row i is the handler of row i.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

template <typename Handler, std::size_t N>
using HandlerTable = std::array<std::pair<std::string_view, Handler>, N>;

template <typename Handler, std::size_t N, typename Control, std::size_t M>
consteval bool namesEachInOrder(const HandlerTable<Handler, N>& handlers,
                                const std::array<Control, M>& controls)
{
    if (N != M)
        return false;
    for (std::size_t row = 0; row < N; ++row) {
        if (handlers[row].first != controls[row].name)
            return false;
    }
    return true;
}
