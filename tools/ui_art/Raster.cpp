/*
 * Draws antialiased shapes into a float pixel buffer and converts the result to 8-bit RGBA. The
 * shape functions return closures that hold their parameters by value and give a signed distance
 * for a point; the combining ones wrap other closures, so a drawing is a tree evaluated at each
 * sample. Painting turns that distance into coverage, scales the colour's alpha by it and blends
 * over the pixels already there, so the order of calls decides what lies on top.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace art {

Picture::Picture(int width, int height, glm::vec3 bleed)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), glm::vec4(bleed, 0.0f)) {}

// Source-over with straight alpha: colours are weighted by alpha, then divided by the combined
// alpha. The early return also keeps that divisor above zero. A pixel still at alpha 0 adds
// nothing, so the first paint replaces the bleed colour completely. The caller keeps x and y
// within the picture.
void Picture::blend(int x, int y, glm::vec4 src) {
    if (src.w <= 0.0f) return;
    glm::vec4& d = px_[static_cast<std::size_t>(y * w_ + x)];
    const float a = src.w + d.w * (1.0f - src.w);
    const glm::vec3 c = (glm::vec3(src) * src.w + glm::vec3(d) * d.w * (1.0f - src.w)) / a;
    d = glm::vec4(c, a);
}

void Picture::fill(const Shape& shape, glm::vec4 color) {
    fill(shape, [color](glm::vec2) { return color; });
}

void Picture::fill(const Shape& shape, const std::function<glm::vec4(glm::vec2)>& color) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Far from the edge one sample decides; near it, 16.
            const float d = shape(centre);
            float coverage = 0.0f;
            // A pixel's corner is about 0.71 from its centre, so at a distance of 1 or more the
            // edge cannot cross it. This relies on shapes whose value changes by no more than 1
            // per pixel moved.
            if (d <= -1.0f) {
                coverage = 1.0f;
            } else if (d < 1.0f) {
                int inside = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        const glm::vec2 p(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                          static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
                        if (shape(p) < 0.0f) ++inside;
                    }
                }
                coverage = static_cast<float>(inside) / 16.0f;
            }
            if (coverage <= 0.0f) continue;
            glm::vec4 c = color(centre);
            c.w *= coverage;
            blend(x, y, c);
        }
    }
}

void Picture::soft(const Shape& shape, glm::vec4 color, float softness) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float d = shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // t is 1 at softness inside the edge, 0.5 on it and 0 at softness outside; softness
            // must be above zero. With softness 4 and d = 2, t is 0.25 and the smoothed coverage
            // about 0.16.
            const float t = std::clamp(0.5f - d / (2.0f * softness), 0.0f, 1.0f);
            glm::vec4 c = color;
            c.w *= t * t * (3.0f - 2.0f * t);
            blend(x, y, c);
        }
    }
}

rb::RgbaImage Picture::toImage() const {
    rb::RgbaImage out;
    out.width = w_;
    out.height = h_;
    out.pixels.resize(static_cast<std::size_t>(w_ * h_) * 4u);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const glm::vec4 c = glm::clamp(px_[static_cast<std::size_t>(y * w_ + x)], 0.0f, 1.0f);
            // The bottom row, y = 0, goes to the image's last row.
            const std::size_t o = out.offset(x, h_ - 1 - y);
            for (int k = 0; k < 4; ++k)
                out.pixels[o + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
        }
    }
    return out;
}

Shape box(glm::vec2 centre, glm::vec2 half, float radius) {
    return [=](glm::vec2 p) {
        // The corner radius is taken out of the half extents here and given back by the final
        // subtraction, so rounding does not enlarge the box.
        const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape circle(glm::vec2 centre, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - centre) - radius; };
}

Shape ring(glm::vec2 centre, float radius, float halfWidth) {
    return [=](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - halfWidth; };
}

Shape segment(glm::vec2 a, glm::vec2 b, float halfWidth) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        // Clamping to the ends gives round caps. a and b must differ, as their squared distance is
        // the divisor.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - halfWidth;
    };
}

// Needs at least one corner. d stays a squared distance until the end, so one square root is
// enough.
Shape polygon(std::vector<glm::vec2> v) {
    return [v](glm::vec2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i];
            const glm::vec2 w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            // Flips the sign for each edge crossed to the right of p, whether it runs up or down.
            // Pairing >= with < counts a corner shared by two edges once.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape arc(glm::vec2 centre, float radius, float halfWidth, float fromDeg, float toDeg) {
    const float a0 = glm::radians(fromDeg), a1 = glm::radians(toDeg);
    const glm::vec2 e0 = centre + radius * glm::vec2(std::cos(a0), std::sin(a0));
    const glm::vec2 e1 = centre + radius * glm::vec2(std::cos(a1), std::sin(a1));
    return [=](glm::vec2 p) {
        // atan2 stops at 180 degrees, so angles below the start gain full turns: for an arc from
        // 170 to 200, a point at -170 becomes 190 and falls within it.
        float ang = std::atan2(p.y - centre.y, p.x - centre.x);
        while (ang < a0) ang += 6.28318530718f;
        if (ang <= a1) return std::fabs(glm::length(p - centre) - radius) - halfWidth;
        return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
    };
}

Shape unite(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Shape subtract(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Shape intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Shape rotate(Shape s, glm::vec2 about, float degrees) {
    // The point is turned backwards, which turns the shape counter-clockwise: at 90 degrees, a
    // point above the pivot reads what lay to its right.
    const float r = glm::radians(-degrees);
    const float c = std::cos(r), sn = std::sin(r);
    return [=](glm::vec2 p) {
        const glm::vec2 q = p - about;
        return s(about + glm::vec2(c * q.x - sn * q.y, sn * q.x + c * q.y));
    };
}

}  // namespace art
