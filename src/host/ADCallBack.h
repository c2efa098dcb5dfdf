#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "platform/scene/Object.h"

namespace rb {

// A reward-video callback, tied to the object that asked for it: stored callbacks outlive scene loads,
// and one whose owner has been destroyed since runs nothing.
//   ADManager::ShowAD(engine(), ADName::ShowVideo_AddKeys, {*this, &KeyUI::AddKeysCallBack});
class ADCallBack {
  public:
    ADCallBack() = default;
    ADCallBack(const Object& owner, std::function<void()> action)
        : action_(std::move(action)), owner_(owner.lifeToken()) {}
    template <class T, class U>
    requires std::derived_from<T, U> && std::derived_from<T, Object> ADCallBack(T& owner, void (U::*op)())
        : ADCallBack(owner, [&owner, op] { (owner.*op)(); }) {}

    // A reward that pays once per request: made anew by each request, and every copy the bridge keeps
    // and runs shares one mark, so that a repeated completion message of that request runs nothing.
    template <class T, class U>
    requires std::derived_from<T, U> && std::derived_from<T, Object>
    static ADCallBack once(T& owner, void (U::*op)()) {
        auto paid = std::make_shared<bool>(false);
        return ADCallBack(owner, [&owner, op, paid] {
            if (std::exchange(*paid, true)) return;
            (owner.*op)();
        });
    }

    // Whether a callback was given (its owner may be gone since).
    explicit operator bool() const { return static_cast<bool>(action_); }
    // Runs the action while its owner exists; false when nothing ran.
    bool operator()() const {
        if (!action_ || owner_.expired()) return false;
        action_();
        return true;
    }

  private:
    std::function<void()> action_;
    std::weak_ptr<void> owner_;
};

}  // namespace rb
