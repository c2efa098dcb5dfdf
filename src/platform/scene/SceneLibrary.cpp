#include "platform/scene/SceneLibrary.h"

#include <fstream>
#include <sstream>

#include "platform/math/MathUtil.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {

using json = nlohmann::json;

// "line L, column C" for a byte offset into the text.
std::string positionOf(std::string_view text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::optional<json> parseJson(std::string_view text, std::string& error) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        error = "malformed JSON at " + positionOf(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + e.what();
        return std::nullopt;
    }
}

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

// Builds objects from JSON for one file. The first error stops the build.
struct SceneLibrary::Reader {
    SceneLibrary& lib;
    std::string file;
    LoadContext& ctx;
    std::string error;
    // Prefab files may leave required fields to the scenes that place them; scenes are checked whole.
    bool prefab = false;

    bool fail(const std::string& objectPath, const std::string& component, const std::string& field,
              const std::string& message) {
        if (!error.empty()) return false;
        std::string where = file;
        if (!objectPath.empty()) where += ": " + objectPath;
        if (!component.empty()) where += ": " + component;
        if (!field.empty()) where += ": " + field;
        error = where + ": " + message;
        return false;
    }

    std::string whereOf(const std::string& objectPath, const std::string& component,
                        const std::string& field) {
        std::string where = file + ": " + objectPath;
        if (!component.empty()) where += ": " + component;
        if (!field.empty()) where += ": " + field;
        return where;
    }

    bool readTransform(const json& j, Transform& t, const std::string& path) {
        if (!j.is_object()) return fail(path, "Transform", "", "wrong value type: expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            glm::vec3 v(0.0f);
            if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale") {
                return fail(path, "Transform", it.key(), "unknown field");
            }
            if (auto e = detail::readFloats(it.value(), &v.x, 3, "an array of 3 numbers")) {
                return fail(path, "Transform", it.key(), *e);
            }
            if (it.key() == "position") t.setLocalPosition(v);
            if (it.key() == "rotation") t.setLocalRotation(math::fromEuler(v));
            if (it.key() == "scale") t.setLocalScale(v);
        }
        return true;
    }

    bool readFields(const json& fields, Component& c, const TypeInfo& type, const std::string& path,
                    bool placing) {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type") continue;
            if (key == "enabled") {
                if (!it.value().is_boolean())
                    return fail(path, type.name, key, "wrong value type: expected true or false");
                if (auto* b = dynamic_cast<Behaviour*>(&c)) b->setEnabled(it.value().get<bool>());
                continue;
            }
            const FieldInfo* f = type.field(key);
            if (!f) return fail(path, type.name, key, "unknown field");
            const FieldInfo& fi = *f;
            if (fi.need == Need::Required && fi.reference && it.value().is_null()) {
                return fail(path, type.name, key, "missing required reference");
            }
            ctx.setWhere(whereOf(path, type.name, key));
            if (auto e = fi.read(c, it.value(), ctx)) return fail(path, type.name, key, *e);
        }
        if (placing && !prefab) {
            for (const auto& fi : type.fields) {
                if (fi.need == Need::Required && !fields.contains(fi.name)) {
                    return fail(path, type.name, fi.name,
                                fi.reference ? "missing required reference" : "missing required field");
                }
            }
        }
        return true;
    }

    bool readComponents(const json& list, GameObject& go, const std::string& path) {
        if (!list.is_array()) return fail(path, "", "components", "wrong value type: expected an array");
        for (const auto& cj : list) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                return fail(path, "", "components", "each component needs a \"type\" name");
            }
            const std::string typeName = cj["type"].get<std::string>();
            const TypeInfo* type = lib.engine_.types().find(typeName);
            if (!type || !type->create) return fail(path, typeName, "", "unknown component type");
            Component& c = go.attachComponent(type->create());
            if (!readFields(cj, c, *type, path, true)) return false;
        }
        return true;
    }

    bool readOverrides(const json& overrides, GameObject& root, const std::string& path) {
        if (!overrides.is_object())
            return fail(path, "", "overrides", "wrong value type: expected an object");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            GameObject* target = root.findPath(it.key());
            const std::string targetPath = it.key().empty() ? path : joinPath(path, it.key());
            if (!target) return fail(targetPath, "", "overrides", "no such object in the prefab");
            if (!it.value().is_object())
                return fail(targetPath, "", "overrides", "wrong value type: expected an object");
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                const TypeInfo* type = lib.engine_.types().find(ct.key());
                if (!type) return fail(targetPath, ct.key(), "", "unknown component type");
                Component* c = nullptr;
                for (const auto& comp : target->components()) {
                    if (std::type_index(typeid(*comp)) == type->type) c = comp.get();
                }
                if (!c) return fail(targetPath, ct.key(), "", "the prefab has no such component here");
                if (!ct.value().is_object())
                    return fail(targetPath, ct.key(), "", "wrong value type: expected an object");
                if (!readFields(ct.value(), *c, *type, targetPath, false)) return false;
            }
        }
        return true;
    }

    // Builds one object (and its subtree) under `parent`, or as a root when parent is null.
    std::unique_ptr<GameObject> readObject(const json& j, const std::string& parentPath) {
        if (!j.is_object()) {
            fail(parentPath, "", "", "wrong value type: expected an object");
            return nullptr;
        }
        std::unique_ptr<GameObject> go;
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) {
                fail(joinPath(parentPath, name), "", "prefab", "wrong value type: expected a prefab name");
                return nullptr;
            }
            const std::string prefabName = j["prefab"].get<std::string>();
            Prefab p = lib.prefab(prefabName);
            if (!p.root) {
                fail(joinPath(parentPath, name.empty() ? prefabName : name), "", "prefab", p.error);
                return nullptr;
            }
            go = lib.cloneTree(*p.root);
            if (name.empty()) name = go->name();
        } else {
            go = std::make_unique<GameObject>(lib.engine_, name);
        }
        go->setName(name);
        const std::string path = joinPath(parentPath, name);
        if (name.empty()) {
            fail(joinPath(parentPath, "?"), "", "name", "every object needs a name");
            return nullptr;
        }
        static const std::set<std::string> kKeys = {"name",       "tag",      "active", "transform",
                                                    "components", "children", "prefab", "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!kKeys.count(it.key())) {
                fail(path, "", it.key(), "unknown field");
                return nullptr;
            }
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) {
                fail(path, "", "tag", "wrong value type: expected a string");
                return nullptr;
            }
            go->setTag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) {
                fail(path, "", "active", "wrong value type: expected true or false");
                return nullptr;
            }
            go->activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("transform") && !readTransform(j["transform"], go->transform(), path)) return nullptr;
        if (j.contains("components") && !readComponents(j["components"], *go, path)) return nullptr;
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                fail(path, "", "children", "wrong value type: expected an array");
                return nullptr;
            }
            for (const auto& cj : j["children"]) {
                auto child = readObject(cj, path);
                if (!child) return nullptr;
                child->parent_ = go.get();
                go->children_.push_back(std::move(child));
            }
        }
        if (j.contains("overrides") && !readOverrides(j["overrides"], *go, path)) return nullptr;
        return go;
    }
};

std::optional<std::string> SceneLibrary::validate(const GameObject& object) const {
    for (const auto& c : object.components()) {
        const TypeInfo* type = engine_.types().find(typeid(*c));
        if (!type) continue;
        for (const auto& f : type->fields) {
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

std::optional<std::string> SceneLibrary::readFile(const std::filesystem::path& path, std::string& out) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open the file";
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return std::nullopt;
}

const std::vector<std::string>& SceneLibrary::buildList() {
    if (buildList_) return *buildList_;
    buildList_.emplace();
    const auto path = assetDir_ / "scenes" / "build.json";
    std::string text;
    if (auto e = readFile(path, text)) {
        buildListError_ = path.string() + ": " + *e;
        return *buildList_;
    }
    std::string err;
    auto j = parseJson(text, err);
    if (!j) {
        buildListError_ = path.string() + ": " + err;
        return *buildList_;
    }
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        buildListError_ = path.string() + ": expected {\"scenes\": [names]}";
        return *buildList_;
    }
    for (const auto& n : (*j)["scenes"]) {
        if (!n.is_string()) {
            buildListError_ = path.string() + ": scene names must be strings";
            buildList_->clear();
            return *buildList_;
        }
        buildList_->push_back(n.get<std::string>());
    }
    return *buildList_;
}

const std::string& SceneLibrary::buildListError() {
    buildList();
    return buildListError_;
}

std::optional<int> SceneLibrary::indexOf(std::string_view name) {
    const auto& list = buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<std::string> SceneLibrary::nameAt(int index) {
    const auto& list = buildList();
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

SceneLibrary::Built SceneLibrary::buildScene(const std::string& name) {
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
    auto j = parseJson(text, err);
    if (!j) {
        built.error = fileLabel + ": " + err;
        return built;
    }
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        built.error = fileLabel + ": expected {\"name\": ..., \"objects\": [...]}";
        return built;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        if (it.key() != "name" && it.key() != "objects") {
            built.error = fileLabel + ": " + it.key() + ": unknown field";
            return built;
        }
    }
    built.name = j->value("name", std::string());
    std::vector<std::unique_ptr<GameObject>>& roots = built.roots;
    LoadContext ctx(*this, [&roots](std::string_view p) -> GameObject* {
        const auto slash = p.find('/');
        const std::string_view first = p.substr(0, slash);
        for (const auto& r : roots) {
            if (r->name() == first)
                return slash == std::string_view::npos ? r.get() : r->findPath(p.substr(slash + 1));
        }
        return nullptr;
    });
    Reader reader{*this, fileLabel, ctx, {}};
    for (const auto& oj : (*j)["objects"]) {
        auto go = reader.readObject(oj, "");
        if (!go) break;
        roots.push_back(std::move(go));
    }
    if (reader.error.empty()) {
        if (auto e = ctx.runDeferred()) reader.error = *e;
    }
    if (reader.error.empty()) {
        for (const auto& r : roots) {
            if (auto e = validate(*r)) {
                reader.error = fileLabel + ": " + *e;
                break;
            }
        }
    }
    if (!reader.error.empty()) {
        built.roots.clear();
        built.error = reader.error;
    }
    return built;
}

SceneLibrary::Prefab SceneLibrary::prefab(const std::string& name) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return {it->second.get(), {}};
    const auto path = assetDir_ / "prefabs" / (name + ".json");
    if (name.empty() || name.find("..") != std::string::npos)
        return {nullptr, "invalid prefab name \"" + name + "\""};
    if (loadingPrefabs_.count(name)) return {nullptr, "prefab \"" + name + "\" contains itself"};
    std::string text;
    if (auto e = readFile(path, text)) return {nullptr, path.string() + ": " + *e};
    std::string err;
    auto j = parseJson(text, err);
    if (!j) return {nullptr, path.string() + ": " + err};
    loadingPrefabs_.insert(name);
    std::unique_ptr<GameObject> root;
    LoadContext ctx(*this, [&root](std::string_view p) -> GameObject* {
        if (!root) return nullptr;
        return p.empty() || p == "." ? root.get() : root->findPath(p);
    });
    Reader reader{*this, path.string(), ctx, {}, true};
    root = reader.readObject(*j, "");
    if (root && reader.error.empty()) {
        if (auto e = ctx.runDeferred()) reader.error = *e;
    }
    loadingPrefabs_.erase(name);
    if (!reader.error.empty() || !root) return {nullptr, reader.error};
    const GameObject* out = root.get();
    prefabs_[name] = std::move(root);
    return {out, {}};
}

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
        const TypeInfo* type = engine_.types().find(typeid(*c));
        assert(type && type->create && "every component type must be registered to be copied");
        Component& made = copy->attachComponent(type->create());
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour&>(made).setEnabled(b->enabled());
    }
    for (const auto& child : original.children_) {
        auto c = copyStructure(*child, map, pairs);
        c->parent_ = copy.get();
        copy->children_.push_back(std::move(c));
    }
    return copy;
}

std::unique_ptr<GameObject> SceneLibrary::cloneTree(const GameObject& original) {
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    auto root = copyStructure(original, map, pairs);
    for (const auto& [from, to] : pairs) {
        const auto& fc = from->components();
        const auto& tc = to->components();
        for (std::size_t i = 0; i < fc.size(); ++i) {
            const TypeInfo* type = engine_.types().find(typeid(*fc[i]));
            for (const auto& f : type->fields) f.copy(*fc[i], *tc[i], map);
        }
    }
    return root;
}

}  // namespace rb
