// Mesh files: the prism part, and one error line per bad part naming the file, the part and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mesh/MeshMeasure.h"
#include "platform/render/MeshLibrary.h"

namespace rb {
namespace {

// Gives each test a directory of its own to write mesh files into, laid out as the library reads
// it: the root goes to MeshLibrary, the files lie in "meshes" below it.
class MeshFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rb_meshlib_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Must exist before the first write, since an output stream creates no directories.
        std::filesystem::create_directories(dir_ / "meshes");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // library reads it.
        std::ofstream(dir_ / "meshes" / (name + ".json")) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(MeshFiles, PrismPartIsAClosedExtrudedOutline) {
    write("blade", R"({"parts": [{"shape": "prism", "points": [[-0.5, 0], [0.5, 0], [0, 2]],
                                  "span": [-0.1, 0.1], "color": "#FF0000"}]})");
    MeshLibrary lib(dir_);
    const MeshLibrary::Result r = lib.get("blade");
    ASSERT_TRUE(r.mesh) << r.error;
    EXPECT_TRUE(mesh::checkEdges(*r.mesh).closed());
    // The triangle has base 1 and height 2, so area 1, and the span from -0.1 to 0.1 makes it 0.2
    // thick.
    EXPECT_NEAR(mesh::volumeMoments(*r.mesh).volume, 1.0 * 0.2, 1e-6);
    for (const glm::vec3& p : r.mesh->positions) EXPECT_LE(std::abs(p.y), 0.1f + 1e-6f);  // spans y
}

TEST_F(MeshFiles, BadPrismPartsAreReportedWithTheirFault) {
    struct Case {
        std::string part;
        std::string fragment;
    };
    // One fault in each row: an unknown axis, two points only, an L shape that turns inward at (1,
    // 1), a point with three numbers, a span of no length, and no span.
    const std::vector<Case> cases = {
        {R"({"shape": "prism", "axis": "w", "points": [[0, 0], [1, 0], [0, 1]], "span": [0, 1]})", "axis"},
        {R"({"shape": "prism", "points": [[0, 0], [1, 0]], "span": [0, 1]})", "convex outline"},
        {R"({"shape": "prism", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]], "span": [0, 1]})",
         "convex outline"},
        {R"({"shape": "prism", "points": [[0, 0, 0], [1, 0], [0, 1]], "span": [0, 1]})", "points"},
        {R"({"shape": "prism", "points": [[0, 0], [1, 0], [0, 1]], "span": [1, 1]})", "span"},
        {R"({"shape": "prism", "points": [[0, 0], [1, 0], [0, 1]]})", "span"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "bad" + std::to_string(n++);
        // A good box comes first. Parts count from 0, so the error must say "part 1", and the good
        // part must not lead to a partial mesh.
        write(name, R"({"parts": [{"shape": "box", "min": [0, 0, 0], "max": [1, 1, 1]}, )" + c.part + "]}");
        MeshLibrary lib(dir_);
        const MeshLibrary::Result r = lib.get(name);
        EXPECT_FALSE(r.mesh) << c.part;
        EXPECT_NE(r.error.find(name + ".json"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("part 1"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace rb
