#pragma once

#include <memory>

#include "platform/mesh/MeshData.h"
#include "platform/slicer/SlicePlane.h"

namespace rb::bench {

// The reference: CGAL's closed clip of a surface mesh, once per side of the plane. The CGAL headers stay in
// the .cpp.
class CgalClipper {
  public:
    explicit CgalClipper(const MeshData& mesh);
    ~CgalClipper();
    CgalClipper(const CgalClipper&) = delete;
    CgalClipper& operator=(const CgalClipper&) = delete;

    // Fresh copies of the input for the two clips (the clip works in place).
    void resetCopies();
    // Clips the copies: one keeps the part below the plane, the other the part above; both closed.
    void clipCopies(const SlicePlane& plane);
    double volumeBelow() const;
    double volumeAbove() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb::bench
