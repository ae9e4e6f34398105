#pragma once
// An enemy's hit flash: the emission of the parts of its model shown at the hit (their objects
// active) goes to one colour and back to another, each half on scaled time with the default
// ease, each part starting from what it shows as that half begins.
//
// One hit makes one sequence of two tweens for the whole model, each of them writing every part
// of the hit, rather than a sequence of two colour tweens for each part: a part ends up, frame
// by frame, exactly where tweens of its own would have left it (the same ease, the same mix),
// and a part destroyed meanwhile is left alone as its own tweens would have ended. What a hit
// reads (its parts, their materials and start values) is kept in a ring of records reused from
// hit to hit; flashes all last as long, so they end in the order they began, and each one that
// ends frees its record and those of any older flash that was killed before it could.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
class TweenSystem;
}  // namespace engine

class DamageFlash {
public:
    // The model's renderers, inactive ones too; once, before the first flash.
    void AddPart(engine::MeshRenderer& renderer);
    // Writes colour to the emission of the parts shown now.
    void Show(const glm::vec4& colour);
    // Starts a flash of the parts shown now: to colour, then back, each over halfSeconds. Its
    // tweens end silently once owner, which must hold this flash, is destroyed. Nothing starts
    // when no part is shown.
    void Play(engine::TweenSystem& tweens, const engine::Lifetime& owner, const glm::vec4& colour,
              const glm::vec4& back, float halfSeconds);

    // Flashes whose records are still kept (running, or killed before an older one ended).
    std::size_t KeptCount() const { return _count; }

private:
    static constexpr int kHalves = 2;

    struct Part {
        std::size_t renderer = 0;  // in _renderers
        // Kept from the hit on, as the renderer had it then.
        std::shared_ptr<engine::Material> material;
        glm::vec4 from[kHalves]{};
    };
    struct Record {
        std::vector<Part> parts;
        glm::vec4 to[kHalves]{};
    };

    // The record of flash serial, or null once it has been freed.
    Record* Find(std::uint64_t serial);
    std::uint64_t Push();
    void DropNewest();
    // Frees the records of serial and of every older flash.
    void Release(std::uint64_t serial);
    // A half's start values, read as it begins (its tween's getter).
    void Capture(std::uint64_t serial, int half);
    // A half at eased progress e (its tween's setter).
    void Write(std::uint64_t serial, int half, float e);

    std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
    std::vector<Record> _ring;     // only ever grows; the records keep their room
    std::size_t _oldestAt = 0;     // where the oldest kept record is in _ring
    std::size_t _count = 0;        // records kept
    std::uint64_t _oldestSerial = 0;
};
