#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rb {

// Scenes, prefabs, meshes and animation controllers are named, and a name picks a file inside its asset
// folder. A name is one or more parts joined by '/', each of letters, digits, '_', '-' and '.', not
// starting with '.'; at most kMaxAssetName bytes. So no name leaves the folder: no absolute path, no "..",
// no hidden file, no backslash or NUL.
inline constexpr std::size_t kMaxAssetName = 128;

bool isAssetName(std::string_view name);
// Null for a good name, else one line naming what is wrong ("mesh name \"/etc/x\" ...").
std::optional<std::string> assetNameFault(std::string_view kind, std::string_view name);

}  // namespace rb
