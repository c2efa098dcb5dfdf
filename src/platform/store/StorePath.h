#pragma once

#include <filesystem>

namespace rb {

// Where the store lives on a desktop: $XDG_DATA_HOME/railblade/store.db when XDG_DATA_HOME is an absolute
// path, else $HOME/.local/share/railblade/store.db (the home folder from the user database when HOME is
// unset), else railblade/store.db below the working folder. On a phone the host passes the path.
std::filesystem::path defaultStorePath();

}  // namespace rb
