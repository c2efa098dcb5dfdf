// Measures contrast on a rendered frame, as the WCAG 2 ratio (L1 + 0.05) / (L2 + 0.05) of relative
// luminances, for the probes read from stdin, one a line:
//   shape NAME X Y W H          a shape against its surroundings: the inner colour (covering at least 2% of
//                               the rectangle) that stands out most from the commonest colour of a 6 px ring
//                               around it (a rim counts: it is what tells the shape from its ground)
//   text NAME X Y W H #RRGGBB   a label of that fill colour: the fill as drawn against the commonest colour
//                               found 2 to 3 px beside its strokes (its outline, or the card under it)
// Rectangles are screen pixels with the origin at the bottom-left, as the driver's find answers them.
// Prints one line a probe: NAME, the two colours and the ratio.
//   ui_contrast FRAME.png < probes
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

using Rgb = std::array<int, 3>;

struct Frame {
    int w = 0;
    int h = 0;
    std::vector<unsigned char> px;
    // (x, y) with y up from the bottom row.
    Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              3;
        return {px[i], px[i + 1], px[i + 2]};
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

double channel(int c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
double luminance(const Rgb& c) {
    return 0.2126 * channel(c[0]) + 0.7152 * channel(c[1]) + 0.0722 * channel(c[2]);
}
double ratio(const Rgb& a, const Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}
std::string hex(const Rgb& c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", c[0], c[1], c[2]);
    return s;
}

// Colours binned 16 levels a channel; each bin keeps its count and the mean of its colours.
struct Bins {
    std::map<int, std::pair<long, std::array<long, 3>>> bins;
    long total = 0;
    void add(const Rgb& c) {
        auto& b = bins[(c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4)];
        ++b.first;
        for (std::size_t i = 0; i < 3; ++i) b.second[i] += c[i];
        ++total;
    }
    static Rgb mean(const std::pair<long, std::array<long, 3>>& b) {
        return {static_cast<int>(b.second[0] / b.first), static_cast<int>(b.second[1] / b.first),
                static_cast<int>(b.second[2] / b.first)};
    }
    Rgb commonest() const {
        const auto best = std::max_element(bins.begin(), bins.end(), [](const auto& a, const auto& b) {
            return a.second.first < b.second.first;
        });
        return mean(best->second);
    }
};

struct Probe {
    std::string kind, name;
    int x = 0, y = 0, w = 0, h = 0;
    Rgb fill{};
};

Bins ring(const Frame& f, const Probe& p, int band) {
    Bins out;
    for (int y = p.y - band; y < p.y + p.h + band; ++y) {
        for (int x = p.x - band; x < p.x + p.w + band; ++x) {
            const bool in = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
            if (!in && f.inside(x, y)) out.add(f.at(x, y));
        }
    }
    return out;
}

void shape(const Frame& f, const Probe& p) {
    const Bins around = ring(f, p, 6);
    Bins in;
    for (int y = p.y; y < p.y + p.h; ++y)
        for (int x = p.x; x < p.x + p.w; ++x)
            if (f.inside(x, y)) in.add(f.at(x, y));
    if (around.total == 0 || in.total == 0) {
        std::cout << p.name << ": outside the frame\n";
        return;
    }
    const Rgb ground = around.commonest();
    Rgb best = ground;
    for (const auto& [key, bin] : in.bins) {
        if (bin.first * 50 < in.total) continue;
        const Rgb c = Bins::mean(bin);
        if (ratio(c, ground) > ratio(best, ground)) best = c;
    }
    std::printf("%-44s shape %s on %s  %5.2f:1\n", p.name.c_str(), hex(best).c_str(), hex(ground).c_str(),
                ratio(best, ground));
}

void text(const Frame& f, const Probe& p) {
    Bins fill, beside;
    for (int y = p.y; y < p.y + p.h; ++y) {
        for (int x = p.x; x < p.x + p.w; ++x) {
            if (!f.inside(x, y) || distance(f.at(x, y), p.fill) > 60) continue;
            fill.add(f.at(x, y));
            for (const auto& [dx, dy] :
                 {std::pair{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}, {-2, -2}, {2, -2}, {-2, 2}}) {
                if (!f.inside(x + dx, y + dy)) continue;
                const Rgb c = f.at(x + dx, y + dy);
                if (distance(c, p.fill) > 120) beside.add(c);
            }
        }
    }
    if (fill.total == 0 || beside.total == 0) {
        std::cout << p.name << ": no stroke of " << hex(p.fill) << " found\n";
        return;
    }
    const Rgb drawn = fill.commonest();
    const Rgb ground = beside.commonest();
    std::printf("%-44s text  %s on %s  %5.2f:1\n", p.name.c_str(), hex(drawn).c_str(), hex(ground).c_str(),
                ratio(drawn, ground));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ui_contrast FRAME.png < probes (see the source for the lines)\n";
        return 2;
    }
    Frame f;
    int channels = 0;
    unsigned char* data = stbi_load(argv[1], &f.w, &f.h, &channels, 3);
    if (data == nullptr) {
        std::cerr << "ui_contrast: cannot read " << argv[1] << "\n";
        return 1;
    }
    f.px.assign(data, data + static_cast<std::size_t>(f.w) * static_cast<std::size_t>(f.h) * 3);
    stbi_image_free(data);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        Probe p;
        double x = 0, y = 0, w = 0, h = 0;
        if (!(in >> p.kind >> p.name >> x >> y >> w >> h)) continue;
        p.x = static_cast<int>(std::lround(x));
        p.y = static_cast<int>(std::lround(y));
        p.w = static_cast<int>(std::lround(w));
        p.h = static_cast<int>(std::lround(h));
        if (p.kind == "text") {
            std::string colour;
            unsigned r = 0, g = 0, b = 0;
            if (!(in >> colour) || std::sscanf(colour.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3) {
                std::cerr << p.name << ": a text probe needs its fill colour as #RRGGBB\n";
                continue;
            }
            p.fill = {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
            text(f, p);
        } else {
            shape(f, p);
        }
    }
    return 0;
}
