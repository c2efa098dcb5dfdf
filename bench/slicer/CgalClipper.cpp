/*
 * Cuts a triangle mesh with CGAL and measures both sides. The constructor converts the input once;
 * resetCopies must then run before each clipCopies, which consumes the copies, and the volumes
 * describe the last clip.
 */
#include "CgalClipper.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

namespace rb::bench {

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;
}  // namespace

struct CgalClipper::Impl {
    Surface source;
    Surface below;
    Surface above;
};

CgalClipper::CgalClipper(const MeshData& mesh) : impl_(std::make_unique<Impl>()) {
    std::vector<Surface::Vertex_index> vertices;
    vertices.reserve(mesh.positions.size());
    // Added in input order, so vertices[k] is the handle for mesh index k and triangles sharing an
    // index stay connected.
    for (const glm::vec3& p : mesh.positions) vertices.push_back(impl_->source.add_vertex({p.x, p.y, p.z}));
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        impl_->source.add_face(vertices[mesh.indices[t]], vertices[mesh.indices[t + 1]],
                               vertices[mesh.indices[t + 2]]);
    }
}

CgalClipper::~CgalClipper() = default;

void CgalClipper::resetCopies() {
    impl_->below = impl_->source;
    impl_->above = impl_->source;
}

void CgalClipper::clipCopies(const SlicePlane& plane) {
    // CGAL keeps the negative side of the plane a*x + b*y + c*z + d.
    const glm::dvec3 n{plane.normal};
    // Makes the plane's value zero at its point: normal (0, 1, 0) through y = 2 gives d = -2, so y
    // = 3 is positive, above.
    const double d = -glm::dot(n, glm::dvec3{plane.point});
    PMP::clip(impl_->below, Kernel::Plane_3(n.x, n.y, n.z, d), CGAL::parameters::clip_volume(true));
    // Negating all four coefficients keeps the same plane but swaps its sides.
    PMP::clip(impl_->above, Kernel::Plane_3(-n.x, -n.y, -n.z, -d), CGAL::parameters::clip_volume(true));
}

double CgalClipper::volumeBelow() const {
    return CGAL::to_double(PMP::volume(impl_->below));
}
double CgalClipper::volumeAbove() const {
    return CGAL::to_double(PMP::volume(impl_->above));
}

}  // namespace rb::bench
