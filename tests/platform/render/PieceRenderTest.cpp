#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestScene.h"
#include "platform/render/MeshBuilder.h"

namespace rb {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

RenderFrame emptyFrame() {
    RenderFrame frame;
    frame.camera.verticalFovDeg = 60.0f;
    frame.env.fogStart = 8.0f;
    frame.env.fogEnd = 40.0f;
    frame.env.lightDirection = glm::normalize(glm::vec3(-1.0f, -0.6f, 0.3f));
    frame.env.groundHeight = -2.5f;
    return frame;
}

// A chunk of a cut enemy: a rounded body in one colour and a flat cut face in another, `size` varying
// the vertex count so that pieces of different sizes share the pool.
std::shared_ptr<const MeshData> chunk(int i) {
    const glm::vec4 bodies[3] = {
        {0.9f, 0.2f, 0.25f, 1.0f}, {0.2f, 0.5f, 0.9f, 1.0f}, {0.95f, 0.8f, 0.2f, 1.0f}};
    MeshBuilder b;
    b.icosphere(glm::scale(glm::mat4(1.0f), {1.0f, 0.6f, 1.0f}), 0.3f, 1 + i % 2,
                bodies[static_cast<std::size_t>(i) % 3]);
    b.prism(glm::translate(glm::mat4(1.0f), {0.0f, 0.12f, 0.0f}), 6 + i % 5, 0.28f, 0.28f, 0.03f,
            glm::vec4(1.0f, 0.85f, 0.6f, 1.0f));
    return b.build();
}

// The same mesh in a MeshData of its own, so that the renderer settles its role afresh.
std::shared_ptr<const MeshData> copyOf(const std::shared_ptr<const MeshData>& mesh) {
    return std::make_shared<const MeshData>(*mesh);
}

glm::mat4 placement(int i) {
    const float a = static_cast<float>(i) * 2.39996f;
    const float r = 0.3f + 2.0f * std::sqrt(static_cast<float>(i % 48) / 48.0f);
    glm::mat4 m = glm::translate(
        glm::mat4(1.0f), {std::cos(a) * r, std::sin(a) * r * 1.4f, 5.0f + static_cast<float>(i % 7) * 0.9f});
    m = glm::rotate(m, static_cast<float>(i) * 0.7f, glm::normalize(glm::vec3(1.0f, 0.4f, 0.2f)));
    return m;
}

// The frame's pieces placed as `role`; the meshes come from `meshes`.
void place(RenderFrame& frame, const std::vector<std::shared_ptr<const MeshData>>& meshes,
           const std::vector<int>& ids, MeshRole role) {
    for (std::size_t k = 0; k < meshes.size(); ++k) {
        const int i = ids[k];
        glm::mat4 m = placement(i);
        if (i % 50 >= 10 && i % 50 < 13) m = glm::scale(m, {-1.0f, 1.0f, 1.0f});  // a few mirrored pieces
        const glm::vec4 tint = i % 4 == 0 ? glm::vec4(1.0f, 0.7f, 0.7f, 1.0f) : glm::vec4(1.0f);
        frame.meshes.push_back({meshes[k], m, tint, role});
    }
}

int largestDifference(const RgbaImage& a, const RgbaImage& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        largest = std::max(largest, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
    }
    return largest;
}

class PieceRenderTest : public ::testing::TestWithParam<ApiChoice> {
  protected:
    void SetUp() override {
        GlRendererSettings settings;
        settings.piecePool = {.vertices = 512, .indices = 1024, .slots = 4};  // grows many times over
        // One call per run, whatever the driver: pipelined frames split long runs (FramePacingTest).
        settings.pacing = FramePacing::NearFirst;
        ASSERT_TRUE(gl_.open(kWidth, kHeight, GetParam(), settings));
    }

    RgbaImage render(const RenderFrame& frame) {
        gl_.renderer->draw(frame, kWidth, kHeight);
        EXPECT_EQ(gl_.renderer->takeGlError(), "");
        return gl_.renderer->readPixels();
    }

    // `frames` frames of pieces coming and going: once more than `over` are shown the `drop` oldest go
    // (their indices are cleared), and `add` new ones come (sent) each frame; `afterFrame(f)` runs after
    // frame f is drawn. What is shown at the end is left in `pieces` and `ids`.
    void churn(int frames, std::size_t over, std::size_t drop, int add,
               std::vector<std::shared_ptr<const MeshData>>& pieces, std::vector<int>& ids,
               const std::function<void(int)>& afterFrame = {}) {
        for (int f = 0; f < frames; ++f) {
            if (pieces.size() > over) {
                pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(drop));
                ids.erase(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(drop));
            }
            for (int n = 0; n < add; ++n) {
                ids.push_back(f * 10 + n);
                pieces.push_back(chunk(f * 10 + n));
            }
            RenderFrame frame = emptyFrame();
            place(frame, pieces, ids, MeshRole::Piece);
            render(frame);
            if (afterFrame) afterFrame(f);
        }
    }

    // Renders `ids` as pieces from `pieces`, then the same as models (copies of the meshes), and checks
    // the two pictures agree. Returns the draw calls the pieces took beyond the empty frame.
    int piecesMatchModels(const std::vector<std::shared_ptr<const MeshData>>& pieces,
                          const std::vector<int>& ids, const char* name) {
        RenderFrame asPieces = emptyFrame();
        place(asPieces, pieces, ids, MeshRole::Piece);
        const RgbaImage pooled = render(asPieces);
        const int calls = gl_.renderer->lastFrameStats().drawCalls - emptyCalls();

        std::vector<std::shared_ptr<const MeshData>> copies;
        for (const auto& p : pieces) copies.push_back(copyOf(p));
        RenderFrame asModels = emptyFrame();
        place(asModels, copies, ids, MeshRole::Model);
        const RgbaImage separate = render(asModels);
        test::dumpIfAsked(pooled, std::string("pieces_") + name);
        EXPECT_LE(largestDifference(pooled, separate), 1) << name;
        return calls;
    }

    int emptyCalls() {
        gl_.renderer->draw(emptyFrame(), kWidth, kHeight);
        return gl_.renderer->lastFrameStats().drawCalls;
    }

    test::OffscreenRenderer gl_;
};

// Forty pieces of several sizes and colours, a few mirrored, one placed twice: the pool takes one call
// for the unmirrored pieces, one for the mirrored and one for the second placement, and the picture is
// the one the per-mesh path draws. Then pieces come and go (holes in the pool, filled or packed away),
// some stay out of the frame, and at last all go (the pool starts again at its first size): still the
// same pictures, still a few calls.
TEST_P(PieceRenderTest, PiecesDrawInAFewCallsAndLookAsTheyDoDrawnOneByOne) {
    std::vector<std::shared_ptr<const MeshData>> pieces;
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) {
        pieces.push_back(chunk(i));
        ids.push_back(i);
    }
    pieces.push_back(pieces[7]);  // the same piece twice in one frame
    ids.push_back(47);
    EXPECT_EQ(piecesMatchModels(pieces, ids, "first"), 3);

    RenderFrame frame = emptyFrame();
    place(frame, pieces, ids, MeshRole::Piece);
    render(frame);
    EXPECT_EQ(gl_.renderer->lastFrameStats().meshUploads, 0) << "pieces are sent once";

    // Every other piece goes, new ones of other sizes come: they fill the holes, and the rest is packed.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<const MeshData>> kept;
        std::vector<int> keptIds;
        for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
            if ((k + static_cast<std::size_t>(round)) % 2 == 0) {
                kept.push_back(pieces[k]);
                keptIds.push_back(ids[k]);
            }
        }
        for (int n = 0; n < 15; ++n) {
            kept.push_back(chunk(100 + round * 20 + n));
            keptIds.push_back(100 + round * 20 + n);
        }
        pieces = kept;
        ids = keptIds;
        // A frame that shows at most half of what the pool holds draws it in up to eight runs.
        EXPECT_LE(piecesMatchModels(pieces, ids, "churn"), 10) << "round " << round;
    }

    {  // Most pieces go at once: their holes pass a quarter of the pool, which is packed.
        std::vector<std::shared_ptr<const MeshData>> kept;
        std::vector<int> keptIds;
        for (std::size_t k = 0; k < pieces.size(); k += 4) {
            kept.push_back(pieces[k]);
            keptIds.push_back(ids[k]);
        }
        pieces = kept;
        ids = keptIds;
        EXPECT_LE(piecesMatchModels(pieces, ids, "packed"), 10);
    }
    {  // Pieces that live on but are not in the frame do not show; the few that are take a call or two.
        const std::vector<std::shared_ptr<const MeshData>> some(pieces.begin() + 2, pieces.begin() + 7);
        const std::vector<int> someIds(ids.begin() + 2, ids.begin() + 7);
        EXPECT_LE(piecesMatchModels(some, someIds, "some"), 5);
    }

    pieces.clear();
    ids.clear();
    for (int i = 200; i < 260; ++i) {
        ids.push_back(i);
        pieces.push_back(chunk(i));
    }
    EXPECT_EQ(piecesMatchModels(pieces, ids, "afresh"), 2);
    EXPECT_TRUE(gl_.renderer->takeProblems().empty());
}

// Watches the GL calls of the frames: which buffers each frame's draws read (the element buffer and the
// vertex buffers of the bound vertex array), and every write from the CPU (BufferSubData) into a buffer
// that one of the last kInFlight frames read, which a GPU still drawing those frames may be reading.
// New storage (BufferData) and copies on the GPU are not such writes.
struct InFlightWatch {
    static constexpr int kInFlight = 3;
    static inline GlFunctions original;
    static inline const GlFunctions* gl = nullptr;
    static inline int frame = 0;
    static inline int writes = 0;
    static inline std::map<GLuint, int> lastRead;
    static inline std::map<GLuint, std::set<GLuint>> arrayBuffers;  // per vertex array

    static GLuint bound(GLenum binding) {
        GLint id = 0;
        gl->GetIntegerv(binding, &id);
        return static_cast<GLuint>(id);
    }
    static void noteAttribute() {
        arrayBuffers[bound(GL_VERTEX_ARRAY_BINDING)].insert(bound(GL_ARRAY_BUFFER_BINDING));
    }
    static void APIENTRY attribPointer(GLuint i, GLint n, GLenum type, GLboolean norm, GLsizei stride,
                                       const void* at) {
        noteAttribute();
        original.VertexAttribPointer(i, n, type, norm, stride, at);
    }
    static void APIENTRY attribIPointer(GLuint i, GLint n, GLenum type, GLsizei stride, const void* at) {
        noteAttribute();
        original.VertexAttribIPointer(i, n, type, stride, at);
    }
    static void APIENTRY drawRange(GLenum mode, GLuint lo, GLuint hi, GLsizei count, GLenum type,
                                   const void* at) {
        lastRead[bound(GL_ELEMENT_ARRAY_BUFFER_BINDING)] = frame;
        for (GLuint b : arrayBuffers[bound(GL_VERTEX_ARRAY_BINDING)]) lastRead[b] = frame;
        original.DrawRangeElements(mode, lo, hi, count, type, at);
    }
    static void APIENTRY subData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
        const std::map<GLenum, GLenum> bindings = {{GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING},
                                                   {GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING},
                                                   {GL_COPY_READ_BUFFER, GL_COPY_READ_BUFFER_BINDING},
                                                   {GL_COPY_WRITE_BUFFER, GL_COPY_WRITE_BUFFER_BINDING},
                                                   {GL_UNIFORM_BUFFER, GL_UNIFORM_BUFFER_BINDING}};
        const auto read = lastRead.find(bound(bindings.at(target)));
        if (read != lastRead.end() && frame - read->second < kInFlight) ++writes;
        original.BufferSubData(target, offset, size, data);
    }

    static void attach(GlFunctions& functions) {
        original = functions;
        gl = &functions;
        frame = writes = 0;
        lastRead.clear();
        arrayBuffers.clear();
        functions.VertexAttribPointer = attribPointer;
        functions.VertexAttribIPointer = attribIPointer;
        functions.DrawRangeElements = drawRange;
        functions.BufferSubData = subData;
    }
};

// Kills and frees on every frame while the earlier frames may still be drawing: the pool writes nothing
// from the CPU into a buffer they read, and the pictures stay those of the per-mesh path.
TEST_P(PieceRenderTest, NoFrameWritesIntoBuffersThatFramesInFlightRead) {
    InFlightWatch::attach(gl_.renderer->functions());
    std::vector<std::shared_ptr<const MeshData>> pieces;
    std::vector<int> ids;
    churn(12, 6, 3, 4, pieces, ids, [this](int f) {
        EXPECT_GT(gl_.renderer->lastFrameStats().meshUploads, 0) << "frame " << f;
        ++InFlightWatch::frame;
    });
    EXPECT_EQ(InFlightWatch::writes, 0);
    piecesMatchModels(pieces, ids, "in_flight");
}

// Holds the GL calls to WebGL 2's rule for buffers: a buffer's kind, element indices or other data, is fixed
// by the first target it is bound to (a copy target makes it other data); it is never bound to a target of
// the other kind afterwards, and copies run between buffers of one kind. A break is what WebGL refuses.
struct WebGlBufferKinds {
    enum class Kind { Element, Other };
    static inline GlFunctions original;
    static inline const GlFunctions* gl = nullptr;
    static inline std::map<GLuint, Kind> kinds;
    static inline std::vector<std::string> breaks;

    static GLuint bound(GLenum target) {
        const std::map<GLenum, GLenum> bindings = {{GL_COPY_READ_BUFFER, GL_COPY_READ_BUFFER_BINDING},
                                                   {GL_COPY_WRITE_BUFFER, GL_COPY_WRITE_BUFFER_BINDING}};
        GLint id = 0;
        gl->GetIntegerv(bindings.at(target), &id);
        return static_cast<GLuint>(id);
    }
    static void use(GLenum target, GLuint buffer) {
        if (buffer == 0) return;
        const bool copy = target == GL_COPY_READ_BUFFER || target == GL_COPY_WRITE_BUFFER;
        const Kind wanted = target == GL_ELEMENT_ARRAY_BUFFER ? Kind::Element : Kind::Other;
        const auto known = kinds.find(buffer);
        if (known == kinds.end()) {
            kinds[buffer] = wanted;
        } else if (!copy && known->second != wanted) {
            breaks.push_back("buffer " + std::to_string(buffer) + " bound to target " +
                             std::to_string(target) + " against its kind");
        }
    }
    static void APIENTRY bindBuffer(GLenum target, GLuint buffer) {
        use(target, buffer);
        original.BindBuffer(target, buffer);
    }
    static void APIENTRY bindBufferBase(GLenum target, GLuint index, GLuint buffer) {
        use(target, buffer);
        original.BindBufferBase(target, index, buffer);
    }
    static void APIENTRY copy(GLenum read, GLenum write, GLintptr from, GLintptr to, GLsizeiptr size) {
        const GLuint a = bound(read);
        const GLuint b = bound(write);
        if (kinds[a] != kinds[b]) {
            breaks.push_back("copy from buffer " + std::to_string(a) + " into " + std::to_string(b) +
                             ", of the other kind");
        }
        original.CopyBufferSubData(read, write, from, to, size);
    }
    static void APIENTRY deleteBuffers(GLsizei n, const GLuint* buffers) {
        for (GLsizei i = 0; i < n; ++i) kinds.erase(buffers[i]);
        original.DeleteBuffers(n, buffers);
    }

    static void attach(GlFunctions& functions) {
        original = functions;
        gl = &functions;
        kinds.clear();
        breaks.clear();
        functions.BindBuffer = bindBuffer;
        functions.BindBufferBase = bindBufferBase;
        functions.CopyBufferSubData = copy;
        functions.DeleteBuffers = deleteBuffers;
    }
};

// The pool's buffers through creation, growth, new pieces, cleared indices and packing keep to WebGL's
// rule (a desktop driver does not enforce it; a browser draws no piece where it is broken).
TEST_P(PieceRenderTest, BuffersAreBoundByTheirKindAsWebGlRequires) {
    WebGlBufferKinds::attach(gl_.renderer->functions());
    std::vector<std::shared_ptr<const MeshData>> pieces;
    std::vector<int> ids;
    churn(16, 12, 8, 6, pieces, ids);  // enough go for the pool to pack its indices
    EXPECT_TRUE(WebGlBufferKinds::breaks.empty()) << WebGlBufferKinds::breaks.front();
    piecesMatchModels(pieces, ids, "webgl_kinds");
}

INSTANTIATE_TEST_SUITE_P(Apis, PieceRenderTest, test::kBothApis, test::apiTestName);

}  // namespace
}  // namespace rb
