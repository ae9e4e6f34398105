// Look rotations, blended in or not, four at a time. Each lane does exactly the arithmetic of
// LookRotation (with world up) and BlendRotation, operation for operation, so that the results
// keep their bits; a lane that would take one of their rare turns (no direction, looking straight
// up or down, a zero rotation, anything not finite) is worked out by them instead.
#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/math/BasisTerms.h"
#include "engine/math/Math.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine::math {

namespace {

using F4 = float __attribute__((vector_size(16)));
using I4 = int __attribute__((vector_size(16)));
constexpr std::size_t kLanes = 4;

F4 Splat(float v) { return F4{v, v, v, v}; }

F4 Sqrt(F4 v) {
#if defined(__SSE__)
    return reinterpret_cast<F4>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
    return F4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// a where the mask is set, b elsewhere.
F4 Pick(I4 mask, F4 a, F4 b) {
    return reinterpret_cast<F4>((reinterpret_cast<I4>(a) & mask) | (reinterpret_cast<I4>(b) & ~mask));
}

struct Vec3Lanes {
    F4 x, y, z;
};
struct QuatLanes {
    F4 w, x, y, z;
};

// glm's three-component dot product: (x + y) + z.
F4 Dot(const Vec3Lanes& a, const Vec3Lanes& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
// glm's cross product, term for term.
Vec3Lanes Cross(const Vec3Lanes& a, const Vec3Lanes& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}
// glm's rotation dot product: (w + x) + (y + z).
F4 Dot(const QuatLanes& a, const QuatLanes& b) { return (a.w * b.w + a.x * b.x) + (a.y * b.y + a.z * b.z); }

// LookRotation's basis-to-rotation step, the largest component picked lane by lane.
QuatLanes BasisToQuat(const Vec3Lanes& r, const Vec3Lanes& u, const Vec3Lanes& f) {
    const detail::BasisFours<F4> four = detail::FoursOf<F4>(r, u, f);
    F4 fourBiggest = four.w;
    const I4 isX = four.x > fourBiggest;
    fourBiggest = Pick(isX, four.x, fourBiggest);
    const I4 isY = four.y > fourBiggest;
    fourBiggest = Pick(isY, four.y, fourBiggest);
    const I4 isZ = four.z > fourBiggest;
    fourBiggest = Pick(isZ, four.z, fourBiggest);
    // The last larger one wins: Z over Y over X over W.
    const I4 pickZ = isZ;
    const I4 pickY = isY & ~isZ;
    const I4 pickX = isX & ~isY & ~isZ;

    const auto [biggest, a, b, c, d, e, g] = detail::TermsOf(fourBiggest, r, u, f, [](F4 v) { return Sqrt(v); });
    auto row = [&](F4 forW, F4 forX, F4 forY, F4 forZ) {
        return Pick(pickZ, forZ, Pick(pickY, forY, Pick(pickX, forX, forW)));
    };
    return {row(biggest, a, b, c), row(a, biggest, d, e), row(b, d, biggest, g), row(c, e, g, biggest)};
}

// Lanes that are not finite (infinite or NaN) set.
I4 NotFinite(F4 v) {
    const F4 size = reinterpret_cast<F4>(reinterpret_cast<I4>(v) & I4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff});
    return ~(size <= Splat(std::numeric_limits<float>::max()));
}

// out[i] = LookRotation(ways[i]), or, given from and t, BlendRotation(from[i], that, t[i]).
void Turn(std::span<const glm::vec3> ways, const glm::quat* from, const float* t, std::span<glm::quat> out) {
    // Groups of four lanes, a chunk of them at a time, one square root or one round of divisions
    // at a time over the whole chunk: each pass holds one short independent chain per group, so
    // the divisions and square roots of many groups overlap instead of waiting on one another.
    constexpr std::size_t kGroups = 16;
    struct Group {
        Vec3Lanes v;  // the way, then the right axis before its division
        Vec3Lanes forward, right;
        QuatLanes was, q;
        F4 blend, length;
        I4 odd;
    };
    Group groups[kGroups];
    const bool blended = from != nullptr;
    const std::size_t n = ways.size();
    const Vec3Lanes up{Splat(kUp.x), Splat(kUp.y), Splat(kUp.z)};
    for (std::size_t chunk = 0; chunk < n; chunk += kGroups * kLanes) {
        const std::size_t count = std::min(n - chunk, kGroups * kLanes);
        const std::size_t used = (count + kLanes - 1) / kLanes;
        Group* const end = groups + used;
        for (std::size_t k = 0; k < used; ++k) {
            Group& g = groups[k];
            // A short last group repeats its first lane in the empty ones.
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                const std::size_t first = chunk + k * kLanes;
                const std::size_t i = first + lane < chunk + count ? first + lane : first;
                g.v.x[lane] = ways[i].x;
                g.v.y[lane] = ways[i].y;
                g.v.z[lane] = ways[i].z;
                if (!blended) continue;
                g.was.w[lane] = from[i].w;
                g.was.x[lane] = from[i].x;
                g.was.y[lane] = from[i].y;
                g.was.z[lane] = from[i].z;
                g.blend[lane] = t[i];
            }
            g.odd = NotFinite(g.v.x) | NotFinite(g.v.y) | NotFinite(g.v.z);
            if (!blended) continue;
            g.odd |= NotFinite(g.was.w) | NotFinite(g.was.x) | NotFinite(g.was.y) | NotFinite(g.was.z) |
                     NotFinite(g.blend);
            // Clamp01: below 0 is 0, above 1 is 1.
            g.blend = Pick(g.blend < Splat(0.0f), Splat(0.0f), g.blend);
            g.blend = Pick(g.blend > Splat(1.0f), Splat(1.0f), g.blend);
        }
        // forward = Normalized(way)
        for (Group* g = groups; g != end; ++g) g->length = Sqrt(Dot(g->v, g->v));
        for (Group* g = groups; g != end; ++g) {
            g->odd |= g->length <= Splat(1e-5f);
            g->forward = {g->v.x / g->length, g->v.y / g->length, g->v.z / g->length};
            g->v = Cross(up, g->forward);
        }
        // right = Normalized(cross(up, forward))
        for (Group* g = groups; g != end; ++g) g->length = Sqrt(Dot(g->v, g->v));
        for (Group* g = groups; g != end; ++g) {
            g->odd |= g->length <= Splat(1e-5f);
            g->right = {g->v.x / g->length, g->v.y / g->length, g->v.z / g->length};
        }
        // The look: normalize(BasisToQuat(right, cross(forward, right), forward))
        for (Group* g = groups; g != end; ++g) g->q = BasisToQuat(g->right, Cross(g->forward, g->right), g->forward);
        for (Group* g = groups; g != end; ++g) g->length = Sqrt(Dot(g->q, g->q));
        for (Group* g = groups; g != end; ++g) {
            g->odd |= g->length <= Splat(0.0f);
            const F4 oneOverLength = Splat(1.0f) / g->length;
            const QuatLanes look{g->q.w * oneOverLength, g->q.x * oneOverLength, g->q.y * oneOverLength,
                                 g->q.z * oneOverLength};
            if (!blended) {
                g->q = look;
                continue;
            }
            // The blend: the shorter way round, then normalised.
            const I4 behind = Dot(g->was, look) < Splat(0.0f);
            const F4 sign = Pick(behind, Splat(-1.0f), Splat(1.0f));
            const F4 ta = Splat(1.0f) - g->blend;
            const F4 tb = g->blend * sign;
            g->q = {g->was.w * ta + look.w * tb, g->was.x * ta + look.x * tb, g->was.y * ta + look.y * tb,
                    g->was.z * ta + look.z * tb};
        }
        if (blended) {
            for (Group* g = groups; g != end; ++g) g->length = Sqrt(Dot(g->q, g->q));
            for (Group* g = groups; g != end; ++g) {
                g->odd |= g->length <= Splat(0.0f);
                const F4 oneOverLength = Splat(1.0f) / g->length;
                g->q = {g->q.w * oneOverLength, g->q.x * oneOverLength, g->q.y * oneOverLength,
                        g->q.z * oneOverLength};
            }
        }
        for (std::size_t j = 0; j < count; ++j) {
            const Group& g = groups[j / kLanes];
            const std::size_t lane = j % kLanes;
            const std::size_t i = chunk + j;
            if (!g.odd[lane]) {
                out[i] = glm::quat(g.q.w[lane], g.q.x[lane], g.q.y[lane], g.q.z[lane]);
                continue;
            }
            const glm::quat look = LookRotation(ways[i], kUp);
            out[i] = blended ? BlendRotation(from[i], look, t[i]) : look;
        }
    }
}

}  // namespace

void LookRotations(std::span<const glm::vec3> ways, std::span<glm::quat> out) { Turn(ways, nullptr, nullptr, out); }

void BlendTowardsLooks(std::span<const glm::vec3> ways, std::span<const glm::quat> from, std::span<const float> t,
                       std::span<glm::quat> out) {
    Turn(ways, from.data(), t.data(), out);
}

}  // namespace engine::math
