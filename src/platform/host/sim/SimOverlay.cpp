/*
 * Draws what SimHost is showing on a canvas over the game: a reward video with progress and
 * countdown, or a card for interstitials and pages. The objects are built once, on the first
 * show(), and afterwards only switched on and off. show() picks the video or the card and sets its
 * texts, update() moves the countdown, and hide() switches the root off. SimHost owns the time
 * left; this class keeps only the starting value, in total_, to work out the progress.
 */
#include "platform/host/sim/SimOverlay.h"

#include <cmath>

#include "platform/render/SpriteLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace rb {

namespace {

constexpr int kAboveEverything = 1000;
constexpr glm::vec4 kBackdrop{0.04f, 0.05f, 0.08f, 0.96f};
constexpr glm::vec4 kScreen{0.13f, 0.19f, 0.32f, 1.0f};
constexpr glm::vec4 kCard{0.97f, 0.95f, 0.90f, 1.0f};
constexpr glm::vec4 kInk{0.13f, 0.13f, 0.17f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kMuted{0.72f, 0.75f, 0.82f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.77f, 0.08f, 1.0f};
constexpr glm::vec4 kTrack{1.0f, 1.0f, 1.0f, 0.16f};
constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.18f};
constexpr glm::vec4 kTag{0.90f, 0.17f, 0.20f, 1.0f};

// A picture of the game's sprite sheet; none (a plain rectangle) when the sheet or the picture is missing.
SpriteRef sprite(Engine& e, const std::string& name) {
    std::string error;
    // The error text is not passed on, because a missing sheet is an accepted case here. The
    // sprite is looked up only when there is a sheet.
    SpriteRef ref{name, nullptr, e.sprites().sheet(error)};
    if (ref.sheet) ref.sprite = ref.sheet->find(name);
    if (!ref.sprite) return {};
    return ref;
}

// `fill` with a picture: nine-sliced for panels and pills, kept in shape for icons.
Image& picture(Engine& e, GameObject& go, const std::string& name, glm::vec4 color, ImageType type,
               bool catchesPointer = false) {
    Image& image = uiFill(go, color, catchesPointer);
    image.setSprite(sprite(e, name));
    image.setType(type);
    // Only Simple pictures keep their proportions; a sliced one has to stretch to whatever box it
    // is given.
    image.setPreserveAspect(type == ImageType::Simple);
    return image;
}

const UiPlace kStretch{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

}  // namespace

SimOverlay::SimOverlay(Engine& engine, std::function<void()> onClose)
    : engine_(engine), onClose_(std::move(onClose)) {}

SimOverlay::~SimOverlay() {
    // There is nothing to take down if the overlay was never shown, since show() is what builds
    // it.
    if (GameObject* root = root_.get()) {
        // The close button must not call back into a host that is gone.
        for (Button* b : root->getComponentsInChildren<Button>(true)) b->removeAllListeners();
        engine_.destroy(*root);
    }
}

bool SimOverlay::visible() const {
    // False before the first show() and after hide(). SimHost::tick() uses this to choose between
    // counting seconds and counting frames.
    return root_ && root_->activeSelf();
}

void SimOverlay::build() {
    Engine& e = engine_;
    GameObject& root = e.createObject("HostOverlay");
    // Kept inactive while its parts are added; show() switches it on once the texts are set.
    root.setActive(false);
    // The overlay has to outlive a scene change, because SimHost may still be showing something
    // and the pointers kept below are reused by later calls.
    e.keepOnLoad(root);
    root_ = &root;
    root.addComponent<Canvas>().setSortOrder(kAboveEverything);
    // Full screen and a raycast target: nothing of the game below takes the pointer while it shows.
    uiFill(uiBox(e, root, "Backdrop", kStretch), kBackdrop, true);

    // The reward video: the picture, its progress, the countdown and the close button.
    GameObject& video = uiBox(e, root, "Video", kStretch);
    video_ = &video;
    GameObject& screen = uiBox(e, video, "Screen", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 563}, {0, 140}});
    picture(e, screen, "panel", kScreen, ImageType::Sliced);
    picture(e, uiBox(e, screen, "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {180, 180}, {0, 70}}), "play", kWhite,
            ImageType::Simple);
    uiLabel(e, screen, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {900, 80}, {0, -110}}, "模拟奖励视频", 64,
            kWhite);
    // Left empty here; show() fills in the name of the method that was called.
    videoName_ =
        &uiLabel(e, screen, "Placement", {{0.5f, 0.5f}, {0.5f, 0.5f}, {900, 50}, {0, -190}}, "", 36, kMuted);
    GameObject& track = uiBox(e, video, "Progress", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 14}, {0, -172}});
    uiFill(track, kTrack);
    // The bar has the full size of its track from the start. Progress changes the fill amount, not
    // the box.
    progress_ = &uiFill(uiBox(e, track, "Fill", kStretch), kGold);
    progress_->setFillMethod(FillMethod::Horizontal);
    GameObject& timer =
        uiBox(e, video, "Countdown", {{0.0f, 1.0f}, {0.0f, 1.0f}, {460, 96}, {48, -96}, {0, 1}});
    picture(e, timer, "pill", kPill, ImageType::Sliced);
    countdown_ = &uiLabel(e, timer, "Label", kStretch, "", 40, kWhite);
    uiLabel(e, video, "Hint", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 120}, {0, -300}},
            "看完视频即可获得奖励\n中途关闭将不能获得奖励", 40, kMuted);

    // The close button (top right), shared by every kind.
    GameObject& close = uiBox(e, root, "Close", {{1.0f, 1.0f}, {1.0f, 1.0f}, {220, 96}, {-48, -96}, {1, 1}});
    picture(e, close, "pill", kPill, ImageType::Sliced, true);
    // In SimHost the callback runs close(), which comes back to hide(). That only deactivates the
    // root, so the button still exists when its own handler returns.
    close.addComponent<Button>().addListener([this] { onClose_(); });
    picture(e, uiBox(e, close, "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}, {44, 44}, {52, 0}}), "close", kWhite,
            ImageType::Simple);
    uiLabel(e, close, "Label", {{0.0f, 0.0f}, {1.0f, 1.0f}, {-60, 0}, {30, 0}}, "关闭", 40, kWhite);

    // The interstitial or page card.
    GameObject& card = uiBox(e, root, "Card", {{0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1200}, {0, 0}});
    card_ = &card;
    picture(e, card, "panel", kCard, ImageType::Sliced);
    GameObject& tag = uiBox(e, card, "Tag", {{0.0f, 1.0f}, {0.0f, 1.0f}, {140, 64}, {48, -48}, {0, 1}});
    picture(e, tag, "pill", kTag, ImageType::Sliced);
    uiLabel(e, tag, "Label", kStretch, "广告", 36, kWhite);
    cardTitle_ = &uiLabel(e, card, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {800, 120}, {0, 80}}, "", 72, kInk);
    cardName_ =
        &uiLabel(e, card, "Placement", {{0.5f, 0.5f}, {0.5f, 0.5f}, {800, 60}, {0, -30}}, "", 36, kInk);
}

void SimOverlay::show(const SimHost::Showing& showing) {
    // The calls below use pointers that build() sets, so this has to come first.
    if (!root_) build();
    // update() divides by total_, so a duration of zero or less is replaced by 1.
    total_ = showing.secondsLeft > 0.0f ? showing.secondsLeft : 1.0f;
    const bool isVideo = showing.kind == SimHost::Showing::Kind::RewardVideo;
    // Just one of the two is active at a time; the backdrop and close button belong to the root
    // and serve both.
    video_->setActive(isVideo);
    card_->setActive(!isVideo);
    if (isVideo) {
        videoName_->setText(showing.method);
    } else {
        const bool page = showing.kind == SimHost::Showing::Kind::Page;
        cardTitle_->setText(page ? "模拟宿主页面" : "模拟插屏广告");
        cardName_->setText(showing.method);
    }
    // Runs before the root is switched on, so a second video does not appear with the last one's
    // progress and countdown.
    update(showing);
    root_->setActive(true);
}

void SimOverlay::update(const SimHost::Showing& showing) {
    // A card has no countdown, so for interstitials and pages there is nothing to refresh.
    if (!root_ || showing.kind != SimHost::Showing::Kind::RewardVideo) return;
    // Clamped so that an overshooting last step can neither push the bar past full nor show a
    // negative number.
    const float left = std::max(showing.secondsLeft, 0.0f);
    // With total_ 5 and 2.4 seconds left, the fill is 1 - 2.4 / 5 = 0.52 and the countdown reads
    // 3. Rounding up keeps it at 1 until the time has really run out.
    progress_->setFillAmount(1.0f - left / total_);
    countdown_->setText(std::to_string(static_cast<int>(std::ceil(left))) + " 秒后获得奖励");
}

void SimOverlay::hide() {
    // The objects stay for the next show(), which sets their texts again.
    if (root_) root_->setActive(false);
}

}  // namespace rb
