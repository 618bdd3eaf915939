#include "engine/render/triangle_filler.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Velmora::Engine {
namespace {

struct Point {
    float x, y;
};

// Corners on whole pixels, cut towards zero as SDL's software renderer takes them, so shapes
// cover the same pixels either way.
Point Snapped(Vector2 p) {
    return {std::trunc(p.x), std::trunc(p.y)};
}

// The whole number at or below v (FloorWithin) or at or above it (CeilWithin), kept within
// [low, high]; a value that is not a number gives low.
int FloorWithin(float v, int low, int high) {
    if (!(v > static_cast<float>(low))) return low;
    if (!(v < static_cast<float>(high))) return high;
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i) ? 1 : 0);
}

int CeilWithin(float v, int low, int high) {
    if (!(v > static_cast<float>(low))) return low;
    if (!(v < static_cast<float>(high))) return high;
    const int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i) ? 1 : 0);
}

// Positive inside the triangle. The coefficients of the edge q->p are exactly the negated ones
// of p->q, so two triangles sharing an edge agree on which side every pixel centre lies.
struct Edge {
    float a, b, c;
    bool topLeft;
    Edge(Point p, Point q)
        : a(p.y - q.y),
          b(q.x - p.x),
          c(p.x * q.y - p.y * q.x),
          topLeft(a > 0.0f || (a == 0.0f && b > 0.0f)) {}
    bool Holds(float value) const { return value > 0.0f || (value == 0.0f && topLeft); }
};

// One colour channel as a plane over the triangle: value at v0 plus its slopes.
struct Channel {
    float at0, dx, dy;
};

struct Colour {
    float r, g, b, a;  // 0..255
};

Colour Bytes(Color c) {
    auto byte = [](float v) {
        if (!(v > 0.0f)) return 0.0f;  // not a number too
        if (!(v < 1.0f)) return 255.0f;
        return static_cast<float>(static_cast<int>(v * 255.0f + 0.5f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Clamp255(float v) {
    return v <= 0.0f ? 0u : v >= 255.0f ? 255u : static_cast<std::uint32_t>(v + 0.5f);
}

// source over destination with the source's alpha, as SDL's blend mode does.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                           std::uint32_t a) {
    if (a == 255) return 0xFF000000u | (r << 16) | (g << 8) | b;
    const std::uint32_t keep = 255 - a;
    const std::uint32_t da = dst >> 24, dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF,
                        db = dst & 0xFF;
    const std::uint32_t oa = a + Div255(da * keep);
    const std::uint32_t orr = Div255(r * a + dr * keep);
    const std::uint32_t og = Div255(g * a + dg * keep);
    const std::uint32_t ob = Div255(b * a + db * keep);
    return (oa << 24) | (orr << 16) | (og << 8) | ob;
}

void FillSpanFlat(std::uint32_t* row, int from, int to, Colour colour) {
    const auto r = static_cast<std::uint32_t>(colour.r), g = static_cast<std::uint32_t>(colour.g),
               b = static_cast<std::uint32_t>(colour.b), a = static_cast<std::uint32_t>(colour.a);
    if (a == 0 || from > to) return;
    std::uint32_t* pixel = row + from;
    const int count = to - from + 1;
    int done = 0;
    if (a == 255) {
        const std::uint32_t value = 0xFF000000u | (r << 16) | (g << 8) | b;
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(value));
        for (; done + 4 <= count; done += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + done), four);
#endif
        std::fill(pixel + done, pixel + count, value);
        return;
    }
    const std::uint32_t keep = 255 - a;
#if defined(__SSE2__)
    // Blend() four pixels at a time, each channel in a 16-bit lane (memory order B, G, R, A).
    const __m128i zero = _mm_setzero_si128();
    const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
    const auto lane = [a](std::uint32_t v) { return static_cast<short>(v * a + 128); };
    const __m128i source =
        _mm_setr_epi16(lane(b), lane(g), lane(r), lane(255), lane(b), lane(g), lane(r), lane(255));
    const auto blendHalf = [&](__m128i half) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(half, keeps), source);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; done + 4 <= count; done += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixel + done);
        const __m128i four = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_packus_epi16(blendHalf(_mm_unpacklo_epi8(four, zero)),
                                              blendHalf(_mm_unpackhi_epi8(four, zero))));
    }
#endif
    // Two channels to a multiply: red and blue, then alpha and green, in 16-bit lanes.
    const std::uint32_t redBlue = ((r << 16) | b) * a + 0x00800080u;
    const std::uint32_t alphaGreen = ((255u << 16) | g) * a + 0x00800080u;
    for (; done < count; ++done) {
        const std::uint32_t dst = pixel[done];
        std::uint32_t rb = (dst & 0x00FF00FFu) * keep + redBlue;
        std::uint32_t ag = ((dst >> 8) & 0x00FF00FFu) * keep + alphaGreen;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        pixel[done] = (ag << 8) | rb;
    }
}

// An edge's value along one row: a * x + atRow at the pixel centre x.
struct RowEdge {
    const Edge* edge;
    float atRow;
    bool Holds(float xc) const { return edge->Holds(edge->a * xc + atRow); }
};

// The pixels [from, to] of a row inside every edge given, within the clip; false for none.
bool SpanOfRow(const RowEdge* edges, int count, const PixelClip& clip, int& from, int& to) {
    const float clipLeft = static_cast<float>(clip.left) - 1.0f;
    const float clipRight = static_cast<float>(clip.right) + 1.0f;
    float left = clipLeft, right = clipRight;
    bool bounded = false;
    for (int e = 0; e < count; ++e) {
        const Edge& edge = *edges[e].edge;
        if (edge.a > 0.0f) {
            left = std::max(left, -edges[e].atRow / edge.a);
            bounded = true;
        } else if (edge.a < 0.0f) {
            right = std::min(right, -edges[e].atRow / edge.a);
            bounded = true;
        } else if (!edge.Holds(edges[e].atRow)) {
            return false;
        }
    }
    if (!bounded || !(left <= right)) return false;
    left = std::clamp(left, clipLeft, clipRight);
    right = std::clamp(right, clipLeft, clipRight);
    auto inside = [&](int x) {
        const float xc = static_cast<float>(x) + 0.5f;
        for (int e = 0; e < count; ++e)
            if (!edges[e].Holds(xc)) return false;
        return true;
    };
    // The divisions put the ends within a pixel; the edge test settles them exactly.
    from = FloorWithin(left - 0.5f, clip.left, clip.right);
    to = CeilWithin(right - 0.5f, clip.left - 1, clip.right - 1);
    while (from <= to && !inside(from)) ++from;
    while (to >= from && !inside(to)) --to;
    return from <= to;
}

void FillTriangle(const PixelFrame& frame, const PixelClip& clip, const Vertex& v0,
                  const Vertex& v1, const Vertex& v2) {
    Point p0 = Snapped(v0.position);
    Point p1 = Snapped(v1.position);
    Point p2 = Snapped(v2.position);
    Colour c0 = Bytes(v0.color), c1 = Bytes(v1.color), c2 = Bytes(v2.color);
    float area = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (!(std::fabs(area) > 0.0f)) return;  // no area (or not a number)
    if (area < 0.0f) {
        std::swap(p1, p2);
        std::swap(c1, c2);
        area = -area;
    }
    const Edge edges[3] = {Edge(p1, p2), Edge(p2, p0), Edge(p0, p1)};

    const int top = FloorWithin(std::min({p0.y, p1.y, p2.y}), clip.top, clip.bottom);
    const int bottom = CeilWithin(std::max({p0.y, p1.y, p2.y}), clip.top - 1, clip.bottom - 1);
    if (top > bottom) return;

    const bool flat = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g &&
                      c0.b == c1.b && c0.b == c2.b && c0.a == c1.a && c0.a == c2.a;
    if (flat && c0.a == 0.0f) return;
    // Barycentric weights are the edge values over the area: each channel is a plane.
    auto plane = [&](float Colour::*channel) {
        const float k0 = c0.*channel, k1 = c1.*channel, k2 = c2.*channel;
        const float dx = (edges[0].a * k0 + edges[1].a * k1 + edges[2].a * k2) / area;
        const float dy = (edges[0].b * k0 + edges[1].b * k1 + edges[2].b * k2) / area;
        return Channel{k0, dx, dy};
    };
    const Channel cr = plane(&Colour::r), cg = plane(&Colour::g), cb = plane(&Colour::b),
                  ca = plane(&Colour::a);

    // Colours that change down the triangle only (a vertical gradient, give or take the
    // rounding of its vertex colours to bytes): each row is one colour.
    const float widest = std::max({p0.x, p1.x, p2.x}) - std::min({p0.x, p1.x, p2.x});
    const bool rowFlat =
        std::max({std::fabs(cr.dx), std::fabs(cg.dx), std::fabs(cb.dx), std::fabs(ca.dx)}) *
            widest <
        1.0f;
    const bool oneHue = c0.r == c1.r && c0.r == c2.r && c0.g == c1.g && c0.g == c2.g &&
                        c0.b == c1.b && c0.b == c2.b;
    for (int y = top; y <= bottom; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        const RowEdge row3[3] = {{&edges[0], edges[0].b * yc + edges[0].c},
                                 {&edges[1], edges[1].b * yc + edges[1].c},
                                 {&edges[2], edges[2].b * yc + edges[2].c}};
        int from = 0, to = 0;
        if (!SpanOfRow(row3, 3, clip, from, to)) continue;
        std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        if (flat) {
            FillSpanFlat(row, from, to, c0);
            continue;
        }
        const float ox = static_cast<float>(from) + 0.5f - p0.x, oy = yc - p0.y;
        const float r = cr.at0 + cr.dx * ox + cr.dy * oy, g = cg.at0 + cg.dx * ox + cg.dy * oy,
                    b = cb.at0 + cb.dx * ox + cb.dy * oy, a = ca.at0 + ca.dx * ox + ca.dy * oy;
        if (rowFlat) {
            FillSpanFlat(row, from, to,
                         {static_cast<float>(Clamp255(r)), static_cast<float>(Clamp255(g)),
                          static_cast<float>(Clamp255(b)), static_cast<float>(Clamp255(a))});
            continue;
        }
        // 16.16 fixed point along the row; a sliver's steep slopes saturate every pixel anyway,
        // so they are bounded where no sum along a row can overflow.
        auto fixed = [](float v) {
            constexpr float kFarthest = 1e6f;
            if (!(v > -kFarthest)) return static_cast<std::int64_t>(-kFarthest * 65536.0f);
            if (!(v < kFarthest)) return static_cast<std::int64_t>(kFarthest * 65536.0f);
            return static_cast<std::int64_t>(v * 65536.0f);
        };
        std::int64_t fr = fixed(r + 0.5f), fg = fixed(g + 0.5f), fb = fixed(b + 0.5f),
                     fa = fixed(a + 0.5f);
        const std::int64_t sr = fixed(cr.dx), sg = fixed(cg.dx), sb = fixed(cb.dx),
                           sa = fixed(ca.dx);
        auto byte = [](std::int64_t v) {
            return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v >> 16, 0, 255));
        };
        if (oneHue) {
            // Only the opacity changes, and slowly: fill each run of one opacity level.
            for (int x = from; x <= to;) {
                int run = to - x + 1;
                if (sa > 0) {
                    const std::int64_t next = ((fa >> 16) + 1) << 16;
                    run = static_cast<int>(std::min<std::int64_t>(run, (next - fa + sa - 1) / sa));
                } else if (sa < 0) {
                    const std::int64_t level = (fa >> 16) << 16;
                    run = static_cast<int>(std::min<std::int64_t>(run, (fa - level) / -sa + 1));
                }
                run = std::max(run, 1);
                FillSpanFlat(row, x, x + run - 1, {c0.r, c0.g, c0.b, static_cast<float>(byte(fa))});
                fa += sa * run;
                x += run;
            }
            continue;
        }
        for (int x = from; x <= to; ++x) {
            const std::uint32_t alpha = byte(fa);
            if (alpha != 0) row[x] = Blend(row[x], byte(fr), byte(fg), byte(fb), alpha);
            fr += sr;
            fg += sg;
            fb += sb;
            fa += sa;
        }
    }
}

// Triangles (centre, o[k], o[k+1]) around one centre whose last closes on the first, as
// rounded rectangles and circles are built: how many start at first, 0 when none does.
std::size_t ClosedFanAt(std::span<const int> indices, std::size_t first) {
    const int centre = indices[first];
    const int start = indices[first + 1];
    for (std::size_t t = first; t + 2 < indices.size() && indices[t] == centre; t += 3) {
        if (t > first && indices[t + 1] != indices[t - 1]) return 0;
        if (indices[t + 2] == start) return (t - first) / 3 + 1;
    }
    return 0;
}

bool SameBytes(const Colour& p, const Colour& q) {
    return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
}

float Cross(Point o, Point p, Point q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// A one-colour closed fan around a centre inside its convex outline covers exactly that
// polygon: filled a row at a time against the two edges crossing the row, instead of a row of
// every thin triangle. False (nothing drawn) for any other fan.
bool FillConvexFan(const PixelFrame& frame, const PixelClip& clip, std::span<const Vertex> vertices,
                   std::span<const int> fan) {
    const int count = static_cast<int>(vertices.size());
    const int centreIndex = fan[0];
    if (centreIndex < 0 || centreIndex >= count) return false;
    const Colour colour = Bytes(vertices[centreIndex].color);
    const Point centre{vertices[centreIndex].position.x, vertices[centreIndex].position.y};
    thread_local std::vector<Point> outline;
    outline.clear();
    for (std::size_t t = 0; t < fan.size(); t += 3) {
        const int index = fan[t + 1];
        if (index < 0 || index >= count || fan[t + 2] < 0 || fan[t + 2] >= count) return false;
        if (!SameBytes(Bytes(vertices[index].color), colour)) return false;
        outline.push_back({vertices[index].position.x, vertices[index].position.y});
    }
    if (colour.a == 0.0f) return true;
    // Every triangle turning the same way and every corner of the outline too: convex, with
    // the centre inside. Snapped to whole pixels it may lose a little of that, but each way
    // down from its top corner still only descends, which is what the fill below needs.
    const std::size_t n = outline.size();
    int turn = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Point p = outline[k], q = outline[(k + 1) % n], r = outline[(k + 2) % n];
        for (float cross : {Cross(centre, p, q), Cross(p, q, r)}) {
            if (!std::isfinite(cross)) return false;
            const int sign = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
            if (sign != 0 && turn != 0 && sign != turn) return false;
            if (sign != 0) turn = sign;
        }
    }
    if (turn == 0) return true;  // no area
    if (turn < 0) std::reverse(outline.begin(), outline.end());

    // Corners repeated (a radius of zero) make no side.
    thread_local std::vector<Point> corners;
    corners.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const Point p = Snapped({outline[k].x, outline[k].y});
        const Point q = Snapped({outline[(k + 1) % n].x, outline[(k + 1) % n].y});
        if (p.x != q.x || p.y != q.y) corners.push_back(p);
    }
    const std::size_t m = corners.size();
    if (m < 3) return true;
    struct Side {
        Edge edge;
        float top, bottom;
    };
    thread_local std::vector<Side> sides;
    sides.clear();
    std::size_t topCorner = 0, bottomCorner = 0;
    for (std::size_t k = 0; k < m; ++k) {
        const Point p = corners[k], q = corners[(k + 1) % m];
        sides.push_back({Edge(p, q), std::min(p.y, q.y), std::max(p.y, q.y)});
        if (p.y < corners[topCorner].y) topCorner = k;
        if (p.y > corners[bottomCorner].y) bottomCorner = k;
    }
    // From the top corner down both ways round to the bottom one: each row meets one side of
    // each chain (two at a corner, more only where sides lie along the row).
    thread_local std::vector<std::size_t> down, up;
    down.clear();
    up.clear();
    for (std::size_t k = topCorner; k != bottomCorner; k = (k + 1) % m) down.push_back(k);
    for (std::size_t k = topCorner; k != bottomCorner; k = (k + m - 1) % m)
        up.push_back((k + m - 1) % m);
    const float top = corners[topCorner].y, bottom = corners[bottomCorner].y;

    const int firstRow = FloorWithin(top, clip.top, clip.bottom);
    const int lastRow = CeilWithin(bottom, clip.top - 1, clip.bottom - 1);
    constexpr int kMostCrossing = 8;
    RowEdge crossing[kMostCrossing];
    std::size_t downAt = 0, upAt = 0;
    for (int y = firstRow; y <= lastRow; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        int crossed = 0;
        auto meet = [&](const std::vector<std::size_t>& chain, std::size_t& at) {
            while (at < chain.size() && sides[chain[at]].bottom < yc) ++at;
            for (std::size_t j = at;
                 j < chain.size() && sides[chain[j]].top <= yc && crossed < kMostCrossing; ++j) {
                const Edge& edge = sides[chain[j]].edge;
                crossing[crossed++] = {&edge, edge.b * yc + edge.c};
            }
        };
        meet(down, downAt);
        meet(up, upAt);
        int from = 0, to = 0;
        if (!SpanOfRow(crossing, crossed, clip, from, to)) continue;
        FillSpanFlat(frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch, from, to, colour);
    }
    return true;
}

}  // namespace

void TriangleFiller::Fill(const PixelFrame& frame, const PixelClip& given,
                          std::span<const Vertex> vertices, std::span<const int> indices) {
    const PixelClip clip{std::max(0, given.left), std::max(0, given.top),
                         std::min(frame.width, given.right), std::min(frame.height, given.bottom)};
    if (!frame.pixels || clip.left >= clip.right || clip.top >= clip.bottom) return;
    const int count = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (const std::size_t fan = ClosedFanAt(indices, i);
            fan >= 3 && FillConvexFan(frame, clip, vertices, indices.subspan(i, fan * 3))) {
            i += (fan - 1) * 3;
            continue;
        }
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        FillTriangle(frame, clip, vertices[a], vertices[b], vertices[c]);
    }
}

}  // namespace Velmora::Engine
