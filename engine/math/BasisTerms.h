#pragma once
// The arithmetic that turns a basis (right, up, forward) into a rotation, shared by the single look
// rotation and the one worked out four lanes at a time, so that both give the same bits. S is a
// float or a group of lanes of them; V has x, y and z of S.

namespace engine::math::detail {

// Four times the square of each component of the rotation, less one, as the basis gives them.
template <class S>
struct BasisFours {
    S x, y, z, w;
};
template <class S, class V>
BasisFours<S> FoursOf(const V& r, const V& u, const V& f) {
    return {r.x - u.y - f.z, u.y - r.x - f.z, f.z - r.x - u.y, r.x + u.y + f.z};
}

// Once the largest component is known (from its four times its square), the terms the rotation's
// components are picked from: with W, X, Y or Z largest, (w, x, y, z) is (big, a, b, c),
// (a, big, d, e), (b, d, big, g) or (c, e, g, big).
template <class S>
struct BasisTerms {
    S biggest, a, b, c, d, e, g;
};
template <class S, class V, class Sqrt>
BasisTerms<S> TermsOf(S fourBiggest, const V& r, const V& u, const V& f, Sqrt sqrt) {
    const S biggest = sqrt(fourBiggest + 1.0f) * 0.5f;
    const S mult = 0.25f / biggest;
    return {biggest,           (u.z - f.y) * mult, (f.x - r.z) * mult, (r.y - u.x) * mult,
            (r.y + u.x) * mult, (f.x + r.z) * mult, (u.z + f.y) * mult};
}

}  // namespace engine::math::detail
