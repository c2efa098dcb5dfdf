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

// A buffer of `size` bytes holding nothing yet, bound to `target`.
GLuint makeBuffer(const GlFunctions& gl, GLenum target, GLsizeiptr size) {
    GLuint buffer = 0;
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(target, buffer);
    gl.BufferData(target, size, nullptr, GL_DYNAMIC_DRAW);
    return buffer;
}

// Replaces `buffer` with one of `size` bytes that starts with the first `keep` bytes of the old one.
void regrow(const GlFunctions& gl, GLuint& buffer, GLsizeiptr keep, GLsizeiptr size) {
    GLuint grown = 0;
    gl.GenBuffers(1, &grown);
    gl.BindBuffer(GL_COPY_WRITE_BUFFER, grown);
    gl.BufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    if (buffer != 0 && keep > 0) {
        gl.BindBuffer(GL_COPY_READ_BUFFER, buffer);
        gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, keep);
    }
    if (buffer != 0) gl.DeleteBuffers(1, &buffer);
    buffer = grown;
}

}  // namespace

void GlPiecePool::init(const GlFunctions& gl, const GlProgram& program) {
    slotOverride_ = program.uniform(gl, "uSlotOverride");
    pass_ = program.uniform(gl, "uPass");
    table_ = program.uniform(gl, "uSlots");
    gl.GenVertexArrays(1, &vertexArray_);
    gl.GenTextures(1, &tableTexture_);
    gl.BindTexture(GL_TEXTURE_2D, tableTexture_);
    // Float texels are read whole (texelFetch): no filtering, which GLES 3.0 does not offer for them.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

void GlPiecePool::destroy(const GlFunctions& gl) {
    if (vertexArray_ != 0) gl.DeleteVertexArrays(1, &vertexArray_);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    gl.DeleteBuffers(2, buffers);
    if (tableTexture_ != 0) gl.DeleteTextures(1, &tableTexture_);
    *this = GlPiecePool{};
}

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
    gl.VertexAttribIPointer(a::kSlot, 1, GL_UNSIGNED_INT, stride, byteOffset(offsetof(PieceVertex, slot)));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);  // part of the vertex array object
}

void GlPiecePool::sync(const GlFunctions& gl, const PiecePool& pool) {
    const bool fresh = pool.generation() != generation_ || vertexBuffer_ == 0;
    if (!fresh && pool.vertexCapacity() == vertexCapacity_ && pool.indexCapacity() == indexCapacity_) return;
    gl.BindVertexArray(0);
    if (fresh) {
        const GLuint old[] = {vertexBuffer_, indexBuffer_};
        gl.DeleteBuffers(2, old);
        vertexBuffer_ = makeBuffer(gl, GL_ARRAY_BUFFER, bytes(pool.vertexCapacity(), sizeof(PieceVertex)));
        indexBuffer_ = makeBuffer(gl, GL_ARRAY_BUFFER, bytes(pool.indexCapacity(), sizeof(std::uint32_t)));
    } else {
        if (pool.vertexCapacity() != vertexCapacity_) {
            regrow(gl, vertexBuffer_, bytes(vertexCapacity_, sizeof(PieceVertex)),
                   bytes(pool.vertexCapacity(), sizeof(PieceVertex)));
        }
        if (pool.indexCapacity() != indexCapacity_) {
            regrow(gl, indexBuffer_, bytes(indexCapacity_, sizeof(std::uint32_t)),
                   bytes(pool.indexCapacity(), sizeof(std::uint32_t)));
        }
    }
    generation_ = pool.generation();
    vertexCapacity_ = pool.vertexCapacity();
    indexCapacity_ = pool.indexCapacity();
    pointAttributes(gl);
    gl.BindVertexArray(0);
}

void GlPiecePool::upload(const GlFunctions& gl, PiecePool& pool, MeshCache::Entry& entry) {
    PreparedMesh& prepared = entry.prepared;
    const PieceRange range = pool.allocate(prepared.vertices.size(), prepared.indices.size());
    sync(gl, pool);
    vertices_.resize(prepared.vertices.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const MeshVertex& v = prepared.vertices[i];
        vertices_[i] = PieceVertex{v.position, {v.color[0], v.color[1], v.color[2], v.color[3]}, range.slot};
    }
    indices_.resize(prepared.indices.size());
    const auto base = static_cast<std::uint32_t>(range.vertexOffset);
    for (std::size_t i = 0; i < indices_.size(); ++i) indices_[i] = prepared.indices[i] + base;

    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BufferSubData(GL_ARRAY_BUFFER, bytes(range.vertexOffset, sizeof(PieceVertex)),
                     bytes(vertices_.size(), sizeof(PieceVertex)), vertices_.data());
    gl.BindBuffer(GL_ARRAY_BUFFER, indexBuffer_);
    gl.BufferSubData(GL_ARRAY_BUFFER, bytes(range.indexOffset, sizeof(std::uint32_t)),
                     bytes(indices_.size(), sizeof(std::uint32_t)), indices_.data());
    entry.piece = range;
    // What the GPU holds need not stay in memory here too.
    std::vector<MeshVertex>().swap(prepared.vertices);
    std::vector<std::uint32_t>().swap(prepared.indices);
}

void GlPiecePool::compact(const GlFunctions& gl, const std::vector<IndexMove>& moves) {
    gl.BindVertexArray(0);
    GLuint packed = 0;
    gl.GenBuffers(1, &packed);
    gl.BindBuffer(GL_COPY_WRITE_BUFFER, packed);
    gl.BufferData(GL_COPY_WRITE_BUFFER, bytes(indexCapacity_, sizeof(std::uint32_t)), nullptr,
                  GL_DYNAMIC_DRAW);
    gl.BindBuffer(GL_COPY_READ_BUFFER, indexBuffer_);
    for (const IndexMove& m : moves) {
        gl.CopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, bytes(m.from, sizeof(std::uint32_t)),
                             bytes(m.to, sizeof(std::uint32_t)), bytes(m.count, sizeof(std::uint32_t)));
    }
    gl.DeleteBuffers(1, &indexBuffer_);
    indexBuffer_ = packed;
    gl.BindVertexArray(vertexArray_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.BindVertexArray(0);
}

void GlPiecePool::clearFreed(const GlFunctions& gl, PiecePool& pool) {
    const std::vector<IndexMove> freed = pool.takeFreedIndices();
    if (freed.empty()) return;
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, indexBuffer_);
    for (const IndexMove& f : freed) {
        if (zeros_.size() < f.count) zeros_.resize(f.count, 0);
        gl.BufferSubData(GL_ARRAY_BUFFER, bytes(f.from, sizeof(std::uint32_t)),
                         bytes(f.count, sizeof(std::uint32_t)), zeros_.data());
    }
}

void GlPiecePool::writeSlot(std::size_t slot, const InstanceAttributes& instance, bool mirrored) {
    const std::size_t first = slot * kTexelsPerSlot;
    for (int c = 0; c < 4; ++c) tableData_[first + static_cast<std::size_t>(c)] = instance.model[c];
    // Mesh alpha is not drawn: the tint's alpha says which pass draws the slot (0: none).
    tableData_[first + 4] = glm::vec4(glm::vec3(instance.tint), mirrored ? kMirroredPass : kPlainPass);
}

void GlPiecePool::sendTable(const GlFunctions& gl) {
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, tableTexture_);
    constexpr int kWidth = kSlotsPerRow * kTexelsPerSlot;
    const int rows = static_cast<int>(tableData_.size() / kWidth);
    if (rows > tableRows_) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, rows, 0, GL_RGBA, GL_FLOAT, tableData_.data());
        tableRows_ = rows;
    } else {
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, rows, GL_RGBA, GL_FLOAT, tableData_.data());
    }
}

void GlPiecePool::draw(const GlFunctions& gl, MeshCache& cache, const MeshBatch& batch, FrameStats& stats) {
    if (batch.pieces.empty()) return;
    PiecePool& pool = cache.pieces();
    sync(gl, pool);  // the pool may have returned to its first size since the last frame
    clearFreed(gl, pool);
    for (const PieceInstance& p : batch.pieces) {
        if (!p.entry->piece.valid()) {
            upload(gl, pool, *p.entry);
            ++stats.meshUploads;
        }
    }
    // Pieces that came and went leave holes of empty triangles; pack the pool once they add up.
    if (pool.indexHoleSize() * 4 > pool.indexEnd()) compact(gl, cache.compactPieceIndices());

    // The slot table: each piece's first instance in its own slot, further instances after every slot;
    // slots of pieces not in this frame stay empty, and their vertices fall outside the view.
    const std::size_t slotCapacity = pool.slotCapacity();
    const std::size_t slots = slotCapacity + batch.pieceExtras.size();
    const std::size_t rows = (slots + kSlotsPerRow - 1) / kSlotsPerRow;
    tableData_.assign(rows * kSlotsPerRow * kTexelsPerSlot, glm::vec4(0.0f));
    spans_.clear();
    bool anyPlain = false;
    for (const PieceInstance& p : batch.pieces) {
        writeSlot(p.entry->piece.slot, batch.instances[p.instance], p.mirrored);
        if (p.mirrored) {
            spans_.push_back({p.entry->piece, true});
        } else {
            anyPlain = true;
        }
    }
    for (std::size_t k = 0; k < batch.pieceExtras.size(); ++k) {
        writeSlot(slotCapacity + k, batch.instances[batch.pieceExtras[k].instance],
                  batch.pieceExtras[k].mirrored);
    }
    sendTable(gl);
    gl.Uniform1i(table_, 0);
    gl.Uniform1i(slotOverride_, -1);

    gl.BindVertexArray(vertexArray_);
    bool mirrored = false;
    const auto drawRange = [&](std::size_t first, std::size_t count, std::size_t minVertex,
                               std::size_t maxVertex, bool turned) {
        // A mirroring matrix turns the outward faces' winding over: they arrive counter-clockwise.
        if (turned != mirrored) {
            mirrored = turned;
            gl.FrontFace(mirrored ? GL_CCW : GL_CW);
        }
        gl.Uniform1f(pass_, mirrored ? kMirroredPass : kPlainPass);
        gl.DrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(minVertex), static_cast<GLuint>(maxVertex),
                             static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                             byteOffset(first * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    };
    // Every unmirrored piece in one call over the whole pool; mirrored ones by runs of their own.
    if (anyPlain) drawRange(0, pool.indexEnd(), 0, pool.vertexEnd() - 1, false);
    buildPieceRuns(spans_, runs_);
    for (const PieceRun& run : runs_)
        drawRange(run.firstIndex, run.indexCount, run.minVertex, run.maxVertex, true);
    for (const PieceInstance& p : batch.pieces)
        stats.triangles += static_cast<int>(p.entry->piece.indexCount / 3);
    for (std::size_t k = 0; k < batch.pieceExtras.size(); ++k) {
        const PieceInstance& p = batch.pieceExtras[k];
        const PieceRange& range = p.entry->piece;
        assert(range.valid() && "a piece's further instances come after its first");
        gl.Uniform1i(slotOverride_, static_cast<GLint>(slotCapacity + k));
        drawRange(range.indexOffset, range.indexCount, range.vertexOffset,
                  range.vertexOffset + range.vertexCount - 1, p.mirrored);
        stats.triangles += static_cast<int>(range.indexCount / 3);
    }
    if (mirrored) gl.FrontFace(GL_CW);
    gl.BindVertexArray(0);
}

}  // namespace rb
