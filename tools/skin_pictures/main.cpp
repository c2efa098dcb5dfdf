// Renders every sword skin model (assets/meshes/sword_skin_<id>.json) with the game's renderer into a
// picture with a transparent background: <out>/skin_<id>.png, square, the sword laid diagonally from the
// lower left (grip) to the upper right (tip), as the shop tiles and the reward panels show it.
//
// The background is keyed out by rendering each model twice, over black and over white: a pixel the model
// covers is the same in both, a background pixel differs by the full range, and edge pixels (multisampled)
// lie between, which gives their alpha.
//   skin_pictures <asset-dir> <out-dir> [size] [contact-sheet.png]
// The contact sheet puts every picture side by side over the panel colour, for looking at them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/MathUtil.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PngWriter.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/sdl/GlContext.h"

namespace {

using namespace rb;

// The sword's length axis is +Z with the flat of the blade facing ±Y. Seen from -Y, it lies in the
// picture plane; a turn about Y lays it on the diagonal, and a small roll about its own axis lets the light
// pick out the edges and the ridge.
RenderFrame pictureFrame(std::shared_ptr<const MeshData> mesh, glm::vec3 background) {
    RenderFrame frame;
    frame.env.skyTop = background;
    frame.env.skyHorizon = background;
    frame.env.fogColor = background;
    frame.env.fogStart = 1000.0f;
    frame.env.fogEnd = 2000.0f;
    frame.env.groundEnabled = false;
    frame.env.lightDirection = glm::normalize(glm::vec3(-0.3f, 1.0f, 0.6f));  // from the viewer's upper left
    frame.env.lightColor = glm::vec3(0.8f);
    frame.env.ambient = glm::vec3(0.5f);

    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : mesh->positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    glm::mat4 model(1.0f);
    model = glm::rotate(model, glm::radians(-45.0f), glm::vec3(0, 1, 0));  // onto the diagonal
    model = glm::rotate(model, glm::radians(-20.0f), glm::vec3(0, 0, 1));  // roll to catch the light
    model = glm::translate(model, -centre);
    frame.meshes.push_back({std::move(mesh), model, glm::vec4(1.0f)});

    // Looking along +Y (down onto the flat), +X to the right and +Z up the picture: the diagonal runs from
    // lower left to upper right.
    const float length = glm::length(hi - lo);
    frame.camera.verticalFovDeg = 20.0f;
    const float distance = 0.5f * length * 1.16f / std::tan(glm::radians(10.0f)) / std::sqrt(2.0f);
    frame.camera.position = glm::vec3(0.0f, -distance, 0.0f);
    frame.camera.rotation = math::lookRotation(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    frame.camera.nearPlane = 0.05f;
    frame.camera.farPlane = distance * 4.0f;
    return frame;
}

RgbaImage keyOut(const RgbaImage& overBlack, const RgbaImage& overWhite) {
    RgbaImage out = overBlack;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::size_t o = out.offset(x, y);
            float difference = 0.0f;
            for (std::size_t c = 0; c < 3; ++c) {
                difference += (static_cast<float>(overWhite.pixels[o + c]) -
                               static_cast<float>(overBlack.pixels[o + c])) /
                              255.0f;
            }
            const float alpha = std::clamp(1.0f - difference / 3.0f, 0.0f, 1.0f);
            for (std::size_t c = 0; c < 3; ++c) {
                const float colour =
                    alpha > 0.0f ? static_cast<float>(overBlack.pixels[o + c]) / alpha : 0.0f;
                out.pixels[o + c] = static_cast<std::uint8_t>(std::clamp(colour, 0.0f, 255.0f) + 0.5f);
            }
            out.pixels[o + 3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
        }
    }
    return out;
}

// Pictures in rows of six over an opaque panel colour.
RgbaImage contactSheet(const std::vector<RgbaImage>& pictures, int size) {
    const int columns = 6;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    RgbaImage sheet;
    sheet.width = columns * size;
    sheet.height = rows * size;
    sheet.pixels.resize(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4u);
    const glm::vec3 panel(48.0f, 56.0f, 92.0f);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const std::size_t o = sheet.offset(x, y);
            const std::size_t index = static_cast<std::size_t>((y / size) * columns + x / size);
            glm::vec3 c = panel;
            if (index < pictures.size()) {
                const RgbaImage& p = pictures[index];
                const std::size_t po = p.offset(x % size, y % size);
                const float a = static_cast<float>(p.pixels[po + 3]) / 255.0f;
                for (int k = 0; k < 3; ++k)
                    c[k] = c[k] * (1.0f - a) +
                           static_cast<float>(p.pixels[po + static_cast<std::size_t>(k)]) * a;
            }
            for (int k = 0; k < 3; ++k)
                sheet.pixels[o + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c[k]);
            sheet.pixels[o + 3] = 255;
        }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: skin_pictures <asset-dir> <out-dir> [size]\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path outDir = argv[2];
    const int size = argc > 3 ? std::max(32, std::atoi(argv[3])) : 256;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);

    GlContextOptions options;
    options.surface = SurfaceKind::Offscreen;
    options.msaaSamples = 4;  // pictures for people: smooth edges
    options.width = size;
    options.height = size;
    options.resizable = false;
    options.vsync = VSync::Off;
    std::string error;
    auto context = GlContext::create(options, error);
    if (!context) {
        std::fprintf(stderr, "skin_pictures: %s\n", error.c_str());
        return 1;
    }
    GlRenderer renderer;
    if (!renderer.init(*context, error)) {
        std::fprintf(stderr, "skin_pictures: %s\n", error.c_str());
        return 1;
    }
    MeshLibrary meshes(assets);
    int written = 0;
    std::vector<RgbaImage> pictures;
    for (int id = 0;; ++id) {
        const std::string name = "sword_skin_" + std::to_string(id);
        if (!std::filesystem::exists(assets / "meshes" / (name + ".json"))) break;
        const MeshLibrary::Result mesh = meshes.get(name);
        if (!mesh.mesh) {
            std::fprintf(stderr, "skin_pictures: %s\n", mesh.error.c_str());
            return 1;
        }
        renderer.draw(pictureFrame(mesh.mesh, glm::vec3(0.0f)), size, size);
        const RgbaImage black = renderer.readPixels();
        renderer.draw(pictureFrame(mesh.mesh, glm::vec3(1.0f)), size, size);
        const RgbaImage white = renderer.readPixels();
        const std::string path = (outDir / ("skin_" + std::to_string(id) + ".png")).string();
        pictures.push_back(keyOut(black, white));
        if (!writePng(pictures.back(), path, error)) {
            std::fprintf(stderr, "skin_pictures: %s\n", error.c_str());
            return 1;
        }
        ++written;
    }
    if (argc > 4 && !writePng(contactSheet(pictures, size), argv[4], error)) {
        std::fprintf(stderr, "skin_pictures: %s\n", error.c_str());
        return 1;
    }
    std::printf("skin_pictures: wrote %d pictures to %s\n", written, outDir.string().c_str());
    return written > 0 ? 0 : 1;
}
