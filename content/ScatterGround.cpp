#include "ScatterGround.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>

#include "RunLevel.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"

namespace content {

namespace {

// The boxes reach this far below the ground's top; only their tops are ever met.
constexpr float kDepth = 1.0f;

// Which squares of the grid stay, row by row (z), then along the row (x).
class Cells {
public:
    Cells(int side, float half) : _side(side), _half(half), _free(static_cast<std::size_t>(side * side), true) {}

    int Side() const { return _side; }
    glm::vec2 Corner(int column, int row) const {
        return {-_half + kScatterCell * static_cast<float>(column), -_half + kScatterCell * static_cast<float>(row)};
    }
    bool Free(int column, int row) const { return _free[Index(column, row)]; }
    void Take(int column, int row) { _free[Index(column, row)] = false; }

    // Takes every square that some point of comes closer to the place than its radius: those
    // whose centre lies closer than the radius plus half the square's diagonal.
    void Clear(const KeptClear& place) {
        const float halfDiagonal = kScatterCell * std::sqrt(0.5f);
        const float reach = std::max(place.halfSize.x, place.halfSize.y) * std::sqrt(2.0f) + place.radius +
                            halfDiagonal;
        const int first = std::max(0, CellOf(place.centre.x - reach));
        const int last = std::min(_side - 1, CellOf(place.centre.x + reach));
        const int firstRow = std::max(0, CellOf(place.centre.y - reach));
        const int lastRow = std::min(_side - 1, CellOf(place.centre.y + reach));
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = first; column <= last; ++column) {
                const glm::vec2 centre = Corner(column, row) + glm::vec2(kScatterCell * 0.5f);
                if (place.DistanceToRectangle(centre) < place.radius + halfDiagonal) Take(column, row);
            }
    }

private:
    std::size_t Index(int column, int row) const { return static_cast<std::size_t>(row * _side + column); }
    // The column of an x, or the row of a z.
    int CellOf(float at) const { return static_cast<int>(std::floor((at + _half) / kScatterCell)); }

    int _side;
    float _half;
    std::vector<bool> _free;
};

void AddBox(engine::GameObject& ground, const glm::vec2& corner, const glm::vec2& size) {
    engine::BoxCollider& box = ground.AddComponent<engine::BoxCollider>(glm::vec3(size.x, kDepth, size.y));
    box.SetCenter({corner.x + size.x * 0.5f, -kDepth * 0.5f, corner.y + size.y * 0.5f});
    box.SetQueryOnly(true);
}

}  // namespace

KeptClear KeptClear::Disc(const glm::vec2& centre, float radius) {
    KeptClear place;
    place.centre = centre;
    place.radius = radius;
    return place;
}

KeptClear KeptClear::Rectangle(const glm::vec2& centre, const glm::vec2& halfSize, float yawDegrees,
                               float radius) {
    KeptClear place;
    place.centre = centre;
    place.halfSize = halfSize;
    place.radius = radius;
    const glm::quat turn = engine::math::EulerToQuat(glm::vec3(0.0f, yawDegrees, 0.0f));
    const glm::vec3 x = turn * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 z = turn * glm::vec3(0.0f, 0.0f, 1.0f);
    place.axisX = glm::vec2(x.x, x.z);
    place.axisZ = glm::vec2(z.x, z.z);
    return place;
}

float KeptClear::DistanceToRectangle(const glm::vec2& p) const {
    const glm::vec2 d = p - centre;
    const glm::vec2 local(glm::dot(d, axisX), glm::dot(d, axisZ));
    return glm::length(glm::max(glm::abs(local) - halfSize, glm::vec2(0.0f)));
}

engine::GameObject& BuildScatterGround(engine::Scene& scene, engine::GameObject& parent, float half,
                                       const std::vector<KeptClear>& keptClear) {
    engine::GameObject& ground = scene.CreateObject("ScatterGround", &parent.transform());
    ground.SetLayer(kScatterGroundLayer);

    Cells cells(static_cast<int>(std::floor(2.0f * half / kScatterCell)), half);
    for (const KeptClear& place : keptClear) cells.Clear(place);

    // Greedy cover: from each free square not yet covered, the longest run along its row, then
    // as many rows further on as hold that whole run free.
    const int side = cells.Side();
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            if (!cells.Free(column, row)) continue;
            int width = 1;
            while (column + width < side && cells.Free(column + width, row)) ++width;
            int height = 1;
            auto rowFree = [&](int r) {
                for (int c = column; c < column + width; ++c)
                    if (!cells.Free(c, r)) return false;
                return true;
            };
            while (row + height < side && rowFree(row + height)) ++height;
            for (int r = row; r < row + height; ++r)
                for (int c = column; c < column + width; ++c) cells.Take(c, r);
            AddBox(ground, cells.Corner(column, row),
                   glm::vec2(static_cast<float>(width), static_cast<float>(height)) * kScatterCell);
        }
    return ground;
}

}  // namespace content
