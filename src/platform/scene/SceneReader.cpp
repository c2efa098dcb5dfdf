/*
 * Turns the JSON of a scene or prefab file into a tree of GameObjects, checking it on the way.
 * readObject sets the walk's starting path and hands over to readObjectHere, which creates or
 * clones one object, applies its settings and recurses into its children. Placed components and
 * prefab overrides both end in readFields, which matches keys against the registered fields of the
 * type. Path and depth are members shared by the whole recursion. A fault is recorded through
 * fail, and the false or null result then unwinds every level, dropping the partly built tree.
 */
#include "platform/scene/SceneReader.h"

#include <set>

#include "platform/math/MathUtil.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/JsonDepth.h"
#include "platform/scene/SceneLibrary.h"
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

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

std::optional<json> parseSceneJson(std::string_view text, std::string& error) {
    // Measured on the raw text, so that a document over the limit is refused before a JSON tree is
    // built for it. A result equal to the limit still passes.
    if (jsonNesting(text, SceneReader::kMaxJsonNesting) > SceneReader::kMaxJsonNesting) {
        error = "arrays and objects nested deeper than " + std::to_string(SceneReader::kMaxJsonNesting) +
                " levels";
        return std::nullopt;
    }
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // The library counts the byte from 1, so one is taken off to get an offset; the test for 0
        // keeps the unsigned value from wrapping. This handler has to precede the one for
        // json::exception, its base class.
        error = "malformed JSON at " + positionOf(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + e.what();
        return std::nullopt;
    } catch (const json::exception& e) {
        // out_of_range.406: a number beyond the range of a double ("fogStart": 25e999).
        error = std::string("a number is out of range: ") + e.what();
        return std::nullopt;
    }
}

// Returns false in every case, so that a caller can record a fault and leave in one statement.
// Only the first message is kept, even across several readObject calls, since error_ is not
// cleared between them. Empty parts are left out of the line.
bool SceneReader::fail(const std::string& objectPath, const std::string& component, const std::string& field,
                       const std::string& message) {
    if (!error_.empty()) return false;
    std::string where = file_;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!component.empty()) where += ": " + component;
    if (!field.empty()) where += ": " + field;
    error_ = where + ": " + message;
    return false;
}

std::string SceneReader::whereOf(const std::string& objectPath, const std::string& component,
                                 const std::string& field) {
    std::string where = file_ + ": " + objectPath;
    if (!component.empty()) where += ": " + component;
    if (!field.empty()) where += ": " + field;
    return where;
}

bool SceneReader::readTransform(const json& j, Transform& t, const std::string& path) {
    if (!j.is_object()) return fail(path, "Transform", "", "wrong value type: expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        glm::vec3 v(0.0f);
        // The key is checked before its value, so a misspelt key is reported as unknown whatever
        // it holds. Keys that are absent leave the transform alone, which lets a placed prefab
        // keep the values it was cloned with.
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

// Works in two passes: the first applies each key that is present, the second looks for required
// fields that are absent. Fields before a faulty one have already been written by then, so the
// component is not usable after a false result.
bool SceneReader::readFields(const json& fields, Component& c, const TypeInfo& type, const std::string& path,
                             Placing placing) {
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
        // An explicit null counts as missing here for overrides and prefab files too, unlike the
        // absence check below, which is limited to components placed by a scene.
        if (fi.need == Need::Required && fi.reference && it.value().is_null()) {
            return fail(path, type.name, key, "missing required reference");
        }
        // Set before the read, so that the context holds this field's location while the codec
        // runs.
        ctx_.setWhere(whereOf(path, type.name, key));
        if (auto e = fi.read(c, it.value(), ctx_)) return fail(path, type.name, key, *e);
    }
    // An override lists just the fields it changes, so demanding all the required ones would
    // reject it. The test is for the key's presence, not for what its value holds.
    if (placing == Placing::Placed && kind_ == FileKind::Scene) {
        for (const auto& fi : type.fields) {
            if (fi.need == Need::Required && !fields.contains(fi.name)) {
                return fail(path, type.name, fi.name,
                            fi.reference ? "missing required reference" : "missing required field");
            }
        }
    }
    return true;
}

bool SceneReader::readComponents(const json& list, GameObject& go, const std::string& path) {
    if (!list.is_array()) return fail(path, "", "components", "wrong value type: expected an array");
    for (const auto& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            return fail(path, "", "components", "each component needs a \"type\" name");
        }
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = library_.engine().types().find(typeName);
        // A type registered without a factory, being abstract or not default-constructible, cannot
        // be placed and is reported like an unknown name.
        if (!type || !type->create) return fail(path, typeName, "", "unknown component type");
        Component& c = go.attachComponent(type->create());
        if (!readFields(cj, c, *type, path, Placing::Placed)) return false;
    }
    return true;
}

// Keys are object paths relative to root, and each value maps component type names to fields. With
// path "Level/Robot", the key "Arm/Gun" reports its faults under "Level/Robot/Arm/Gun".
bool SceneReader::readOverrides(const json& overrides, GameObject& root, const std::string& path) {
    if (!overrides.is_object()) return fail(path, "", "overrides", "wrong value type: expected an object");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        GameObject* target = root.findPath(it.key());
        const std::string targetPath = it.key().empty() ? path : joinPath(path, it.key());
        if (!target) return fail(targetPath, "", "overrides", "no such object in the prefab");
        if (!it.value().is_object())
            return fail(targetPath, "", "overrides", "wrong value type: expected an object");
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
            const TypeInfo* type = library_.engine().types().find(ct.key());
            if (!type) return fail(targetPath, ct.key(), "", "unknown component type");
            Component* c = nullptr;
            for (const auto& comp : target->components()) {
                const Component& component = *comp;
                // Compares the dynamic type exactly, so naming a base class does not find a
                // derived component. The loop runs on after a match: of several components of one
                // type, the last is overridden.
                if (std::type_index(typeid(component)) == type->type) c = comp.get();
            }
            if (!c) return fail(targetPath, ct.key(), "", "the prefab has no such component here");
            if (!ct.value().is_object())
                return fail(targetPath, ct.key(), "", "wrong value type: expected an object");
            if (!readFields(ct.value(), *c, *type, targetPath, Placing::Overridden)) return false;
        }
    }
    return true;
}

std::unique_ptr<GameObject> SceneReader::readObject(const json& j, const std::string& parentPath) {
    path_ = parentPath;
    depth_ = 0;
    return readObjectHere(j);
}

// Builds one object (and its subtree) under the object at path_.
std::unique_ptr<GameObject> SceneReader::readObjectHere(const json& j) {
    // Refers to path_ itself, so it names the parent only until this object's name is appended
    // below.
    const std::string& parentPath = path_;
    if (!j.is_object()) {
        fail(parentPath, "", "", "wrong value type: expected an object");
        return nullptr;
    }
    std::unique_ptr<GameObject> go;
    // A name that is not a string is treated as absent: a placed prefab then falls back to its own
    // name, and a plain object fails the name check.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (j.contains("prefab")) {
        if (!j["prefab"].is_string()) {
            fail(joinPath(parentPath, name), "", "prefab", "wrong value type: expected a prefab name");
            return nullptr;
        }
        const std::string prefabName = j["prefab"].get<std::string>();
        SceneLibrary::Prefab p = library_.prefab(prefabName);
        if (!p.root) {
            fail(joinPath(parentPath, name.empty() ? prefabName : name), "", "prefab", p.error);
            return nullptr;
        }
        // The settings below change this copy and not the library's prefab, which other placements
        // clone as well.
        go = library_.cloneTree(*p.root);
        if (name.empty()) name = go->name();
    } else {
        go = std::make_unique<GameObject>(library_.engine(), name);
    }
    go->setName(name);
    if (name.empty()) {
        fail(joinPath(parentPath, "?"), "", "name", "every object needs a name");
        return nullptr;
    }
    // This object's path is path_ until it returns: one buffer for the whole walk, so that the paths held
    // at any moment grow with the depth, not with its square.
    struct Descend {
        SceneReader& r;
        std::size_t mark;
        ~Descend() {
            // Runs on every return, faults included. With the parent "Level", mark is 5, so
            // "Level/Gun" is cut back to "Level" for the next sibling. The increment of depth_
            // must stay ahead of any return that follows, or the two would fall out of step.
            r.path_.resize(mark);
            --r.depth_;
        }
    } descend{*this, path_.size()};
    if (!path_.empty()) path_ += '/';
    path_ += name;
    const std::string& path = path_;
    // The top object is at depth 1, so 64 levels pass and the 65th fails, which bounds the
    // recursion.
    if (++depth_ > kMaxObjectDepth) {
        fail(path, "", "children",
             "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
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
        // Written straight to the member: no lifecycle call is made while the tree is still being
        // built.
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
            auto child = readObjectHere(cj);
            if (!child) return nullptr;
            // The parent link is a plain pointer, while children_ owns the child. Children listed
            // here come after those a cloned prefab already has.
            child->parent_ = go.get();
            go->children_.push_back(std::move(child));
        }
    }
    // Comes last, so that overrides can reach components and children added above. By now the
    // recursion has restored path_ to this object's path.
    if (j.contains("overrides") && !readOverrides(j["overrides"], *go, path)) return nullptr;
    return go;
}

}  // namespace rb
