#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"

namespace rb {

class Engine;
class LoadContext;
class CloneMap;

// Scene and prefab files. assets/scenes/build.json lists the scenes by build index ({"scenes": [names]});
// each scene is assets/scenes/<name>.json, each prefab assets/prefabs/<name>.json.
//
// Scene file: {"name": "...", "objects": [object, ...]}
// Object:     {"name", "tag", "active", "transform": {"position", "rotation" (Euler degrees), "scale"},
//              "components": [{"type": "TypeName", "enabled": bool, "<field>": value, ...}],
//              "children": [object, ...]}
// or a placed prefab: {"prefab": "name", "name", "tag", "active", "transform", "components", "children",
//              "overrides": {"<path inside the prefab, \"\" for its root>": {"TypeName": {"<field>":
//              value}}}}
// References are object paths from the scene root (inside a prefab file: from the prefab's root, "" being
// the root itself). Loading builds the whole tree first and resolves references after; any fault fails the
// load with one message naming file, object path, component and field.
class SceneLibrary {
  public:
    SceneLibrary(Engine& engine, std::filesystem::path assetDir);
    ~SceneLibrary();

    struct Built {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::string name;
        std::string error;  // empty on success
    };
    struct Prefab {
        const GameObject* root = nullptr;  // a template: never part of the running scene
        std::string error;
    };
    struct BuiltPrefab {
        std::unique_ptr<GameObject> root;  // null on a fault
        std::string error;
    };

    const std::filesystem::path& assetDir() const { return assetDir_; }
    Engine& engine() const { return engine_; }
    // The build list, read on first use. Empty when it cannot be read (the error is in buildListError()).
    const std::vector<std::string>& buildList();
    const std::string& buildListError();
    std::optional<int> indexOf(std::string_view name);
    std::optional<std::string> nameAt(int index);

    Built buildScene(const std::string& name);
    Built buildSceneFromText(const std::string& fileLabel, std::string_view text);
    // Prefab files placing prefab files may chain this many files deep: each file may nest objects
    // SceneReader::kMaxObjectDepth deep, so a tree stays within what the walks over it can recurse.
    static constexpr std::size_t kMaxPrefabChain = 16;
    Prefab prefab(const std::string& name);
    // A prefab template from the text of a prefab file, not kept (prefab() keeps what it reads).
    BuiltPrefab buildPrefabFromText(const std::string& fileLabel, std::string_view text);

    // Copies a tree: objects, transforms, components and their scene fields; references into the copied
    // tree are carried over to the copy. The copy is not yet part of any scene.
    std::unique_ptr<GameObject> cloneTree(const GameObject& original);

  private:
    std::unique_ptr<GameObject> copyStructure(const GameObject& original, CloneMap& map,
                                              std::vector<std::pair<const GameObject*, GameObject*>>& pairs);

    // Scene requirements of a whole tree: required fields set, and each type's own checks.
    std::optional<std::string> validate(const GameObject& object) const;
    std::optional<std::string> readFile(const std::filesystem::path& path, std::string& out) const;

    Engine& engine_;
    std::filesystem::path assetDir_;
    std::optional<std::vector<std::string>> buildList_;
    std::string buildListError_;
    std::map<std::string, std::unique_ptr<GameObject>> prefabs_;
    std::set<std::string> loadingPrefabs_;
};

}  // namespace rb
