#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rb {

class Component;
class GameObject;
class LoadContext;
class SceneLibrary;
class Transform;
struct TypeInfo;

// Parses a scene, prefab or build list file; a fault names the line and column.
std::optional<nlohmann::json> parseSceneJson(std::string_view text, std::string& error);

// Builds objects from the JSON of one scene or prefab file (the format is described in SceneLibrary.h).
// The first fault stops the build and is kept as one line: "file: object path: component: field: message".
class SceneReader {
  public:
    // Objects may nest this deep (children of children...); the JSON of a file, this deep.
    static constexpr int kMaxObjectDepth = 64;
    static constexpr std::size_t kMaxJsonNesting = 256;

    // Prefab files may leave required fields to the scenes that place them; scenes are checked whole.
    enum class FileKind { Scene, Prefab };

    SceneReader(SceneLibrary& library, std::string file, LoadContext& ctx, FileKind kind)
        : library_(library), file_(std::move(file)), ctx_(ctx), kind_(kind) {}

    // Builds one object and its subtree; null after a fault (see error()).
    std::unique_ptr<GameObject> readObject(const nlohmann::json& j, const std::string& parentPath);
    const std::string& error() const { return error_; }
    void setError(std::string error) { error_ = std::move(error); }

  private:
    // Whether a component is placed by this file (its required fields must be there) or overridden.
    enum class Placing { Placed, Overridden };

    bool fail(const std::string& objectPath, const std::string& component, const std::string& field,
              const std::string& message);
    std::string whereOf(const std::string& objectPath, const std::string& component,
                        const std::string& field);
    bool readTransform(const nlohmann::json& j, Transform& t, const std::string& path);
    bool readFields(const nlohmann::json& fields, Component& c, const TypeInfo& type, const std::string& path,
                    Placing placing);
    bool readComponents(const nlohmann::json& list, GameObject& go, const std::string& path);
    bool readOverrides(const nlohmann::json& overrides, GameObject& root, const std::string& path);
    std::unique_ptr<GameObject> readObjectHere(const nlohmann::json& j);

    SceneLibrary& library_;
    std::string file_;
    LoadContext& ctx_;
    FileKind kind_;
    std::string error_;
    std::string path_;  // the path of the object being read
    int depth_ = 0;
};

}  // namespace rb
