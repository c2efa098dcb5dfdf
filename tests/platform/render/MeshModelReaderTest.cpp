/*
 * Feeds JSON text to MeshModelReader::read and checks the two ways it can end: a result that tests
 * false plus one line in the caller's error string, or a built model. Bad texts are wrapped by a
 * small helper and run through a table, so a new fault needs just a new row. Accepted models are
 * then checked for triangle count, per-vertex colours and closed edges. The last test reads the
 * asset folder from disk, tying the reader's limits to real data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/mesh/MeshMeasure.h"
#include "platform/render/MeshModelReader.h"

namespace rb {
namespace {

// The body goes in unchecked between the brackets, so it may be one object, several joined by
// commas, or a bare value such as 7.
std::string part(const std::string& body) {
    return R"({"parts": [)" + body + "]}";
}

// Each row: a model file and what its one error line must hold.
struct BadModel {
    const char* label;
    std::string text;
    // Searched for as a substring of the error, so a row pins the telling words and leaves the
    // rest of the message free.
    const char* fault;
};

TEST(MeshModelReader, EveryBadValueIsAClearErrorAndNothingIsBuilt) {
    // Members without their braces: each row adds the brace, its own values and the end. Shape and
    // centre are valid here, so the fault comes from what the row adds or leaves out.
    const std::string torus = R"("shape": "torus", "center": [0, 0, 0])";
    const std::string sphere = R"("shape": "sphere", "center": [0, 0, 0])";
    // The wrap row uses 4294967308, which is 2^32 + 12: cut to 32 bits before the range check it
    // would become 12 and pass.
    const BadModel rows[] = {
        {"not json", "{", "parse error"},
        {"beyond double", part(R"({"shape": "sphere", "center": [0, 0, 0], "radius": 25e999})"),
         "out_of_range"},
        {"no parts", "{}", "expected {\"parts\""},
        {"part not an object", part("7"), "part 0: expected an object"},
        {"unknown shape", part(R"({"shape": "cone"})"), "part 0: unknown shape \"cone\""},
        {"missing value", part("{" + sphere + "}"), "\"radius\" is missing"},
        {"minor above major", part("{" + torus + R"(, "major": 0.2, "minor": 0.5})"),
         "\"minor\" must be smaller"},
        {"minor equal major", part("{" + torus + R"(, "major": 0.5, "minor": 0.5})"),
         "\"minor\" must be smaller"},
        {"two segments", part("{" + torus + R"(, "major": 1, "minor": 0.5, "segments": [2, 12]})"),
         "segments: 2 is outside 3 to 256"},
        {"huge segments", part("{" + torus + R"(, "major": 1, "minor": 0.5, "segments": [24, 100000]})"),
         "segments: 100000 is outside"},
        {"segments wrap to 32 bits",
         part("{" + torus + R"(, "major": 1, "minor": 0.5, "segments": [24, 4294967308]})"), "is outside"},
        {"fractional segments", part("{" + torus + R"(, "major": 1, "minor": 0.5, "segments": [24.5, 12]})"),
         "expected a whole number"},
        {"subdivision -1", part("{" + sphere + R"(, "radius": 1, "subdivisions": -1})"),
         "subdivisions: -1 is outside 0 to 6"},
        {"subdivision 11", part("{" + sphere + R"(, "radius": 1, "subdivisions": 11})"), "subdivisions: 11"},
        {"subdivision 13", part("{" + sphere + R"(, "radius": 1, "subdivisions": 13})"), "subdivisions: 13"},
        {"zero radius", part("{" + sphere + R"(, "radius": 0})"), "radius: 0"},
        {"negative radius", part("{" + sphere + R"(, "radius": -1})"), "radius: -1"},
        {"far centre", part(R"({"shape": "sphere", "center": [1e30, 0, 0], "radius": 1})"), "center: 1e+30"},
        {"inside-out box", part(R"({"shape": "box", "min": [1, 0, 0], "max": [0, 1, 1]})"),
         "\"min\" must be below \"max\""},
        {"flat box", part(R"({"shape": "box", "min": [0, 0, 0], "max": [1, 0, 1]})"), "below \"max\""},
        {"colour beyond one",
         part(R"({"shape": "box", "min": [0, 0, 0], "max": [1, 1, 1], "color": [2, 0, 0]})"), "color: 2"},
        {"colour text", part(R"({"shape": "box", "min": [0, 0, 0], "max": [1, 1, 1], "color": "red"})"),
         "#RRGGBB"},
        {"colour with an alpha",
         part(R"({"shape": "box", "min": [0, 0, 0], "max": [1, 1, 1], "color": [1, 0, 0, 0.5]})"),
         "color: expected [r, g, b]"},
        {"glow beyond one", part(R"({"shape": "box", "min": [0, 0, 0], "max": [1, 1, 1], "glow": 1.5})"),
         "glow: 1.5"},
        {"too many triangles", part([] {
             // Each sphere is within its own limit, so only the sum can fail: 20 * 4^6 = 81920
             // triangles, six make 491520 and seven make 573440.
             std::string many;
             for (int i = 0; i < 7; ++i)
                 many += std::string(i ? "," : "") +
                         R"({"shape": "sphere", "center": [0, 0, 0], "radius": 1, "subdivisions": 6})";
             return many;
         }()),
         "more than 500000 triangles"},
    };
    for (const BadModel& row : rows) {
        // Fresh for each row, so a message left by an earlier row cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(MeshModelReader::read(row.text, error)) << row.label;
        EXPECT_NE(error.find(row.fault), std::string::npos) << row.label << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << row.label;
    }
}

TEST(MeshModelReader, ModelsAtTheBoundsAreBuiltClosed) {
    std::string error;
    const auto model = MeshModelReader::read(
        part(R"({"shape": "torus", "center": [0, 1, 0], "major": 1, "minor": 0.999, "segments": [3, 3]},
                {"shape": "sphere", "center": [9999, 0, 0], "radius": 0.5, "subdivisions": 6, "color": "#FF0000"},
                {"shape": "box", "min": [-1, -1, -1], "max": [1, 1, 1], "color": [0, 0.5, 1], "glow": 0.75})"),
        error);
    // Stops the test here on failure, since the lines below dereference the model.
    ASSERT_TRUE(model) << error;
    // Torus 3 * 3 * 2, sphere 20 * 4^6, box 6 * 2.
    EXPECT_EQ(model->triangleCount(), 18u + 81920u + 12u);
    EXPECT_EQ(model->colors.size(), model->positions.size());
    // The glow rides in the colour's alpha, the box's alone.
    EXPECT_EQ(model->colors.front().a, 1.0f);
    // The box is the last part, so its colours end the list; alpha is 1 - 0.75 = 0.25. These
    // values are exact in binary, which lets the test compare with ==.
    EXPECT_EQ(model->colors.back(), glm::vec4(0.0f, 0.5f, 1.0f, 0.25f));
    EXPECT_TRUE(mesh::checkEdges(*model).closed());
    EXPECT_GT(mesh::volumeMoments(*model).volume, 0.0);
}

// The bounds leave room for every model the game has.
TEST(MeshModelReader, EveryModelOfTheGameReads) {
    int models = 0;
    // Every entry directly in the folder is read, whatever its extension, so anything there that
    // is not a model fails the test.
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(RAILBLADE_ASSET_DIR) / "meshes")) {
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        EXPECT_TRUE(MeshModelReader::read(text, error)) << e.path() << ": " << error;
        ++models;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(models, 20);
}

}  // namespace
}  // namespace rb
