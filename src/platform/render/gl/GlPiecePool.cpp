#include "platform/render/gl/GlPiecePool.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "platform/render/gl/GlShaderSources.h"

namespace rb {
namespace {

GLsizeiptr bytes(std::size_t count, std::size_t size) {
    return static_cast<GLsizeiptr>(count * size);
}

// A buffer of `size` bytes holding nothing yet, bound to `target`: its kind (an index buffer is made bound
// as the element array, in the vertex array object that draws it).
GLuint makeBuffer(const GlFunctions& gl, GLenum target, GLsizeiptr size) {
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(target, buffer);
    gl.BufferData(target, size, nullptr, GL_DYNAMIC_DRAW);
    return buffer;
}

// Replaces `buffer` with one of `size` bytes, of the kind `target`, that starts with the first `keep` bytes
// of the old one.
void regrow(const GlFunctions& gl, GLenum target, GLuint& buffer, GLsizeiptr keep, GLsizeiptr size) {
    const GLuint grown = makeBuffer(gl, target, size);
    gl.BindBuffer(GL_COPY_WRITE_BUFFER, grown);
    if (buffer != 0 && keep > 0) {
        gl.BindBuffer(GL_COPY_READ_BUFFER, buffer);
        gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, keep);
    }
    if (buffer != 0) gl.DeleteBuffers(1, &buffer);
    buffer = grown;
}

}  // namespace

// Both programs must be linked already, since their locations are looked up here. The vertex and
// index buffers are not made yet: sync() creates them at the first draw, when the pool's
// capacities are known.
void GlPiecePool::init(const GlFunctions& gl, const GlProgram& program, const GlProgram& ownMatrix,
                       std::size_t slots) {
    slots_ = slots;
    pass_ = program.uniform(gl, "uPass");
    ownPass_ = ownMatrix.uniform(gl, "uPass");
    model_ = ownMatrix.uniform(gl, "uModel");
    tint_ = ownMatrix.uniform(gl, "uTint");
    // Binding point 0 is the one sendTable() attaches the slot table to; the two numbers must
    // agree.
    gl.UniformBlockBinding(program.id(), gl.GetUniformBlockIndex(program.id(), "Slots"), 0);
    gl.GenVertexArrays(1, &vertexArray_);
    gl.GenBuffers(1, &tableBuffer_);
}

void GlPiecePool::destroy(const GlFunctions& gl) {
    if (vertexArray_ != 0) gl.DeleteVertexArrays(1, &vertexArray_);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_, tableBuffer_};
    gl.DeleteBuffers(3, buffers);
    gl.DeleteBuffers(static_cast<GLsizei>(kStagingRing), vertexStaging_.ring);
    gl.DeleteBuffers(static_cast<GLsizei>(kStagingRing), indexStaging_.ring);
    *this = GlPiecePool{};
}

// The vertex array object remembers buffer names, not just the layout, so this must run again
// whenever sync() has replaced either buffer.
void GlPiecePool::pointAttributes(const GlFunctions& gl) {
    namespace a = shaders::attribute;
    gl.BindVertexArray(vertexArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = sizeof(PieceVertex);
    gl.EnableVertexAttribArray(a::kPosition);
    gl.VertexAttribPointer(a::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           byteOffset(offsetof(PieceVertex, position)));
    gl.EnableVertexAttribArray(a::kColor);
    gl.VertexAttribPointer(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           byteOffset(offsetof(PieceVertex, color)));
    gl.EnableVertexAttribArray(a::kSlot);
    // The integer variant hands the slot to the shader as a whole number; the plain one would
    // convert it to float.
    gl.VertexAttribIPointer(a::kSlot, 1, GL_UNSIGNED_INT, stride, byteOffset(offsetof(PieceVertex, slot)));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // part of the vertex array object
}

void GlPiecePool::sync(const GlFunctions& gl, const PiecePool& pool) {
    const bool fresh = pool.generation() != generation_ || vertexBuffer_ == 0;
    if (!fresh && pool.vertexCapacity() == vertexCapacity_ && pool.indexCapacity() == indexCapacity_) return;
    gl.BindVertexArray(vertexArray_);  // the index buffers are made in the vertex array that draws them
    if (fresh) {
        const GLuint old[] = {vertexBuffer_, indexBuffer_};
        gl.DeleteBuffers(2, old);
        vertexBuffer_ = makeBuffer(gl, GL_ARRAY_BUFFER, bytes(pool.vertexCapacity(), sizeof(PieceVertex)));
        indexBuffer_ =
            makeBuffer(gl, GL_ELEMENT_ARRAY_BUFFER, bytes(pool.indexCapacity(), sizeof(std::uint32_t)));
    } else {
        if (pool.vertexCapacity() != vertexCapacity_) {
            regrow(gl, GL_ARRAY_BUFFER, vertexBuffer_, bytes(vertexCapacity_, sizeof(PieceVertex)),
                   bytes(pool.vertexCapacity(), sizeof(PieceVertex)));
        }
        if (pool.indexCapacity() != indexCapacity_) {
            regrow(gl, GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, bytes(indexCapacity_, sizeof(std::uint32_t)),
                   bytes(pool.indexCapacity(), sizeof(std::uint32_t)));
        }
    }
    generation_ = pool.generation();
    vertexCapacity_ = pool.vertexCapacity();
    indexCapacity_ = pool.indexCapacity();
    pointAttributes(gl);
    gl.BindVertexArray(0);
}

void GlPiecePool::upload(MeshCache::Entry& entry) {
    PreparedMesh& prepared = entry.prepared;
    const PieceRange& range = entry.piece;
    vertices_.resize(prepared.vertices.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const MeshVertex& v = prepared.vertices[i];
        vertices_[i] = PieceVertex{v.position, {v.color[0], v.color[1], v.color[2], v.color[3]}, range.slot};
    }
    indices_.resize(prepared.indices.size());
    const auto base = static_cast<std::uint32_t>(range.vertexOffset);
    for (std::size_t i = 0; i < indices_.size(); ++i) indices_[i] = prepared.indices[i] + base;

    stage(vertexBuffer_, range.vertexOffset * sizeof(PieceVertex), vertices_.data(),
          vertices_.size() * sizeof(PieceVertex));
    stage(indexBuffer_, range.indexOffset * sizeof(std::uint32_t), indices_.data(),
          indices_.size() * sizeof(std::uint32_t));
    entry.pieceSent = true;
    // What the GPU holds need not stay in memory here too.
    std::vector<MeshVertex>().swap(prepared.vertices);
    std::vector<std::uint32_t>().swap(prepared.indices);
}

void GlPiecePool::compact(const GlFunctions& gl, const std::vector<IndexMove>& moves) {
    gl.BindVertexArray(vertexArray_);
    const GLuint packed =
        makeBuffer(gl, GL_ELEMENT_ARRAY_BUFFER, bytes(indexCapacity_, sizeof(std::uint32_t)));
    gl.BindBuffer(GL_COPY_WRITE_BUFFER, packed);
    gl.BindBuffer(GL_COPY_READ_BUFFER, indexBuffer_);
    for (const IndexMove& m : moves) {
        gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, bytes(m.from, sizeof(std::uint32_t)),
                             bytes(m.to, sizeof(std::uint32_t)), bytes(m.count, sizeof(std::uint32_t)));
    }
    gl.DeleteBuffers(1, &indexBuffer_);
    indexBuffer_ = packed;  // already the vertex array's element buffer
    gl.BindVertexArray(0);
}

void GlPiecePool::clearFreed(PiecePool& pool) {
    for (const IndexMove& f : pool.takeFreedIndices()) {
        if (zeros_.size() < f.count) zeros_.resize(f.count, 0);
        stage(indexBuffer_, f.from * sizeof(std::uint32_t), zeros_.data(), f.count * sizeof(std::uint32_t));
    }
}

void GlPiecePool::stage(GLuint buffer, std::size_t offset, const void* data, std::size_t size) {
    if (size == 0) return;
    Staging& staging = buffer == indexBuffer_ ? indexStaging_ : vertexStaging_;
    const std::size_t from = staging.bytes.size();
    const auto* first = static_cast<const unsigned char*>(data);
    staging.bytes.insert(staging.bytes.end(), first, first + size);
    // Copies that follow on in both buffers merge (a piece's runs of cleared indices often do).
    if (!staging.copies.empty()) {
        StagedCopy& last = staging.copies.back();
        if (last.buffer == buffer && last.from + last.size == from && last.to + last.size == offset) {
            last.size += size;
            return;
        }
    }
    staging.copies.push_back({buffer, from, offset, size});
}

void GlPiecePool::flushStaging(const GlFunctions& gl) {
    flushStaging(gl, vertexStaging_);
    flushStaging(gl, indexStaging_);
}

void GlPiecePool::flushStaging(const GlFunctions& gl, Staging& staging) {
    if (staging.copies.empty()) return;
    GLuint& buffer = staging.ring[staging.next];
    staging.next = (staging.next + 1) % kStagingRing;
    if (buffer == 0) {
        // Made by its kind (an index one in the pool's vertex array, which then gets its own back).
        gl.BindVertexArray(vertexArray_);
        buffer = makeBuffer(gl, staging.kind, 0);
        if (staging.kind == GL_ELEMENT_ARRAY_BUFFER) gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    }
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_COPY_READ_BUFFER, buffer);
    // New storage every time (orphaning): no wait for a copy of an earlier frame still reading the old.
    gl.BufferData(GL_COPY_READ_BUFFER, bytes(staging.bytes.size(), 1), staging.bytes.data(), GL_STREAM_DRAW);
    for (const StagedCopy& c : staging.copies) {
        gl.BindBuffer(GL_COPY_WRITE_BUFFER, c.buffer);
        gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, bytes(c.from, 1), bytes(c.to, 1),
                             bytes(c.size, 1));
    }
    staging.bytes.clear();
    staging.copies.clear();
}

void GlPiecePool::writeSlot(std::size_t slot, const InstanceAttributes& instance, bool mirrored) {
    // A slot takes four vectors, three matrix rows and the tint: slot 5 fills entries 20 to 23.
    const std::size_t first = slot * kVec4sPerSlot;
    // glm stores columns, so after transposing, rows[r] is row r of the model matrix. The fourth
    // row is not sent, which is right only for affine matrices, where it is 0, 0, 0, 1.
    const glm::mat4 rows = glm::transpose(instance.model);
    for (int r = 0; r < 3; ++r) tableData_[first + static_cast<std::size_t>(r)] = rows[r];
    // Mesh alpha is not drawn: the tint's alpha says which pass draws the slot (0: none).
    tableData_[first + 3] = glm::vec4(glm::vec3(instance.tint), mirrored ? kMirroredPass : kPlainPass);
}

void GlPiecePool::sendTable(const GlFunctions& gl) {
    // The whole block every frame: a shader must not read past the buffer bound to it.
    gl.BindBuffer(GL_UNIFORM_BUFFER, tableBuffer_);
    gl.BufferData(GL_UNIFORM_BUFFER, bytes(tableData_.size(), sizeof(glm::vec4)), tableData_.data(),
                  GL_STREAM_DRAW);
    gl.BindBufferBase(GL_UNIFORM_BUFFER, 0, tableBuffer_);
}

// `first` and `count` are in indices, and maxVertex is inclusive. The vertex bounds are a promise
// to the driver: an index outside them gives undefined results.
void GlPiecePool::drawIndices(const GlFunctions& gl, std::size_t first, std::size_t count,
                              std::size_t minVertex, std::size_t maxVertex, FrameStats& stats) {
    gl.DrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(minVertex), static_cast<GLuint>(maxVertex),
                         static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                         byteOffset(first * sizeof(std::uint32_t)));
    ++stats.drawCalls;
}

void GlPiecePool::turn(const GlFunctions& gl, GLint pass, bool mirrored) {
    // A mirroring matrix turns the outward faces' winding over: they arrive counter-clockwise.
    if (mirrored != mirrored_) {
        mirrored_ = mirrored;
        gl.FrontFace(mirrored ? GL_CCW : GL_CW);
    }
    if (pass >= 0) gl.Uniform1f(pass, mirrored ? kMirroredPass : kPlainPass);
}

void GlPiecePool::drawRun(const GlFunctions& gl, const PieceRun& run, GlFramePacing& pacing,
                          FrameStats& stats) {
    // A multiple of three, so no triangle is split between calls. With 1000 triangles per call, a
    // run of 7500 indices goes out as 3000, 3000 and 1500. The pacing's size must be above zero or
    // the loop would not advance.
    const std::size_t most = pacing.callTriangles() * 3;
    for (std::size_t first = 0; first < run.indexCount; first += most) {
        const std::size_t count = std::min(most, run.indexCount - first);
        drawIndices(gl, run.firstIndex + first, count, run.minVertex, run.maxVertex, stats);
        pacing.sent(gl, count / 3, stats);
    }
}

void GlPiecePool::draw(const GlFunctions& gl, MeshCache& cache, const MeshBatch& batch, GlFramePacing& pacing,
                       FrameStats& stats) {
    PiecePool& pool = cache.pieces();
    sync(gl, pool);  // pieces new this frame may have grown the pool, or it started again at its first size
    clearFreed(pool);
    for (const auto* list : {&batch.pieces, &batch.pieceExtras}) {
        for (const PieceInstance& p : *list) {
            if (!p.entry->pieceSent) {
                upload(*p.entry);
                ++stats.meshUploads;
            }
        }
    }
    flushStaging(gl);
    if (batch.pieces.empty()) return;
    // Pieces that came and went leave holes of empty triangles; pack the pool once they add up.
    if (pool.indexHoleSize() * 4 > pool.indexEnd()) compact(gl, cache.compactPieceIndices());

    // The slot table: each piece in its own slot; slots of pieces not in this frame stay empty, and
    // their vertices fall outside the view.
    tableData_.assign(slots_ * kVec4sPerSlot, glm::vec4(0.0f));
    spans_.clear();
    for (const PieceInstance& p : batch.pieces) {
        writeSlot(p.entry->piece.slot, batch.instances[p.instance], p.mirrored);
        stats.triangles += static_cast<int>(p.entry->piece.indexCount / 3);
        spans_.push_back({p.entry->piece, p.mirrored});
    }
    sendTable(gl);
    buildPieceRuns(spans_, runs_);  // unmirrored runs first

    // Unmirrored pieces in a few runs, joined across small gaps and then across the smallest ones: what
    // lies in a gap is moved out of the view by the vertex shader, while the many vertices of pieces out
    // of the frame (left behind, or outside the view) between the runs are not even read.
    joinPlainRuns(runs_, kMaxPlainRuns, kSmallGap);
    gl.BindVertexArray(vertexArray_);
    mirrored_ = false;
    for (const PieceRun& run : runs_) {
        turn(gl, pass_, run.mirrored);
        drawRun(gl, run, pacing, stats);
    }
    if (mirrored_) gl.FrontFace(GL_CW);
    mirrored_ = false;
    gl.BindVertexArray(0);
}

// Draws straight from the pool's ranges with the matrix and tint as uniforms, since a slot can
// hold only one placement per frame. Each placement costs a call of its own.
void GlPiecePool::drawExtras(const GlFunctions& gl, const MeshBatch& batch, FrameStats& stats) {
    gl.BindVertexArray(vertexArray_);
    mirrored_ = false;
    for (const PieceInstance& p : batch.pieceExtras) {
        const PieceRange& range = p.entry->piece;
        const InstanceAttributes& instance = batch.instances[p.instance];
        gl.UniformMatrix4fv(model_, 1, GL_FALSE, &instance.model[0][0]);
        gl.Uniform4fv(tint_, 1, &instance.tint[0]);
        turn(gl, ownPass_, p.mirrored);
        // The last vertex is inclusive, hence the -1: offset 100 with 24 vertices spans 100 to
        // 123.
        drawIndices(gl, range.indexOffset, range.indexCount, range.vertexOffset,
                    range.vertexOffset + range.vertexCount - 1, stats);
        stats.triangles += static_cast<int>(range.indexCount / 3);
    }
    if (mirrored_) gl.FrontFace(GL_CW);
    mirrored_ = false;
    gl.BindVertexArray(0);
}

}  // namespace rb
