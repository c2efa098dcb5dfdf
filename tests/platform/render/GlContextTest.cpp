/*
 * Checks that GlContext::create refuses a zero-width surface with an error naming the size, and
 * that with the display variables unset it gives an offscreen context of the requested size.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/sdl/GlContext.h"

namespace rb {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied at once, since setenv or unsetenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Not copied, so the name must outlive this object, as a string literal does.
    const char* name_;
    // Empty if the variable was unset, so the destructor unsets it again instead of leaving an
    // empty value.
    std::optional<std::string> old_;
};

TEST(GlContextTest, RefusesAnEmptySurface) {
    GlContextOptions options;
    options.width = 0;
    std::string error;
    EXPECT_EQ(GlContext::create(options, error), nullptr);
    // Only the width was set, so 960 is the default height.
    EXPECT_NE(error.find("0 x 960"), std::string::npos) << error;
}

TEST(GlContextTest, WithoutADisplayAutoDrawsOffscreenAtTheRequestedSize) {
    // Declared before the context, so the old values return only after it is destroyed.
    const ScopedEnv x11("DISPLAY", nullptr);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    GlContextOptions options;
    options.width = 120;
    options.height = 200;
    options.msaaSamples = 0;  // llvmpipe leaks per multisampled surface; not what this test is about
    std::string error;
    const auto context = GlContext::create(options, error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_EQ(context->surface(), SurfaceKind::Offscreen);
    EXPECT_EQ(context->drawableSize(), glm::ivec2(120, 200));
    EXPECT_NE(context->procAddress("glDrawArraysInstanced"), nullptr);
    EXPECT_FALSE(context->description().empty());
}

}  // namespace
}  // namespace rb
