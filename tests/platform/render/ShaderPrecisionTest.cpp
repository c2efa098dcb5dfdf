#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlShaderSources.h"

namespace rb {
namespace {

// On a phone's GPU a fragment shader's medium precision is a half float (11 significant bits): a world
// position a few hundred metres out keeps steps of a quarter metre, and a coordinate into a 2048-texel
// atlas steps a whole texel. The fragment shaders run in medium precision on ES (their prefix), so every
// input or uniform that carries a world position (distances, derivatives, the ground's pattern and the
// sky's ray are made from it), a screen position or a texture coordinate must be declared highp. This
// machine's software rasteriser computes everything in full precision whatever the qualifiers, so the
// rendered frames cannot show a miss here: the sources can.
const std::set<std::string> kHighInputs = {
    "vWorld", "vNdc", "vUv", "vCorner", "uCameraPosition", "uInverseViewProjection", "uFog"};

struct Declaration {
    std::string precision;
    std::string name;
};

// The `in` and `uniform` declarations of a shader body, one a line: "in highp vec3 vWorld;".
std::vector<Declaration> inputsAndUniforms(const std::string& source) {
    std::vector<Declaration> out;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() < 3 || (w[0] != "in" && w[0] != "uniform") || w.back().back() != ';') continue;
        const bool qualified = w[1] == "highp" || w[1] == "mediump" || w[1] == "lowp";
        if (w.size() != (qualified ? 4u : 3u)) continue;
        out.push_back({qualified ? w[1] : "", w.back().substr(0, w.back().size() - 1)});
    }
    return out;
}

TEST(ShaderPrecision, FragmentShadersRunMediumAndDeclarePositionsAndCoordinatesHigh) {
    EXPECT_NE(std::string(shaderPrefix(GlApi::Es30, GL_FRAGMENT_SHADER)).find("precision mediump float;"),
              std::string::npos);
    EXPECT_NE(std::string(shaderPrefix(GlApi::Es30, GL_VERTEX_SHADER)).find("precision highp float;"),
              std::string::npos);
    const struct {
        const char* name;
        std::string source;
    } fragments[] = {
        {"mesh", shaders::meshFragment()},     {"sky", shaders::skyFragment()},
        {"ground", shaders::groundFragment()}, {"particle", shaders::particleFragment()},
        {"ui", shaders::uiFragment()},         {"picture", shaders::pictureFragment()},
    };
    for (const auto& f : fragments) {
        const std::vector<Declaration> found = inputsAndUniforms(f.source);
        int high = 0;
        for (const Declaration& d : found) {
            if (kHighInputs.count(d.name) == 0) continue;
            ++high;
            EXPECT_EQ(d.precision, "highp") << f.name << ": " << d.name;
        }
        EXPECT_GT(high, 0) << f.name << ": no position or coordinate found among " << found.size()
                           << " declarations";
    }
}

}  // namespace
}  // namespace rb
