#include "platform/render/MeshLibrary.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/mesh/MeshPrimitives.h"

namespace rb {

namespace {
using json = nlohmann::json;

glm::vec3 vec3Of(const json& j, const char* what) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error(std::string(what) + ": expected [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

glm::vec4 colorOf(const json& part) {
    if (!part.contains("color")) return glm::vec4(1.0f);
    const json& c = part["color"];
    if (c.is_string()) {
        const std::string s = c.get<std::string>();
        unsigned r = 255, g = 255, b = 255;
        if (s.size() != 7 || std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
            throw std::runtime_error("color: expected \"#RRGGBB\"");
        }
        return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    }
    if (c.is_array() && (c.size() == 3 || c.size() == 4)) {
        return glm::vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                         c.size() == 4 ? c[3].get<float>() : 1.0f);
    }
    throw std::runtime_error("color: expected [r, g, b] or \"#RRGGBB\"");
}

// Appends `part` (positions, normals, indices) to `out`, translated and coloured.
void append(MeshData& out, const MeshData& part, glm::vec3 offset, glm::vec4 color) {
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        out.positions.push_back(part.positions[i] + offset);
        out.normals.push_back(i < part.normals.size() ? part.normals[i] : glm::vec3(0, 1, 0));
        out.colors.push_back(color);
    }
    for (auto idx : part.indices) out.indices.push_back(base + idx);
}

MeshData cube() {
    MeshData m;
    mesh::appendBox(m, glm::vec3(-0.5f), glm::vec3(0.5f), 1, mesh::Facing::Outward);
    return m;
}

MeshData quad() {
    MeshData m;
    m.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m.normals.assign(4, glm::vec3(0, 0, -1));
    m.indices = {0, 2, 1, 0, 3, 2};
    return m;
}
}  // namespace

MeshLibrary::Result MeshLibrary::get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return {it->second, {}};
    Result r = load(name);
    if (r.mesh) cache_[name] = r.mesh;
    return r;
}

MeshLibrary::Result MeshLibrary::load(const std::string& name) {
    auto made = std::make_shared<MeshData>();
    if (name == "cube") {
        *made = cube();
        return {made, {}};
    }
    if (name == "sphere") {
        *made = mesh::icosphere(2, 0.5f);
        return {made, {}};
    }
    if (name == "quad") {
        *made = quad();
        return {made, {}};
    }
    if (name.empty() || name.find("..") != std::string::npos)
        return {nullptr, "invalid mesh name \"" + name + "\""};
    const auto path = assetDir_ / "meshes" / (name + ".json");
    std::ifstream in(path);
    if (!in) return {nullptr, path.string() + ": cannot open the file"};
    try {
        json j;
        in >> j;
        if (!j.contains("parts") || !j["parts"].is_array())
            throw std::runtime_error("expected {\"parts\": [...]}");
        std::size_t index = 0;
        for (const auto& p : j["parts"]) {
            try {
                const std::string shape = p.at("shape").get<std::string>();
                MeshData part;
                glm::vec3 offset(0.0f);
                if (shape == "box") {
                    mesh::appendBox(part, vec3Of(p.at("min"), "min"), vec3Of(p.at("max"), "max"), 1,
                                    mesh::Facing::Outward);
                } else if (shape == "sphere") {
                    part = mesh::icosphere(p.value("subdivisions", 2), p.at("radius").get<float>());
                    offset = vec3Of(p.at("center"), "center");
                } else if (shape == "torus") {
                    const auto seg = p.value("segments", json::array({24, 12}));
                    part = mesh::torus(p.at("major").get<float>(), p.at("minor").get<float>(),
                                       seg.at(0).get<int>(), seg.at(1).get<int>());
                    offset = vec3Of(p.at("center"), "center");
                } else if (shape == "prism") {
                    const std::string axisName = p.value("axis", std::string("y"));
                    const int axis = axisName == "x" ? 0 : axisName == "y" ? 1 : axisName == "z" ? 2 : -1;
                    if (axis < 0) throw std::runtime_error("axis: expected \"x\", \"y\" or \"z\"");
                    std::vector<glm::vec2> outline;
                    for (const json& q : p.at("points")) {
                        if (!q.is_array() || q.size() != 2)
                            throw std::runtime_error("points: expected [[a, b], ...]");
                        outline.emplace_back(q[0].get<float>(), q[1].get<float>());
                    }
                    if (!mesh::isConvexOutline(outline))
                        throw std::runtime_error("points: expected a convex outline of three or more points");
                    const json& span = p.at("span");
                    if (!span.is_array() || span.size() != 2 ||
                        !(span[0].get<float>() < span[1].get<float>()))
                        throw std::runtime_error("span: expected [from, to] with from < to");
                    part = mesh::convexPrism(outline, axis, span[0].get<float>(), span[1].get<float>());
                } else {
                    throw std::runtime_error("unknown shape \"" + shape + "\"");
                }
                append(*made, part, offset, colorOf(p));
            } catch (const std::exception& e) {
                throw std::runtime_error("part " + std::to_string(index) + ": " + e.what());
            }
            ++index;
        }
    } catch (const std::exception& e) {
        return {nullptr, path.string() + ": " + e.what()};
    }
    return {made, {}};
}

}  // namespace rb
