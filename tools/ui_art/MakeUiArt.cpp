// Draws the UI pictures from the shapes below and packs them into one sheet:
//   make_ui_art <out-dir>   writes <out-dir>/sprites.png and <out-dir>/sprites.json
// Every picture is drawn white (tinted in the scenes) unless its colours are part of its meaning (the
// coin, the world badges, the sword skins). Sizes are in reference units of the 1080 x 1920 canvas.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <stb_image.h>

#include "Raster.h"
#include "platform/render/PngWriter.h"

using namespace art;
using glm::vec2;
using glm::vec3;
using glm::vec4;

namespace {

// Plain white at full opacity. Multiplying it by a tint gives exactly that tint, so a picture
// filled with it takes whatever colour it is tinted with.
constexpr vec4 kWhite{1.0f};

// Unpacks a 0xRRGGBB literal by shifting and masking one byte per channel, then scales each to
// 0..1. For 0xF5A623 the bytes are 245, 166 and 35, giving about 0.96, 0.65 and 0.14. Bits above
// the low 24 are masked away, so opacity comes only from `a`.
vec4 hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// One sprite to be made. The entries in recipes() fill it by position, so reordering the fields or
// putting a new one in the middle shifts the meaning of every entry. The name becomes the key in
// sprites.json and must be unique, because a second sprite of the same name would replace the
// first one's entry there.
struct Recipe {
    std::string name;
    int w = 128;
    int h = 128;
    glm::ivec4 border{0};  // left, bottom, right, top
    vec3 bleed{1.0f};
    // Runs from main(), after recipes() has returned, so a lambda stored here must capture its
    // values by copy and not by reference to locals of recipes().
    std::function<void(Picture&)> draw;
    // Path relative to the output directory. Empty means the sprite is always drawn.
    std::string picture;  // a rendered picture to use instead, when it exists (halved to w x h)
};

// A picture twice the recipe's size, halved by averaging 2 x 2 blocks (colours weighted by alpha).
bool loadHalved(const std::string& file, int w, int h, rb::RgbaImage& out) {
    // Passing 4 makes stb_image deliver RGBA whatever the file holds; `channels` receives the
    // file's own count and is not used.
    int pw = 0, ph = 0, channels = 0;
    unsigned char* px = stbi_load(file.c_str(), &pw, &ph, &channels, 4);
    if (px == nullptr) return false;
    // The size must match exactly: a 128 x 128 sprite needs a 256 x 256 file. With a missing,
    // unreadable or differently sized file the function returns false and leaves `out` untouched,
    // and main() then draws the sprite from its shapes.
    const bool fits = pw == 2 * w && ph == 2 * h;
    if (fits) {
        out.width = w;
        out.height = h;
        out.pixels.assign(static_cast<std::size_t>(w * h) * 4u, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float rgb[3] = {0, 0, 0};
                float alpha = 0.0f;
                // k walks the 2 x 2 block: k / 2 is the row and k % 2 the column, so 0 to 3 visit
                // top-left, top-right, bottom-left and bottom-right in the file's row order.
                for (int k = 0; k < 4; ++k) {
                    const unsigned char* p =
                        px + (static_cast<std::size_t>((2 * y + k / 2) * pw + 2 * x + k % 2)) * 4u;
                    const float a = static_cast<float>(p[3]) / 255.0f;
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // average. One opaque red pixel beside three clear ones gives red 255 / 1 =
                    // 255 with alpha 1 / 4, stored as 64; a plain average would have darkened the
                    // red to 64 as well.
                    for (int c = 0; c < 3; ++c) rgb[c] += static_cast<float>(p[c]) * a;
                    alpha += a;
                }
                const std::size_t o = out.offset(x, y);
                // The colour is divided by the summed alpha, not by 4, to undo the weighting. A
                // block with no alpha at all has nothing to divide by and gets a fixed dark grey
                // instead.
                for (int c = 0; c < 3; ++c)
                    out.pixels[o + static_cast<std::size_t>(c)] =
                        static_cast<std::uint8_t>(alpha > 0.0f ? std::lround(rgb[c] / alpha) : 26);
                out.pixels[o + 3] = static_cast<std::uint8_t>(std::lround(alpha / 4.0f * 255.0f));
            }
        }
    }
    // Reached whether or not the size matched, since the buffer belongs to this function as soon
    // as the load succeeds.
    stbi_image_free(px);
    return fits;
}

// Dilates a shape: an outline `width` wide when filled under it.
Shape grow(Shape s, float width) {
    // Subtracting from the shape's value moves its edge outwards by `width`. The lambda holds its
    // own copy of `s`, so the result stays valid after the arguments are gone and can be nested in
    // further shapes.
    return [=](vec2 p) { return s(p) - width; };
}

// The "off" version of a switch icon: the icon with a gap cut along the slash, and the slash.
void drawOff(Picture& p, const Shape& icon) {
    // Coordinates have y pointing up, so the slash falls from the upper left to the lower right.
    // Cutting with a copy grown by 8 leaves a clear gap of 8 units on both sides, which keeps the
    // slash readable although it has the same white as the icon.
    const Shape slash = segment({26, 102}, {102, 26}, 7);
    p.fill(subtract(icon, grow(slash, 8)), kWhite);
    p.fill(slash, kWhite);
}

Shape speaker() {
    // Stays at x = 66 or less, which leaves the right half free for speakerWaves(). The muted icon
    // uses this shape alone.
    return polygon({{18, 50}, {40, 50}, {66, 26}, {66, 102}, {40, 78}, {18, 78}});
}
Shape speakerWaves() {
    // Both arcs share one centre near the cone's mouth and open 45 degrees up and down from the +x
    // direction, so they read as one wave spreading to the right.
    return unite(arc({60, 64}, 22, 6, -45, 45), arc({60, 64}, 42, 6, -45, 45));
}
Shape note() {
    Shape heads = unite(circle({38, 36}, 15), circle({88, 46}, 15));
    Shape stems = unite(segment({50, 38}, {50, 100}, 6), segment({100, 48}, {100, 110}, 6));
    // The beam climbs from left to right because the right head and stem sit 10 units higher than
    // the left ones; moving one stem means moving the beam's corners too.
    Shape beam = polygon({{44, 92}, {106, 104}, {106, 118}, {44, 106}});
    return unite(unite(heads, stems), beam);
}
Shape phone() {
    // Boxes are given as centre, half size and corner radius: the body covers x 42 to 86 and y 22
    // to 106. The screen is a hole centred 4 units higher, leaving a bottom edge of 18 units
    // against 10 at the top.
    return subtract(box({64, 64}, {22, 42}, 10), box({64, 68}, {13, 28}, 3));
}
Shape buzz() {
    // Two zigzags at x 14 to 22 and their mirror image at 106 to 114, clear of the body drawn by
    // phone().
    Shape left = unite(segment({22, 44}, {14, 56}, 5),
                       unite(segment({14, 56}, {22, 68}, 5), segment({22, 68}, {14, 80}, 5)));
    Shape right = unite(segment({106, 44}, {114, 56}, 5),
                        unite(segment({114, 56}, {106, 68}, 5), segment({106, 68}, {114, 80}, 5)));
    return unite(left, right);
}
// The four sword parts are laid out upright around `c`, scaled by `k`, and each is turned by -45
// degrees about that same point. They line up only while all four use the same centre, scale and
// angle.
Shape swordShape(vec2 c, float k) {
    // Point up-right at 45 degrees: blade, guard, grip, pommel along one axis.
    Shape blade = polygon({{c.x - 7 * k, c.y - 8 * k},
                           {c.x + 7 * k, c.y - 8 * k},
                           {c.x + 7 * k, c.y + 40 * k},
                           {c.x, c.y + 52 * k},
                           {c.x - 7 * k, c.y + 40 * k}});
    return rotate(blade, c, -45);
}
// Covers -15.5k to -6.5k along the sword's axis. It overlaps the blade, which starts at -8k, and
// the grip, which ends at -14k, so no seam shows between the parts.
Shape guardShape(vec2 c, float k) {
    return rotate(box({c.x, c.y - 11 * k}, {20 * k, 4.5f * k}, 3 * k), c, -45);
}
Shape gripShape(vec2 c, float k) {
    return rotate(box({c.x, c.y - 26 * k}, {4.5f * k, 12 * k}, 2 * k), c, -45);
}
Shape pommelShape(vec2 c, float k) {
    return rotate(circle({c.x, c.y - 41 * k}, 6.5f * k), c, -45);
}
// The silhouette as a single shape, used for the one-colour icon and, grown, as the outline under
// the coloured swords.
Shape wholeSword(vec2 c, float k) {
    return unite(unite(swordShape(c, k), guardShape(c, k)), unite(gripShape(c, k), pommelShape(c, k)));
}

// Paints from back to front, each fill covering the earlier ones: the dark outline first, then the
// blade and its bevel, then the grip, with the guard and pommel last so that they lie over the
// grip's ends.
void coloredSword(Picture& p, vec4 blade, vec4 guard, vec4 grip) {
    const vec2 c{64, 60};
    const float k = 1.05f;
    p.fill(grow(wholeSword(c, k), 5), hex(0x1B2140, 0.9f));
    // A lighter edge down one side of the blade reads as a bevel.
    p.fill(swordShape(c, k), blade);
    // The strip spans 2k to 8k right of the axis while the blade ends at 7k, so intersecting with
    // the blade trims it to the edge and to the slanted tip.
    p.fill(intersect(swordShape(c, k), rotate(box({c.x + 5 * k, c.y + 20 * k}, {3 * k, 40 * k}, 0), c, -45)),
           glm::mix(blade, kWhite, 0.45f));
    p.fill(gripShape(c, k), grip);
    p.fill(guardShape(c, k), guard);
    p.fill(pommelShape(c, k), guard);
}

// Builds the list in the order the sprites appear in sprites.json; their places on the sheet are
// decided later in main(). Nothing is drawn here, only lambdas are stored.
std::vector<Recipe> recipes() {
    std::vector<Recipe> r;
    // Panels and buttons: one rounded style, nine-sliced.
    r.push_back({"panel", 128, 128, {48, 48, 48, 48}, vec3(1), [](Picture& p) {
                     // The half size of 64 fills the whole 128 square. The corner radius of 44
                     // fits inside the border of 48, so stretching affects only the straight
                     // 32-unit middle and never bends a corner.
                     p.fill(box({64, 64}, {64, 64}, 44), kWhite);
                 }});
    r.push_back({"panel_line", 128, 128, {48, 48, 48, 48}, vec3(1), [](Picture& p) {
                     // The inner box is 6 units smaller on each side and its radius is 6 smaller
                     // too (44 and 38), which keeps the line equally thick around the corners.
                     p.fill(subtract(box({64, 64}, {64, 64}, 44), box({64, 64}, {58, 58}, 38)), kWhite);
                 }});
    r.push_back(
        {"button", 128, 128, {48, 56, 48, 48}, vec3(1), [](Picture& p) {
             // The grey box fills the square and the white face above it starts at y = 14, so a
             // 14-unit grey lip shows at the bottom. The face's lower corners end at 14 + 40 = 54,
             // which is why the bottom border is 56 and not 48 like the others.
             p.fill(box({64, 64}, {64, 64}, 40), vec4(0.70f, 0.70f, 0.70f, 1.0f));
             p.fill(box({64, 71}, {64, 57}, 40), kWhite);
             p.fill(intersect(box({64, 71}, {64, 57}, 40), box({64, 118}, {52, 6}, 6)), vec4(1, 1, 1, 0.0f));
         }});
    r.push_back({"pill", 64, 64, {32, 32, 32, 32}, vec3(1), [](Picture& p) {
                     // A radius of half the size makes this a full circle, and the borders of 32
                     // cut it into its four quarter circles, one for each corner of the stretched
                     // pill.
                     p.fill(box({32, 32}, {32, 32}, 32), kWhite);
                 }});
    r.push_back({"circle", 96, 96, {0, 0, 0, 0}, vec3(1), [](Picture& p) {
                     p.fill(circle({48, 48}, 47), kWhite);
                 }});
    r.push_back({"ring", 96, 96, {0, 0, 0, 0}, vec3(1), [](Picture& p) {
                     p.fill(ring({48, 48}, 42, 5), kWhite);
                 }});
    r.push_back({"shadow", 128, 128, {56, 56, 56, 56}, vec3(0), [](Picture& p) {
                     // The box stops 24 units short of every side to leave room for the soft edge.
                     // Its corners end at 24 + 28 = 52, inside the border of 56.
                     p.soft(box({64, 64}, {40, 40}, 28), vec4(0, 0, 0, 0.55f), 14.0f);
                 }});
    r.push_back({"glow", 128, 128, {0, 0, 0, 0}, vec3(1), [](Picture& p) {
                     p.soft(circle({64, 64}, 30), vec4(1, 1, 1, 0.9f), 26.0f);
                 }});
    r.push_back({"ribbon", 256, 96, {72, 0, 72, 0}, vec3(1), [](Picture& p) {
                     // The tails go down first in grey, and the white front, which covers x 32 to
                     // 224, hides their inner ends. The side borders of 72 hold each tail and the
                     // front's corner, so only the plain middle stretches; with no top or bottom
                     // border the height is not sliced.
                     p.fill(polygon({{0, 14}, {56, 14}, {56, 82}, {0, 82}, {20, 48}}),
                            vec4(0.72f, 0.72f, 0.72f, 1.0f));
                     p.fill(polygon({{256, 14}, {200, 14}, {200, 82}, {256, 82}, {236, 48}}),
                            vec4(0.72f, 0.72f, 0.72f, 1.0f));
                     p.fill(box({128, 54}, {96, 38}, 8), kWhite);
                 }});
    // Icons, white, one stroke weight.
    r.push_back(
        {"gear", 128, 128, {}, vec3(1), [](Picture& p) {
             Shape g = circle({64, 64}, 36);
             // Eight teeth at steps of 45 degrees. The unturned tooth covers y 90 to 118 and the
             // disc reaches 100, so each tooth is rooted 10 units deep in it.
             for (int i = 0; i < 8; ++i)
                 g = unite(g, rotate(box({64, 104}, {10, 14}, 4), {64, 64}, 45.0f * static_cast<float>(i)));
             p.fill(subtract(g, circle({64, 64}, 15)), kWhite);
         }});
    r.push_back({"home", 128, 128, {}, vec3(1), [](Picture& p) {
                     Shape roof = polygon({{12, 62}, {64, 110}, {116, 62}, {102, 62}, {64, 96}, {26, 62}});
                     // The door hole reaches down to y = 10, past the wall's lower edge at 12, so
                     // the doorway is open at the bottom instead of leaving a thin sill.
                     Shape body = subtract(box({64, 42}, {34, 30}, 6), box({64, 30}, {11, 20}, 4));
                     p.fill(unite(roof, body), kWhite);
                 }});
    r.push_back({"close", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(unite(segment({34, 34}, {94, 94}, 10), segment({34, 94}, {94, 34}, 10)), kWhite);
                 }});
    r.push_back({"check", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(unite(segment({26, 66}, {52, 40}, 10), segment({52, 40}, {102, 90}, 10)), kWhite);
                 }});
    r.push_back({"play", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(grow(polygon({{44, 32}, {44, 96}, {98, 64}}), 5), kWhite);
                 }});
    r.push_back(
        {"video", 128, 128, {}, vec3(1), [](Picture& p) {
             Shape body = box({54, 64}, {38, 30}, 10);
             Shape lens = grow(polygon({{96, 64}, {118, 44}, {118, 84}}), 3);
             p.fill(subtract(unite(body, lens), grow(polygon({{44, 48}, {44, 80}, {70, 64}}), 2)), kWhite);
         }});
    r.push_back({"retry", 128, 128, {}, vec3(1), [](Picture& p) {
                     Shape a = arc({64, 62}, 36, 9, 60, 330);
                     // The arrowhead is placed around the arc's start at 60 degrees: 0.5 and 0.866
                     // are the cosine and sine of that angle, which puts the point at (82, 93.2).
                     // Changing the arc's centre, radius or start angle means changing these
                     // corners too.
                     Shape head = polygon({{64 + 36 * 0.5f - 22, 62 + 36 * 0.866f + 22},
                                           {64 + 36 * 0.5f + 18, 62 + 36 * 0.866f + 14},
                                           {64 + 36 * 0.5f - 6, 62 + 36 * 0.866f - 24}});
                     p.fill(unite(a, grow(head, 2)), kWhite);
                 }});
    r.push_back({"skip", 128, 128, {}, vec3(1), [](Picture& p) {
                     Shape a = grow(polygon({{20, 34}, {20, 94}, {60, 64}}), 4);
                     Shape b = grow(polygon({{60, 34}, {60, 94}, {100, 64}}), 4);
                     p.fill(unite(unite(a, b), box({108, 64}, {6, 30}, 3)), kWhite);
                 }});
    r.push_back({"back", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(unite(segment({78, 24}, {40, 64}, 11), segment({40, 64}, {78, 104}, 11)), kWhite);
                 }});
    r.push_back({"sound_on", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(unite(speaker(), speakerWaves()), kWhite);
                 }});
    r.push_back({"sound_off", 128, 128, {}, vec3(1), [](Picture& p) { drawOff(p, speaker()); }});
    r.push_back({"music_on", 128, 128, {}, vec3(1), [](Picture& p) { p.fill(note(), kWhite); }});
    r.push_back({"music_off", 128, 128, {}, vec3(1), [](Picture& p) { drawOff(p, note()); }});
    r.push_back(
        {"vibro_on", 128, 128, {}, vec3(1), [](Picture& p) { p.fill(unite(phone(), buzz()), kWhite); }});
    r.push_back({"vibro_off", 128, 128, {}, vec3(1), [](Picture& p) { drawOff(p, phone()); }});
    r.push_back({"lock", 128, 128, {}, vec3(1), [](Picture& p) {
                     Shape body = subtract(box({64, 46}, {38, 32}, 10), box({64, 44}, {6, 12}, 3));
                     p.fill(unite(body, arc({64, 82}, 24, 8, 0, 180)), kWhite);
                 }});
    r.push_back({"star", 128, 128, {}, vec3(1), [](Picture& p) {
                     std::vector<vec2> v;
                     // Ten corners, 36 degrees apart, alternate between the outer and inner
                     // radius, starting straight up. Corner 0 lands at (64, 116) and corner 1, at
                     // 126 degrees, at about (49.9, 79.4).
                     for (int i = 0; i < 10; ++i) {
                         const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
                         const float rad = i % 2 == 0 ? 56.0f : 24.0f;
                         v.push_back({64 + rad * std::cos(a), 60 + rad * std::sin(a)});
                     }
                     p.fill(grow(polygon(v), 3), kWhite);
                 }});
    r.push_back({"key", 128, 128, {}, vec3(1), [](Picture& p) {
                     Shape k = unite(ring({40, 64}, 20, 8), segment({60, 64}, {112, 64}, 8));
                     k = unite(k, unite(segment({96, 64}, {96, 44}, 7), segment({80, 64}, {80, 48}, 7)));
                     p.fill(k, kWhite);
                 }});
    r.push_back({"shield", 128, 128, {}, vec3(1), [](Picture& p) {
                     Shape s = polygon({{64, 116}, {108, 100}, {104, 54}, {64, 12}, {24, 54}, {20, 100}});
                     Shape tick = unite(segment({44, 66}, {58, 52}, 8), segment({58, 52}, {86, 82}, 8));
                     // The tick is a hole, so whatever lies behind the sprite shows through it.
                     p.fill(subtract(s, tick), kWhite);
                 }});
    r.push_back({"tap", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(circle({64, 64}, 18), kWhite);
                     p.fill(ring({64, 64}, 36, 5), vec4(1, 1, 1, 0.7f));
                     p.fill(ring({64, 64}, 54, 4), vec4(1, 1, 1, 0.4f));
                 }});
    r.push_back({"sword", 128, 128, {}, vec3(1), [](Picture& p) {
                     p.fill(wholeSword({64, 60}, 1.05f), kWhite);
                 }});
    // Pictures whose colours mean something.
    r.push_back({"coin", 128, 128, {}, vec3(1.0f, 0.78f, 0.24f), [](Picture& p) {
                     // The dark disc is centred 6 units lower than the faces above it, so it shows
                     // as a rim 8 units thick at the bottom (y 4 to 12) and gives the coin depth.
                     p.fill(circle({64, 62}, 58), hex(0xC9761A));
                     p.fill(circle({64, 68}, 56), hex(0xF5A623));
                     p.fill(circle({64, 68}, 44), hex(0xFFD34D));
                     p.fill(ring({64, 68}, 44, 2.5f), hex(0xE08E1B));
                     std::vector<vec2> v;
                     for (int i = 0; i < 10; ++i) {
                         const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
                         const float rad = i % 2 == 0 ? 26.0f : 11.0f;
                         v.push_back({64 + rad * std::cos(a), 66 + rad * std::sin(a)});
                     }
                     p.fill(grow(polygon(v), 2), hex(0xF0961E));
                     p.fill(arc({64, 68}, 48, 4, 110, 160), vec4(1, 1, 1, 0.75f));
                 }});
    struct World {
        const char* name;
        unsigned sky, ground, accent;
    };
    const World worlds[] = {{"world_1", 0x5DB8FF, 0x4CC25A, 0xFFD84A},
                            {"world_2", 0xFFB45E, 0xE8A14A, 0xFFF1A8},
                            {"world_3", 0x9CD9FF, 0xF2F7FF, 0xFFFFFF},
                            {"world_4", 0x3A2E7A, 0x5B3FA8, 0xFFF3B0}};
    // The index also selects the scenery: 3 gets a crescent and stars, 2 a snowflake and peaks, 0
    // and 1 a round sun over hills, with a branching plant added for 1.
    for (int i = 0; i < 4; ++i) {
        const World w = worlds[i];
        // The lambda copies `w` and `i` because both are gone by the time main() draws. The name
        // it copies is a pointer to a string literal, which stays valid.
        r.push_back({w.name,
                     128,
                     128,
                     {},
                     vec3(1),
                     [w, i](Picture& p) {
                         const Shape disc = circle({64, 64}, 58);
                         p.fill(grow(disc, 4), vec4(1.0f));
                         p.fill(disc, hex(w.sky));
                         if (i == 3) {
                             // The crescent is one circle with a second, shifted up and to the
                             // right, cut out of it.
                             p.fill(subtract(circle({82, 82}, 16), circle({92, 90}, 14)), hex(w.accent));
                             p.fill(circle({40, 92}, 3), hex(w.accent));
                             p.fill(circle({58, 104}, 2.5f), hex(w.accent));
                             p.fill(circle({30, 70}, 2.5f), hex(w.accent));
                         } else if (i == 2) {
                             // The upright stroke supplies the spokes at 0 and 180 degrees; the
                             // loop turns one spoke about its centre (76, 84) to 60, 120, 180, 240
                             // and 300.
                             Shape flake = segment({76, 98}, {76, 70}, 2.5f);
                             for (int k = 1; k < 6; ++k)
                                 flake = unite(flake, rotate(segment({76, 84}, {76, 98}, 2.5f), {76, 84},
                                                             60.0f * static_cast<float>(k)));
                             p.fill(unite(flake, segment({76, 84}, {76, 70}, 2.5f)), hex(w.accent));
                         } else {
                             p.fill(circle({84, 86}, 14), hex(w.accent));
                         }
                         Shape land =
                             i == 2 ? polygon({{6, 30}, {44, 78}, {64, 56}, {84, 74}, {122, 30}, {64, 0}})
                                    : unite(circle({34, 10}, 48), circle({100, 0}, 52));
                         // The land is painted after the sky and its lights, so it covers them
                         // where they meet, and it is clipped to the disc so that the pale rim
                         // stays whole.
                         p.fill(intersect(land, disc), hex(w.ground));
                         if (i == 1)
                             p.fill(intersect(unite(segment({92, 40}, {92, 66}, 5),
                                                    unite(segment({92, 50}, {82, 58}, 3.5f),
                                                          segment({92, 54}, {100, 62}, 3.5f))),
                                              disc),
                                    hex(0x3C8A3E));
                     },
                     "worlds/" + std::string(w.name) + ".png"});  // rendered from the world (tools/levels)
    }
    // Skin pictures, skins 0 to 11 (the shop, the trial card, the reward panels): the pictures rendered
    // from the sword models (tools/make_skin_pictures) where they exist, drawn swords in the skin's
    // colours where not.
    const unsigned skins[12][3] = {
        {0xE8F4FF, 0xFFC23D, 0x5A2E14}, {0xFFCC33, 0xD92626, 0x331E19}, {0xF22E4D, 0x33333F, 0x1A1A1F},
        {0x33EB80, 0xF2F2F2, 0x1A5933}, {0x4099FF, 0xE6E6FF, 0x1F2666}, {0xFF59D9, 0x40F2FF, 0x4D1A59},
        {0x26262E, 0xFF730D, 0xE64D0D}, {0xFF8C1A, 0xFFE64D, 0x8C260D}, {0xCCF2FF, 0x73BFFF, 0xD9E6F2},
        {0x9B59FF, 0xFFD24A, 0x2E1A4D}, {0x2ED8C3, 0x1B3A4B, 0x0F2A33}, {0xF4F4F4, 0xE0B040, 0x7A1F1F}};
    // Each row of the table holds blade, guard and grip in that order. The row number forms both
    // the sprite's name and its file, so row 3 becomes skin_3 and looks for skins/skin_3.png;
    // inserting a row would renumber all those after it.
    for (int i = 0; i < 12; ++i) {
        const vec4 blade = hex(skins[i][0]), guard = hex(skins[i][1]), grip = hex(skins[i][2]);
        r.push_back({"skin_" + std::to_string(i),
                     128,
                     128,
                     {},
                     vec3(0.1f, 0.13f, 0.25f),
                     [=](Picture& p) { coloredSword(p, blade, guard, grip); },
                     "skins/skin_" + std::to_string(i) + ".png"});
    }
    // Reward pictures in their own colours: the chest of the chest room, closed and open, and the gift of
    // the nine boxes. Outlined like the skins so they read on the dark cards.
    const vec4 outline = hex(0x1B2140, 0.9f);
    // Shared by both chests, so the body stays in the same place when one picture replaces the
    // other. It reaches up to y = 66 and the closed lid starts at 58, so the two overlap with no
    // gap.
    const Shape chestBody = box({64, 40}, {54, 26}, 8);
    const Shape chestLid = box({64, 76}, {58, 18}, 14);
    r.push_back({"chest",
                 128,
                 128,
                 {},
                 vec3(0.6f, 0.36f, 0.18f),
                 [=](Picture& p) {
                     // The outline is the joined silhouette grown by 4 and must come first; the
                     // fills after it leave only its outer rim visible.
                     p.fill(grow(unite(chestBody, chestLid), 4), outline);
                     p.fill(chestBody, hex(0x9A5B2E));
                     p.fill(box({64, 30}, {54, 2}, 1), hex(0x7A4422));
                     p.fill(chestLid, hex(0xB8733A));
                     p.fill(box({64, 86}, {50, 4}, 3), hex(0xD08A4A));
                     p.fill(box({64, 62}, {58, 4}, 2), hex(0xFFC83D));
                     p.fill(box({30, 50}, {6, 40}, 2), hex(0xFFC83D));
                     p.fill(box({98, 50}, {6, 40}, 2), hex(0xFFC83D));
                     p.fill(box({64, 56}, {14, 16}, 5), hex(0xFFD34D));
                     p.fill(unite(circle({64, 60}, 4.5f), box({64, 53}, {2, 5}, 1)), hex(0x5A3210));
                 },
                 {}});
    r.push_back({"chest_open",
                 128,
                 128,
                 {},
                 vec3(0.6f, 0.36f, 0.18f),
                 [=](Picture& p) {
                     // The raised lid has its own shape, wider at the hinge than at the top,
                     // because the closed lid's box would not read as tipped back.
                     const Shape lid = polygon({{14, 70}, {114, 70}, {104, 110}, {24, 110}});
                     p.fill(grow(unite(chestBody, lid), 4), outline);
                     p.fill(lid, hex(0x6B3A1C));
                     p.fill(box({64, 72}, {50, 5}, 3), hex(0x2A1608));
                     // The glow is painted over the lid and the dark opening but before the body,
                     // which then hides its lower part, so the light seems to rise from inside.
                     p.soft(circle({64, 78}, 22), hex(0xFFE27A, 0.9f), 14);
                     p.fill(chestBody, hex(0x9A5B2E));
                     p.fill(box({64, 30}, {54, 2}, 1), hex(0x7A4422));
                     p.fill(box({64, 62}, {58, 4}, 2), hex(0xFFC83D));
                     p.fill(box({30, 44}, {6, 22}, 2), hex(0xFFC83D));
                     p.fill(box({98, 44}, {6, 22}, 2), hex(0xFFC83D));
                 },
                 {}});
    r.push_back({"gift",
                 128,
                 128,
                 {},
                 vec3(1.0f, 0.56f, 0.12f),
                 [=](Picture& p) {
                     const Shape body = box({64, 44}, {46, 34}, 8);
                     const Shape lid = box({64, 84}, {54, 12}, 6);
                     // The two loops mirror each other about x = 64 and are turned by opposite
                     // angles around the knot at (64, 98), which is painted last to cover where
                     // they meet.
                     const Shape bow = unite(rotate(box({48, 104}, {16, 9}, 8), {64, 98}, 25),
                                             rotate(box({80, 104}, {16, 9}, 8), {64, 98}, -25));
                     p.fill(grow(unite(unite(body, lid), bow), 4), outline);
                     p.fill(body, hex(0xFF8F1F));
                     p.fill(lid, hex(0xFFA94A));
                     p.fill(box({64, 56}, {10, 46}, 2), hex(0xFFC83D));
                     p.fill(bow, hex(0xFFC83D));
                     p.fill(circle({64, 98}, 8), hex(0xF5A623));
                 },
                 {}});
    return r;
}

}  // namespace

// Places all recipes on the sheet first, since the sheet's height depends on the layout, then
// fills and writes it along with its index. The output directory is also where the rendered skin
// and world pictures are looked up, and it has to exist already.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_art <out-dir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    constexpr int kSheetWidth = 1024;
    constexpr int kPad = 2;
    std::vector<Recipe> list = recipes();
    // Shelf packing, tallest first.
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Putting equal heights together wastes little space on a shelf. The stable sort keeps recipes
    // of the same height in list order, so the same list always gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return list[a].h > list[b].h; });
    // Indexed by position in `list`, not by packing order, so the drawing loop can look up a place
    // directly.
    std::vector<glm::ivec2> at(list.size());
    int x = kPad, y = kPad, shelf = 0;
    for (std::size_t i : order) {
        // Starts a new shelf when the sprite and its padding no longer fit. A 128-wide sprite
        // advances x by 130, so seven fit on a 1024 sheet and the next shelf begins 130 lower. A
        // recipe may be at most 1020 wide, since a wider one would not fit even on an empty shelf.
        if (x + list[i].w + kPad > kSheetWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        at[i] = {x, y};
        x += list[i].w + kPad;
        shelf = std::max(shelf, list[i].h);
    }
    // Doubles until the last shelf and its padding fit, giving a power of two. With this list the
    // pill sits alone on the last shelf at y = 912, so 912 + 64 + 2 = 978 is needed and the height
    // becomes 1024.
    int height = 1;
    while (height < y + shelf + kPad) height *= 2;

    rb::RgbaImage sheet;
    sheet.width = kSheetWidth;
    sheet.height = height;
    // Everything starts as transparent zeros, so the 2-pixel gaps stay clear and keep filtered
    // sampling at a sprite's edge away from its neighbour.
    sheet.pixels.assign(static_cast<std::size_t>(kSheetWidth * height) * 4u, 0);
    // The ordered variant keeps insertion order, so the file lists sprites as recipes() does and
    // not alphabetically.
    nlohmann::ordered_json index;
    index["size"] = {kSheetWidth, height};
    index["sprites"] = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Recipe& rc = list[i];
        rb::RgbaImage img;
        // A rendered picture wins when it loads at exactly twice the size; otherwise the shapes
        // are drawn without any message, so a picture of the wrong size shows only as a drawn
        // sprite on the sheet.
        if (rc.picture.empty() || !loadHalved(dir + "/" + rc.picture, rc.w, rc.h, img)) {
            Picture pic(rc.w, rc.h, rc.bleed);
            rc.draw(pic);
            img = pic.toImage();
        }
        // Copies row by row because a sprite's rows lie next to each other in its own image but a
        // full sheet width apart on the sheet. The image must be rc.w by rc.h, which both sources
        // are asked for.
        for (int row = 0; row < rc.h; ++row) {
            std::copy_n(&img.pixels[img.offset(0, row)], static_cast<std::size_t>(rc.w) * 4u,
                        &sheet.pixels[sheet.offset(at[i].x, at[i].y + row)]);
        }
        nlohmann::ordered_json s;
        s["rect"] = {at[i].x, at[i].y, rc.w, rc.h};
        // Written as left, bottom, right, top, and left out when all four are zero, so a sprite
        // without the key is not sliced.
        if (rc.border != glm::ivec4(0)) s["border"] = {rc.border.x, rc.border.y, rc.border.z, rc.border.w};
        index["sprites"][rc.name] = s;
    }
    std::string error;
    // The sheet is written before the index, so a failure here returns with the old sprites.json
    // still in place.
    if (!rb::writePng(sheet, dir + "/sprites.png", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (const char* preview = std::getenv("UI_ART_PREVIEW")) {
        // The sheet over the panel colour, to look at the white pictures.
        rb::RgbaImage flat = sheet;
        // Blends a copy, with four bytes per pixel, and makes it opaque. White at half alpha over
        // the panel's red of 42 comes to about 148.
        for (std::size_t i = 0; i < flat.pixels.size(); i += 4) {
            const float a = flat.pixels[i + 3] / 255.0f;
            const float bg[3] = {42, 53, 88};
            for (int k = 0; k < 3; ++k)
                flat.pixels[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                    flat.pixels[i + static_cast<std::size_t>(k)] * a + bg[k] * (1.0f - a));
            flat.pixels[i + 3] = 255;
        }
        rb::writePng(flat, preview, error);
    }
    std::ofstream out(dir + "/sprites.json");
    out << index.dump(1) << "\n";
    std::printf("%zu sprites, sheet %d x %d\n", list.size(), kSheetWidth, height);
    return out ? 0 : 1;
}
