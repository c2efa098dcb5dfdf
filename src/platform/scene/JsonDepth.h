#pragma once

#include <cstddef>
#include <string_view>

namespace rb {

// How deep arrays and objects nest in JSON text, strings skipped; stops counting past `limit` (returns
// limit + 1). The readers check it before parsing: parsing itself is iterative, but copying, printing and
// walking a value recurse, so a hostile file or command line nested many thousand deep would overflow the
// stack there.
std::size_t jsonNesting(std::string_view text, std::size_t limit);

}  // namespace rb
