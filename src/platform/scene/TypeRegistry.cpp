/*
 * Stores one TypeInfo per registered component type and finds it by scene name or C++ type with a
 * linear scan. TypeBuilder fills in an entry after insert has returned it, and destroying the
 * registry withdraws the class-wide resets.
 */
#include "platform/scene/TypeRegistry.h"

#include <cassert>

namespace rb {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

TypeRegistry::~TypeRegistry() {
    // A moved-from registry has an empty list, so tokens are withdrawn once, by the final owner.
    for (const auto& t : types_) {
        for (int token : t->resetTokens) ClassStatics::remove(token);
    }
}

TypeInfo& TypeRegistry::insert(std::string name, std::type_index type,
                               std::function<std::unique_ptr<Component>()> create) {
    assert(!find(name) && "component type registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    info->create = std::move(create);
    // Entries are held by pointer, so the returned reference stays valid as the list grows.
    types_.push_back(std::move(info));
    return *types_.back();
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
    const std::type_index idx(type);
    for (const auto& t : types_) {
        if (t->type == idx) return t.get();
    }
    return nullptr;
}

std::string TypeRegistry::nameOf(const std::type_info& type) const {
    const TypeInfo* t = find(type);
    return t ? t->name : std::string(type.name());
}

}  // namespace rb
