/*
 * Turns scene and prefab files into object trees and copies such trees. A build parses the text,
 * lets a SceneReader create the objects, and only then runs the reference lookups put off in the
 * LoadContext, because a path may name an object that comes later in the file. Scenes are also
 * validated as a whole before they are handed out. Prefab templates are kept by name after their
 * first successful load, while cloneTree makes separate copies in two passes, structure first and
 * field values second. Faults in the files travel as strings, and the first one stops the work.
 */
#include "platform/scene/SceneLibrary.h"

#include "platform/scene/AssetName.h"

#include "platform/files/AssetFile.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

using json = nlohmann::json;

// Depth first, an object before its children, returning the first fault found. The references must
// already be resolved, or a required one would be reported as missing. An unregistered component
// type has no rules to test and is passed over.
std::optional<std::string> SceneLibrary::validate(const GameObject& object) const {
    for (const auto& c : object.components()) {
        const Component& component = *c;
        // typeid on a reference to a polymorphic base gives the concrete type, which is the key in
        // the registry.
        const TypeInfo* type = engine_.types().find(typeid(component));
        if (!type) continue;
        for (const auto& f : type->fields) {
            // A required field without an isSet function is not tested.
            if (f.need == Need::Required && f.isSet && !f.isSet(*c)) {
                return object.path() + ": " + type->name + ": " + f.name + ": " +
                       (f.reference ? "missing required reference" : "missing required field");
            }
        }
        for (const auto& check : type->checks) {
            if (auto e = check(*c)) return object.path() + ": " + type->name + ": " + *e;
        }
    }
    for (const auto& child : object.children_) {
        if (auto e = validate(*child)) return e;
    }
    return std::nullopt;
}

SceneLibrary::SceneLibrary(Engine& engine, std::filesystem::path assetDir)
    : engine_(engine), assetDir_(std::move(assetDir)) {}

SceneLibrary::~SceneLibrary() = default;

// An empty optional means success here; `out` is written only in that case.
std::optional<std::string> SceneLibrary::readFile(const std::filesystem::path& path, std::string& out) const {
    AssetRead read = readAssetFile(path);
    if (read.fault == AssetRead::Fault::Missing) return "cannot open the file";
    if (!read.ok()) return "cannot read the file";
    out = std::move(read.bytes);
    return std::nullopt;
}

const std::vector<std::string>& SceneLibrary::buildList() {
    if (buildList_) return *buildList_;
    // Filled before the file is read, so a failure is remembered as an empty list and later calls
    // neither read again nor replace the error.
    buildList_.emplace();
    const auto path = assetDir_ / "scenes" / "build.json";
    std::string text;
    if (auto e = readFile(path, text)) {
        buildListError_ = path.string() + ": " + *e;
        return *buildList_;
    }
    std::string err;
    auto j = parseSceneJson(text, err);
    if (!j) {
        buildListError_ = path.string() + ": " + err;
        return *buildList_;
    }
    // The order matters: on a missing key the non-const operator[] would insert a null instead of
    // reporting it.
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        buildListError_ = path.string() + ": expected {\"scenes\": [names]}";
        return *buildList_;
    }
    for (const auto& n : (*j)["scenes"]) {
        if (!n.is_string()) {
            buildListError_ = path.string() + ": scene names must be strings";
            // Drops the names already taken, so that a faulty file gives no build indices at all
            // rather than the first few.
            buildList_->clear();
            return *buildList_;
        }
        buildList_->push_back(n.get<std::string>());
    }
    return *buildList_;
}

const std::string& SceneLibrary::buildListError() {
    // Makes sure the file has been tried; before that the error is empty whatever the file holds.
    buildList();
    return buildListError_;
}

// If a name is listed twice, the lower index is returned.
std::optional<int> SceneLibrary::indexOf(std::string_view name) {
    const auto& list = buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<std::string> SceneLibrary::nameAt(int index) {
    const auto& list = buildList();
    // Negative values are refused before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

SceneLibrary::Built SceneLibrary::buildScene(const std::string& name) {
    // The name becomes part of a file path below, so it is checked before anything is read.
    if (auto fault = assetNameFault("scene", name)) {
        Built b;
        b.name = name;
        b.error = *fault;
        return b;
    }
    const auto path = assetDir_ / "scenes" / (name + ".json");
    std::string text;
    if (auto e = readFile(path, text)) {
        Built b;
        b.name = name;
        b.error = path.string() + ": " + *e;
        return b;
    }
    return buildSceneFromText(path.string(), text);
}

SceneLibrary::Built SceneLibrary::buildSceneFromText(const std::string& fileLabel, std::string_view text) {
    Built built;
    std::string err;
    auto j = parseSceneJson(text, err);
    if (!j) {
        built.error = fileLabel + ": " + err;
        return built;
    }
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        built.error = fileLabel + ": expected {\"name\": ..., \"objects\": [...]}";
        return built;
    }
    // An unknown key fails the load, so a misspelt one is reported instead of being ignored.
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() != "name" && it.key() != "objects") {
            built.error = fileLabel + ": " + it.key() + ": unknown field";
            return built;
        }
    }
    built.name = j->value("name", std::string());
    std::vector<std::unique_ptr<GameObject>>& roots = built.roots;
    // For "Player/Body/Sword" the root "Player" is picked and findPath gets "Body/Sword". Only the
    // first root with a matching name is searched, even if the rest of the path is missing there.
    // The list is captured by reference, so lookups see the roots added after this point.
    LoadContext ctx(*this, [&roots](std::string_view p) -> GameObject* {
        const auto slash = p.find('/');
        const std::string_view first = p.substr(0, slash);
        for (const auto& r : roots) {
            if (r->name() == first)
                return slash == std::string_view::npos ? r.get() : r->findPath(p.substr(slash + 1));
        }
        return nullptr;
    });
    SceneReader reader(*this, fileLabel, ctx, SceneReader::FileKind::Scene);
    for (const auto& oj : (*j)["objects"]) {
        auto go = reader.readObject(oj, "");
        if (!go) break;
        roots.push_back(std::move(go));
    }
    // Runs once all roots are in the list. Each stage starts only if no error is set, so the
    // message kept is that of the first fault.
    if (reader.error().empty()) {
        if (auto e = ctx.runDeferred()) reader.setError(*e);
    }
    if (reader.error().empty()) {
        for (const auto& r : roots) {
            if (auto e = validate(*r)) {
                reader.setError(fileLabel + ": " + *e);
                break;
            }
        }
    }
    if (!reader.error().empty()) {
        // A caller gets either the whole scene or an error, not part of a tree.
        built.roots.clear();
        built.error = reader.error();
    }
    return built;
}

// The returned root stays owned by prefabs_, so callers must not delete it. Failures are not kept,
// and a later call for the same name tries the file again.
SceneLibrary::Prefab SceneLibrary::prefab(const std::string& name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return {it->second.get(), {}};
    const auto path = assetDir_ / "prefabs" / (name + ".json");
    if (auto fault = assetNameFault("prefab", name)) return {nullptr, *fault};
    // loadingPrefabs_ holds the files now being read, one inside another. If A places B and B
    // places A, the second request for A finds its name here and stops what would be endless
    // recursion.
    if (loadingPrefabs_.count(name)) return {nullptr, "prefab \"" + name + "\" contains itself"};
    // With the limit at 16, the sixteenth nested file sees 15 names and loads, and the seventeenth
    // sees 16 and is refused. A prefab already kept returned above and adds nothing to the chain.
    if (loadingPrefabs_.size() >= kMaxPrefabChain)
        return {nullptr, "prefabs placed in prefabs more than " + std::to_string(kMaxPrefabChain) +
                             " files deep (at \"" + name + "\")"};
    std::string text;
    if (auto e = readFile(path, text)) return {nullptr, path.string() + ": " + *e};
    loadingPrefabs_.insert(name);
    BuiltPrefab built = buildPrefabFromText(path.string(), text);
    // Comes before the result is tested, so a prefab that failed to build is not taken for one
    // still loading.
    loadingPrefabs_.erase(name);
    if (!built.root) return {nullptr, built.error};
    const GameObject* out = built.root.get();
    prefabs_[name] = std::move(built.root);
    return {out, {}};
}

SceneLibrary::BuiltPrefab SceneLibrary::buildPrefabFromText(const std::string& fileLabel,
                                                            std::string_view text) {
    std::string err;
    auto j = parseSceneJson(text, err);
    if (!j) return {nullptr, fileLabel + ": " + err};
    std::unique_ptr<GameObject> root;
    // Paths start below the root, so its own name is not part of them. While readObject runs, root
    // is still null and a lookup finds nothing; the deferred lookups run after it is assigned.
    LoadContext ctx(*this, [&root](std::string_view p) -> GameObject* {
        if (!root) return nullptr;
        return p.empty() || p == "." ? root.get() : root->findPath(p);
    });
    SceneReader reader(*this, fileLabel, ctx, SceneReader::FileKind::Prefab);
    root = reader.readObject(*j, "");
    if (root && reader.error().empty()) {
        if (auto e = ctx.runDeferred()) reader.setError(*e);
    }
    if (!reader.error().empty() || !root) return {nullptr, reader.error()};
    return {std::move(root), {}};
}

// First pass of cloneTree: recreates objects and components with default field values, and records
// each original with its copy in `map` and `pairs`.
std::unique_ptr<GameObject> SceneLibrary::copyStructure(
    const GameObject& original, CloneMap& map,
    std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    auto copy = std::make_unique<GameObject>(engine_, original.name());
    copy->setTag(original.tag());
    copy->activeSelf_ = original.activeSelf_;
    Transform& t = copy->transform();
    t.setLocalPosition(original.transform().localPosition());
    t.setLocalRotation(original.transform().localRotation());
    t.setLocalScale(original.transform().localScale());
    map.add(&original, copy.get());
    pairs.emplace_back(&original, copy.get());
    for (const auto& c : original.components()) {
        const Component& component = *c;
        const TypeInfo* type = engine_.types().find(typeid(component));
        assert(type && type->create && "every component type must be registered to be copied");
        // Components are appended in the original's order, which lets cloneTree match them by
        // index.
        Component& made = copy->attachComponent(type->create());
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour&>(made).setEnabled(b->enabled());
    }
    for (const auto& child : original.children_) {
        auto c = copyStructure(*child, map, pairs);
        // Linked by hand, as the copy is in no root list for setParent to detach it from, and its
        // local transform is already right.
        c->parent_ = copy.get();
        copy->children_.push_back(std::move(c));
    }
    return copy;
}

std::unique_ptr<GameObject> SceneLibrary::cloneTree(const GameObject& original) {
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    auto root = copyStructure(original, map, pairs);
    // Needs the complete map: a field on the root may refer to a child, whose copy did not exist
    // when the root was copied.
    for (const auto& [from, to] : pairs) {
        const auto& fc = from->components();
        const auto& tc = to->components();
        for (std::size_t i = 0; i < fc.size(); ++i) {
            const Component& component = *fc[i];
            const TypeInfo* type = engine_.types().find(typeid(component));
            for (const auto& f : type->fields) f.copy(*fc[i], *tc[i], map);
        }
    }
    return root;
}

}  // namespace rb
