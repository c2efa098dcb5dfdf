#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDir.h"

namespace rb {
namespace {

using test::TempDir;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// The bot's level 1 after `frames` frames, drawn on OpenGL ES at the phone's size and written by the
// game's screenshot path (Display::screenshot), then read back.
Picture levelOnEs(const TempDir& dir, const std::string& name, int frames) {
    Options o;
    o.assets = RAILBLADE_ASSET_DIR;
    o.headless = o.autoplay = true;
    o.seed = 3;
    o.store = dir / (name + ".db");
    Session session(o);
    session.engine().log().setEcho(Log::Echo::Silent);
    GlContextOptions go;
    go.surface = SurfaceKind::Offscreen;
    go.api = ApiChoice::EsOnly;
    go.width = 540;
    go.height = 960;
    go.vsync = VSync::Off;
    std::string error;
    auto display = Display::open(go, session.engine(), error);
    EXPECT_TRUE(display) << error;
    if (!display) return {};
    EXPECT_FALSE(session.start());
    AutoplayBot bot(session.engine());
    for (int i = 0; i < frames; ++i) {
        bot.beforeFrame();
        session.frame();
    }
    EXPECT_NE(session.engine().find("Rider"), nullptr) << "the level runs";
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(display->screenshot(session.engine(), file, error)) << error;
    if (const char* keep = std::getenv("RB_RENDER_DUMP_DIR"); keep != nullptr && *keep != '\0') {
        std::error_code ec;  // for looking at: the two pictures, kept where the render tests put theirs
        std::filesystem::copy_file(file, std::filesystem::path(keep) / ("level_es_" + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    Picture p;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    EXPECT_NE(pixels, nullptr) << file;
    if (pixels == nullptr) return {};
    p.rgba.assign(pixels,
                  pixels + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    stbi_image_free(pixels);
    return p;
}

// The fragment shaders run in medium precision on ES as shipped; drawn all in high precision
// (RAILBLADE_FRAGMENT_PRECISION=highp) a level's frame (sky, fog, the ground to the horizon, enemies,
// the UI) agrees to 1/255 per channel on 99.9 % of its pixels. Mesa's llvmpipe computes medium
// precision arithmetic on ES in half floats (a value past 65,504 overflows: a ground pattern taken from
// the world position in medium precision blackens 3,454 pixels here), but interpolates every input in
// single precision, so a position input declared medium shows only in ShaderPrecisionTest's reading of
// the sources. Desktop GL ignores the qualifiers.
TEST(FragmentPrecision, MediumPrecisionFramesMatchHighPrecisionOnes) {
    TempDir dir;
    unsetenv("RAILBLADE_FRAGMENT_PRECISION");
    const Picture medium = levelOnEs(dir, "medium", 240);
    setenv("RAILBLADE_FRAGMENT_PRECISION", "highp", 1);
    const Picture high = levelOnEs(dir, "high", 240);
    unsetenv("RAILBLADE_FRAGMENT_PRECISION");
    ASSERT_EQ(medium.width, 540);
    ASSERT_EQ(medium.height, 960);
    ASSERT_EQ(high.rgba.size(), medium.rgba.size());
    long beyond = 0;
    int most = 0;
    for (std::size_t i = 0; i < medium.rgba.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(medium.rgba[i + c] - high.rgba[i + c]));
        if (worst > 1) ++beyond;
        most = std::max(most, worst);
    }
    const long pixels = static_cast<long>(medium.width) * medium.height;
    EXPECT_LE(beyond * 1000, pixels) << beyond << " of " << pixels
                                     << " pixels differ by more than 1/255 (at most " << most << "/255)";
}

}  // namespace
}  // namespace rb
