/*
 * Holds the coin balance in memory and writes it through to the value store on each change. Paying
 * in and paying out follow the same steps: check the amount, change the balance, tell the
 * listeners, save. Creation reads the stored balance back, which is how coins outlive a scene.
 */
#include "economy/Wallet.h"

#include <cmath>

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"

namespace rb {

Ref<Wallet> Wallet::singleton;
StaticEvent<Wallet> Wallet::onChanged("Wallet.onChanged");

namespace {
// The driver's amount argument: one number.
std::optional<std::string> amount(const nlohmann::json& args, float& out) {
    if (!args.is_array() || args.size() != 1 || !args[0].is_number()) return "takes one number";
    out = args[0].get<float>();
    return std::nullopt;
}
}  // namespace

void Wallet::registerType(TypeRegistry& registry) {
    registry.add<Wallet>("Wallet")
        .reset([] { singleton = nullptr; })
        .singleton("singleton", [] { return singleton.get(); })
        .stat("count",
              [] { return singleton ? nlohmann::json(singleton->count()) : nlohmann::json(nullptr); })
        .method("Add",
                [](Wallet& w, const nlohmann::json& args) -> std::optional<std::string> {
                    float v = 0.0f;
                    if (auto e = amount(args, v)) return "Add " + *e;
                    w.Add(v);
                    return std::nullopt;
                })
        .method("Get", [](Wallet& w, const nlohmann::json& args) -> std::optional<std::string> {
            float v = 0.0f;
            if (auto e = amount(args, v)) return "Get " + *e;
            // The result is dropped, so a payment refused for lack of coins is not reported as an
            // error.
            w.Get(v);
            return std::nullopt;
        });
}

void Wallet::awake() {
    // A destroyed wallet's reference reads as empty, so the new scene's wallet takes over.
    if (!singleton) {
        singleton = this;
    } else if (singleton.get() != this) {
        // Only the surplus object is destroyed; the first wallet stays the singleton. The balance
        // is still loaded below.
        destroy(gameObject());
    }
    ValueStore& values = store();
    count_ = 0.0f;
    if (!values.hasKey(keys::kMoney)) {
        values.setFloat(keys::kMoney, 0.0f);
    } else {
        count_ = values.getFloat(keys::kMoney);
    }
}

void Wallet::Add(float value) {
    // Not-a-number is not above 0 either.
    if (!(value > 0.0f)) return;
    count_ += value;
    // Raised after the sum is updated, so listeners that read count() see the new balance.
    onChanged.raise();
    save();
}

bool Wallet::Get(float value) {
    // Written this way round so not-a-number is refused too. Zero passes, and so does the whole
    // balance: 100 from 100 leaves 0.
    if (!(value >= 0.0f)) return false;
    if (value > count_) return false;
    count_ -= value;
    onChanged.raise();
    save();
    return true;
}

void Wallet::save() {
    store().setFloat(keys::kMoney, count_);
}

}  // namespace rb
