#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/FieldCodec.h"

namespace rb {

// An animation controller named in a scene field: the asset's name and the controller read from
// assets/anim/<name>.json when the scene or prefab is loaded. Copies of an object share the controller, so a
// prefab's file is read once however many times the prefab is placed.
class ControllerRef {
  public:
    ControllerRef() = default;
    ControllerRef(std::string name, std::shared_ptr<const AnimatorController> controller)
        : name_(std::move(name)), controller_(std::move(controller)) {}

    const std::string& name() const { return name_; }
    const AnimatorController* get() const { return controller_.get(); }
    const std::shared_ptr<const AnimatorController>& shared() const { return controller_; }
    explicit operator bool() const { return controller_ != nullptr; }

  private:
    std::string name_;
    std::shared_ptr<const AnimatorController> controller_;
};

// A bad or missing controller file fails the scene load with the file's own error.
template <>
struct FieldCodec<ControllerRef> : PlainCopy<ControllerRef> {
    static std::optional<std::string> read(const nlohmann::json& j, ControllerRef& out, LoadContext& ctx);
};

}  // namespace rb
