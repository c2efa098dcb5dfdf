#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/slicer/CutState.h"
#include "platform/slicer/SliceTypes.h"

namespace rb {

// Last step of a cut: sorts every vertex and triangle of both sides into parts (connected sets, or one per
// side) and writes each part out as a piece, with its volume and centre.
class PieceAssembler {
  public:
    void assemble(CutState& state, const SliceOptions& options, SliceResult& result);

  private:
    struct Part {
        SliceSide side = SliceSide::Below;
        std::uint32_t vertices = 0;
        std::uint32_t triangles = 0;
        double volume = 0.0;     // six times the volume
        glm::dvec3 moment{0.0};  // twenty-four times the first moment
    };

    std::uint32_t partOf(CutState& state, std::uint32_t element, SliceSide side);
    void labelVertices(CutState& state);
    void countTriangles(const CutState& state);
    void writeVertices(const CutState& state, const SliceOptions& options);
    void writeTriangles(const CutState& state);

    std::vector<std::uint32_t> partOfRoot_;  // per set root
    std::vector<std::uint32_t> label_;       // per mesh vertex: its part
    std::vector<std::uint32_t> local_;       // per mesh vertex: its index in the part
    std::vector<std::uint32_t> cutLabel_;    // per edge cut and side
    std::vector<std::uint32_t> cutLocal_;
    std::vector<std::uint32_t> capLabel_;  // per cut point and side (capped points only)
    std::vector<std::uint32_t> capLocal_;
    std::vector<Part> parts_;
    std::uint32_t sidePart_[2] = {0, 0};  // one part per side, when not split
    std::vector<MeshData*> meshes_;
};

}  // namespace rb
