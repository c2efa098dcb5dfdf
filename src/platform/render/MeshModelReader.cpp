/*
 * Turns the JSON text of a model into one MeshData, or into an error line and no model at all.
 * read() parses the text and hands each entry of "parts" to readPart(), which fetches values
 * through small checking helpers, charges the part's triangles to a running total, has the shape
 * built and appends it to the model. The helpers report a fault by throwing Bad; read() catches it
 * and puts the part's index in front. Within a part the charge comes before the build, so an
 * oversized model is refused before its memory is taken.
 */
#include "platform/render/MeshModelReader.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/mesh/MeshPrimitives.h"

namespace rb {

namespace {
using json = nlohmann::json;

// A fault in the file: the message names the value.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Both bounds are inclusive. NaN compares false with either bound, so it needs the separate
// isfinite() test.
double numberIn(const json& j, const std::string& what, double lo, double hi) {
    if (!j.is_number()) throw Bad(what + ": expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) {
        // dump() gives the shortest text that reads back as the same number: 0.0001, where
        // std::to_string would print 0.000100.
        throw Bad(what + ": " + j.dump() + " is outside " + json(lo).dump() + " to " + json(hi).dump());
    }
    return d;
}

// The range is checked as a double, before narrowing: a value such as 1e300 does not fit a float.
float coordinate(const json& j, const std::string& what) {
    return static_cast<float>(
        numberIn(j, what, -MeshModelReader::kMaxCoordinate, MeshModelReader::kMaxCoordinate));
}

// `hi` must not be negative, since it is cast to an unsigned type. Narrowing first would let
// 4294967299 (2^32 + 3) pass as 3.
int integerIn(const json& j, const std::string& what, int lo, int hi) {
    // 2.0 is refused too: the parser stores a number written with a fraction as floating point.
    if (!j.is_number_integer()) throw Bad(what + ": expected a whole number");
    // Compared as the widest types: a huge value must not wrap into the range.
    const bool inRange = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                                      static_cast<std::int64_t>(j.get<std::uint64_t>()) >= lo
                                                : j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
    if (!inRange) {
        throw Bad(what + ": " + j.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<int>(j.get<std::int64_t>());
}

// The reference points into `part`, which must outlive it.
const json& member(const json& part, const char* key) {
    const auto it = part.find(key);
    if (it == part.end()) throw Bad(std::string("\"") + key + "\" is missing");
    return *it;
}

glm::vec3 vec3Of(const json& j, const char* what) {
    if (!j.is_array() || j.size() != 3) throw Bad(std::string(what) + ": expected [x, y, z]");
    return {coordinate(j[0], what), coordinate(j[1], what), coordinate(j[2], what)};
}

glm::vec4 rgbOf(const json& part);

// The part's colour; its alpha carries the glow (alpha = 1 - glow): a glowing part is drawn at its own
// colour whatever the light, as a lamp is.
glm::vec4 colorOf(const json& part) {
    // rgbOf() returns alpha 1, which stands for no glow; "glow": 0.25 makes it 0.75.
    glm::vec4 c = rgbOf(part);
    if (const auto g = part.find("glow"); g != part.end())
        c.a = 1.0f - static_cast<float>(numberIn(*g, "glow", 0.0, 1.0));
    return c;
}

glm::vec4 rgbOf(const json& part) {
    const auto it = part.find("color");
    // White leaves the instance's tint unchanged, as the two are multiplied.
    if (it == part.end()) return glm::vec4(1.0f);
    const json& c = *it;
    if (c.is_string()) {
        const std::string& s = c.get_ref<const std::string&>();
        unsigned r = 255, g = 255, b = 255;
        // sscanf ignores whatever follows the third pair, so the length is checked first.
        // "#FF8000" reads as 255, 128, 0 and becomes about (1, 0.502, 0).
        if (s.size() != 7 || std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
            throw Bad("color: expected \"#RRGGBB\"");
        }
        return glm::vec4(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                         static_cast<float>(b) / 255.0f, 1.0f);
    }
    if (c.is_array() && c.size() == 3) {
        glm::vec4 out(1.0f);
        for (std::size_t i = 0; i < c.size(); ++i)
            out[static_cast<int>(i)] = static_cast<float>(numberIn(c[i], "color", 0.0, 1.0));
        return out;
    }
    throw Bad("color: expected [r, g, b] or \"#RRGGBB\" (a part glows by \"glow\")");
}

// Appends `part` (positions, normals, indices) to `out`, translated and coloured.
void append(MeshData& out, const MeshData& part, glm::vec3 offset, glm::vec4 color) {
    // The part's indices count from its own first vertex. With 24 vertices already in the model,
    // its index 5 becomes 29; the base must be taken before the loop adds more.
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        out.positions.push_back(part.positions[i] + offset);
        // A vertex without a normal gets one pointing up, so that normals and colours keep step
        // with positions.
        out.normals.push_back(i < part.normals.size() ? part.normals[i] : glm::vec3(0, 1, 0));
        out.colors.push_back(color);
    }
    for (auto idx : part.indices) out.indices.push_back(base + idx);
}

// The triangles a part will have, checked against what is left of the model's budget before it is built.
void spend(std::size_t& triangles, std::size_t part) {
    // `triangles` never exceeds the maximum, so this subtraction cannot wrap, while a sum might.
    // With 400,000 spent, a sphere of 81,920 fits and leaves 18,080; a second one is refused.
    if (part > MeshModelReader::kMaxTriangles - triangles) {
        throw Bad("the model would have more than " + std::to_string(MeshModelReader::kMaxTriangles) +
                  " triangles");
    }
    triangles += part;
}

// Checks and builds one part and appends it to the model.
void readPart(const json& p, std::size_t& triangles, MeshData& model) {
    if (!p.is_object()) throw Bad("expected an object");
    const json& shapeValue = member(p, "shape");
    if (!shapeValue.is_string()) throw Bad("\"shape\": expected a text");
    const std::string& shape = shapeValue.get_ref<const std::string&>();
    MeshData part;
    glm::vec3 offset(0.0f);
    if (shape == "box") {
        const glm::vec3 lo = vec3Of(member(p, "min"), "min");
        const glm::vec3 hi = vec3Of(member(p, "max"), "max");
        // Equal corners fail as well: a box needs thickness on every axis.
        if (!(lo.x < hi.x && lo.y < hi.y && lo.z < hi.z))
            throw Bad("box: \"min\" must be below \"max\" on every axis");
        // Six faces of two triangles. The corners are already model coordinates, so `offset` stays
        // zero.
        spend(triangles, 12);
        mesh::appendBox(part, lo, hi, 1, mesh::Facing::Outward);
    } else if (shape == "sphere") {
        const auto sub = p.find("subdivisions");
        const int subdivisions =
            sub == p.end() ? 2 : integerIn(*sub, "subdivisions", 0, MeshModelReader::kMaxSubdivisions);
        const float radius = static_cast<float>(
            numberIn(member(p, "radius"), "radius", 1e-4, MeshModelReader::kMaxCoordinate));
        offset = vec3Of(member(p, "center"), "center");
        // An icosahedron has 20 faces and each subdivision splits a face into four: level 2 gives
        // 320 triangles, level 6 gives 81,920.
        spend(triangles, std::size_t{20} << (2 * subdivisions));
        part = mesh::icosphere(subdivisions, radius);
    } else if (shape == "torus") {
        int ring = 24;
        int tube = 12;
        if (const auto seg = p.find("segments"); seg != p.end()) {
            if (!seg->is_array() || seg->size() != 2) throw Bad("segments: expected [ring, tube]");
            ring = integerIn((*seg)[0], "segments", 3, MeshModelReader::kMaxSegments);
            tube = integerIn((*seg)[1], "segments", 3, MeshModelReader::kMaxSegments);
        }
        const double major = numberIn(member(p, "major"), "major", 1e-4, MeshModelReader::kMaxCoordinate);
        const double minor = numberIn(member(p, "minor"), "minor", 1e-4, MeshModelReader::kMaxCoordinate);
        // A tube as thick as the ring would pass through the axis and through itself.
        if (!(minor < major)) throw Bad("torus: \"minor\" must be smaller than \"major\"");
        offset = vec3Of(member(p, "center"), "center");
        // Two triangles for each cell of the ring by tube grid: the default 24 x 12 gives 576.
        spend(triangles, static_cast<std::size_t>(ring) * static_cast<std::size_t>(tube) * 2);
        part = mesh::torus(static_cast<float>(major), static_cast<float>(minor), ring, tube);
    } else if (shape == "prism") {
        int axis = 1;
        if (const auto a = p.find("axis"); a != p.end()) {
            const std::string name = a->is_string() ? a->get<std::string>() : std::string();
            // The index follows x, y, z order. A missing "axis" keeps 1, which is y.
            axis = name == "x" ? 0 : name == "y" ? 1 : name == "z" ? 2 : -1;
            if (axis < 0) throw Bad("axis: expected \"x\", \"y\" or \"z\"");
        }
        const json& points = member(p, "points");
        // The upper limit is tested before the points are copied; too few points are left to the
        // outline check below.
        if (!points.is_array() || points.size() > MeshModelReader::kMaxOutlinePoints) {
            throw Bad("points: expected [[a, b], ...] of at most " +
                      std::to_string(MeshModelReader::kMaxOutlinePoints) + " points");
        }
        std::vector<glm::vec2> outline;
        for (const json& q : points) {
            if (!q.is_array() || q.size() != 2) throw Bad("points: expected [[a, b], ...]");
            outline.emplace_back(coordinate(q[0], "points"), coordinate(q[1], "points"));
        }
        // Has to stay ahead of the triangle count, which is meaningless for fewer than three
        // points and would wrap around for none.
        if (!mesh::isConvexOutline(outline))
            throw Bad("points: expected a convex outline of three or more points");
        const json& span = member(p, "span");
        if (!span.is_array() || span.size() != 2) throw Bad("span: expected [from, to] with from < to");
        const float from = coordinate(span[0], "span");
        const float to = coordinate(span[1], "span");
        if (!(from < to)) throw Bad("span: expected [from, to] with from < to");
        // Two caps of (n - 2) triangles and n side quads.
        spend(triangles, 4 * outline.size() - 4);
        part = mesh::convexPrism(outline, axis, from, to);
    } else {
        // The name comes from the file and may be of any length, so the message quotes at most 40
        // characters.
        throw Bad("unknown shape \"" + shape.substr(0, 40) + "\" (box, sphere, torus, prism)");
    }
    // colorOf() can still throw, but it runs before append() starts, so a part with a bad colour
    // adds nothing to the model.
    append(model, part, offset, colorOf(p));
}

}  // namespace

std::optional<MeshData> MeshModelReader::read(std::string_view text, std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = e.what();  // bad syntax, or a number beyond double range
        return std::nullopt;
    }
    const auto parts = j.is_object() ? j.find("parts") : j.end();
    // An empty "parts" array passes and yields an empty model.
    if (!j.is_object() || parts == j.end() || !parts->is_array()) {
        error = "expected {\"parts\": [...]}";
        return std::nullopt;
    }
    if (parts->size() > kMaxParts) {
        error = "more than " + std::to_string(kMaxParts) + " parts";
        return std::nullopt;
    }
    MeshData model;
    // Carried from part to part, since the triangle limit is for the whole model.
    std::size_t triangles = 0;
    for (std::size_t index = 0; index < parts->size(); ++index) {
        // Catches more than Bad: a failed allocation while building a part also becomes a message,
        // and the parts built so far are dropped.
        try {
            readPart((*parts)[index], triangles, model);
        } catch (const std::exception& e) {
            error = "part " + std::to_string(index) + ": " + e.what();
            return std::nullopt;
        }
    }
    return model;
}

}  // namespace rb
