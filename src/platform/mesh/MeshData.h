#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// The standard allocator, except that `resize(n)` and `vector(n)` leave new elements default-initialised
// (for the plain types a mesh holds: not written at all) instead of zero-filled. A mesh array that is sized
// and then written in full (the slicer's pieces) so costs one pass over its memory, not two. Give a value
// (`resize(n, value)`) wherever new elements must start from something.
template <class T>
struct UninitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        std::construct_at(p, std::forward<Args>(args)...);
    }
};

template <class T>
using MeshArray = std::vector<T, UninitAllocator<T>>;

// Triangle mesh in an object's local space. Positions, normals and UVs are per vertex (normals, colours and
// UVs may be empty: the renderer then uses flat face normals and white); three indices per triangle
// (a, b, c), ordered so that cross(b - a, c - a), the plain component formula, points out of the solid.
// The drawn colour is the vertex colour times the material colour.
//
// The faces a cut made come last: the final `capVertices` vertices, all of the colour `capColor`. No
// per-vertex colour is stored for them, so `colors`, when not empty, holds the vertices before them only.
struct MeshData {
    MeshArray<glm::vec3> positions;
    MeshArray<glm::vec3> normals;
    MeshArray<glm::vec4> colors;
    MeshArray<glm::vec2> uvs;
    MeshArray<std::uint32_t> indices;
    glm::vec4 materialColor{1.0f};
    std::uint32_t capVertices = 0;
    glm::vec4 capColor{1.0f};

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // The vertices before the cut faces' range: those that `colors` covers when it is not empty.
    std::size_t colouredVertices() const {
        return positions.size() - std::min<std::size_t>(capVertices, positions.size());
    }
    // Vertex colour of vertex i (white where the mesh has none), the cut faces' range included.
    glm::vec4 vertexColor(std::size_t i) const {
        if (i >= colouredVertices()) return capColor;
        return colors.empty() ? glm::vec4{1.0f} : colors[i];
    }
};

}  // namespace rb
