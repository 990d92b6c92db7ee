// Whether a D-Bus bus answers at an address of the environment, asked over sockets
// of our own within a deadline: libdbus, and so the toolkit, would wait without a
// bound for a bus that takes the connection and never speaks, for a host name to
// resolve and for a TCP connection to be taken.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

enum class BusChoice
{
    // The address is ours to hand on: the first entry of the list that answers.
    FirstAnswering,
    // The toolkit gets the list as it is, and libdbus takes the first entry whose
    // socket takes the connection: that one must answer.
    AsLibdbusTakes,
};

// The chosen entry of `addresses` as one address for libdbus (a host name resolved
// to the address that answered); none where that entry does not answer, or no entry
// can be reached, by `deadline`.
std::optional<std::string> answeringBusAddress(std::string_view addresses, BusChoice choice,
                                               std::chrono::steady_clock::time_point deadline);
