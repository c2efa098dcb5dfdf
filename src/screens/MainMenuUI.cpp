/*
 * Runs the menu panel and the trial-skin offer from events raised elsewhere: a start tap hides the
 * panel, a skin token freezes time and opens the offer. The random pick and the token both leave
 * their choice in `_skinIndex`, which counts from 0, while the events carry skin ids from 1. The
 * offer ends in CloseSkinTryPanel or in TrySkinCallBack, which announces the id through onTrySkin.
 */
#include "screens/MainMenuUI.h"

#include "core/LevelProgress.h"
#include "core/SaveKeys.h"
#include "enemies/CollectableSkins.h"
#include "host/ADManager.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "run/StartTutor.h"

namespace rb {

StaticEvent<MainMenuUI, int> MainMenuUI::onTrySkin("MainMenuUI.onTrySkin");

void MainMenuUI::registerType(TypeRegistry& registry) {
    registry.add<MainMenuUI>("MainMenuUI")
        .field("policyPanel", &MainMenuUI::policyPanel, Need::Required)
        .field("_panel", &MainMenuUI::_panel, Need::Required)
        .field("_skinTryPanel", &MainMenuUI::_skinTryPanel, Need::Required)
        .field("_skinIcons", &MainMenuUI::_skinIcons, Need::Required)
        .field("homePage", &MainMenuUI::homePage, Need::Required)
        .check([](const MainMenuUI& m) -> std::optional<std::string> {
            // showIcon drops an index past the list without a word, so a short list would leave
            // some random picks with no picture; it is reported here instead.
            if (m._skinIcons.size() < static_cast<std::size_t>(kMenuOffers))
                return "_skinIcons: needs at least 11 icons (skins 1 to 11)";
            for (const auto& icon : m._skinIcons) {
                if (!icon) return "_skinIcons: every entry must name an object";
            }
            return std::nullopt;
        })
        .method("CloseSkinTryPanel", &MainMenuUI::CloseSkinTryPanel)
        .method("UseTrySkin", &MainMenuUI::UseTrySkin)
        .method("TrySkinCallBack", &MainMenuUI::TrySkinCallBack)
        .method("Yes", &MainMenuUI::Yes)
        .method("No", &MainMenuUI::No);
}

void MainMenuUI::onEnable() {
    // StartGameUI::StartGame clears this flag, so a menu enabled after it keeps the home page
    // hidden.
    homePage->setActive(LevelProgress::isFirstGame);
    StartTutor::onClick.add<&MainMenuUI::OnStartGame>(this);
    CollectableSkins::onTrySkin.add<&MainMenuUI::OnShowTrySkin>(this);
}

void MainMenuUI::onDisable() {
    StartTutor::onClick.remove<&MainMenuUI::OnStartGame>(this);
    CollectableSkins::onTrySkin.remove<&MainMenuUI::OnShowTrySkin>(this);
}

void MainMenuUI::start() {
    _panel->setActive(true);
    RandomShowTrySkin();
}

void MainMenuUI::RandomShowTrySkin() {
    _skinIndex = random().range(0, kMenuOffers);
    showIcon(_skinIndex, true);
}

void MainMenuUI::showIcon(int index, bool shown) {
    if (index < 0) return;
    const auto at = static_cast<std::size_t>(index);
    if (at < _skinIcons.size()) _skinIcons[at]->setActive(shown);
}

void MainMenuUI::OnStartGame() {
    _panel->setActive(false);
}

void MainMenuUI::OnShowTrySkin(int id) {
    if (id < 1 || static_cast<std::size_t>(id) > _skinIcons.size()) {
        // A token naming a skin without a picture here cannot be offered; the run goes on.
        log().write("trial skin " + std::to_string(id) + " has no picture in the menu, offer skipped");
        return;
    }
    // Both ways out of the offer, closing it and the video's callback, set the scale back to 1.
    engine().setTimeScale(0.0f);
    _skinIndex = id - 1;
    showIcon(_skinIndex, true);
    _skinTryPanel->setActive(true);
    _panel->setActive(true);
    // Tells CloseSkinTryPanel to hide the panel again; before the first token the flag is true and
    // closing leaves the menu up.
    _isThisPanelActive = false;
}

void MainMenuUI::CloseSkinTryPanel() {
    _skinTryPanel->setActive(false);
    showIcon(_skinIndex, false);
    _panel->setActive(_isThisPanelActive);
    engine().setTimeScale(1.0f);
}

void MainMenuUI::UseTrySkin() {
    log().write("AD");
    // The offer stays open until the callback, and a run frozen by a token stays frozen.
    ADManager::ShowAD(engine(), ADName::ShowVideo_TrySkin,
                      ADCallBack::once(*this, &MainMenuUI::TrySkinCallBack));
}

void MainMenuUI::TrySkinCallBack() {
    engine().setTimeScale(1.0f);
    _skinTryPanel->setActive(false);
    // Index back to id: a token for skin 5 was kept as 4 and is raised as 5.
    onTrySkin.raise(_skinIndex + 1);
}

void MainMenuUI::Yes() {
    store().setInt(keys::kPolicy, 1);
    policyPanel->setActive(false);
}

// Refusing stores nothing and leaves the consent panel up.
void MainMenuUI::No() {}

}  // namespace rb
