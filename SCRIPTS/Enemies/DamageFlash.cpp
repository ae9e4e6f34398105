#include "Enemies/DamageFlash.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenSystem.h"

namespace {
// Each half is a float tween from 0 to 1 whose value is the eased progress itself (0 x (1 - e)
// + 1 x e is e exactly); the parts mix their colours with it as a colour tween does.
constexpr float kProgressEnd = 1.0f;

glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a * (1.0f - t) + b * t;
}
}  // namespace

void DamageFlash::AddPart(engine::MeshRenderer& renderer) {
    _renderers.emplace_back(renderer);
}

void DamageFlash::Show(const glm::vec4& colour) {
    for (const engine::Ref<engine::MeshRenderer>& ref : _renderers) {
        engine::MeshRenderer* r = ref.Get();
        if (r && r->gameObject().ActiveInHierarchy()) r->GetMaterial().SetColor(engine::Material::kEmissionColor, colour);
    }
}

void DamageFlash::Play(engine::TweenSystem& tweens, const engine::Lifetime& owner, const glm::vec4& colour,
                       const glm::vec4& back, float halfSeconds) {
    const std::uint64_t serial = Push();
    Record& record = *Find(serial);
    record.parts.clear();
    record.to[0] = colour;
    record.to[1] = back;
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        engine::MeshRenderer* r = _renderers[i].Get();
        if (!r || !r->gameObject().ActiveInHierarchy()) continue;
        r->GetMaterial();  // the renderer's own from its first flash on
        record.parts.push_back({i, r->SharedMaterial(), {}});
    }
    if (record.parts.empty()) {
        DropNewest();
        return;
    }
    // Each getter and setter holds only this and the serial, so it sits inside its function
    // with no allocation; the owner's end ends the tweens before either could run without it.
    tweens.Sequence()
        .Append(tweens.Float(
            owner, [this, serial] { Capture(serial, 0); return 0.0f; },
            [this, serial](float e) { Write(serial, 0, e); }, kProgressEnd, halfSeconds))
        .Append(tweens
                    .Float(
                        owner, [this, serial] { Capture(serial, 1); return 0.0f; },
                        [this, serial](float e) { Write(serial, 1, e); }, kProgressEnd, halfSeconds)
                    .OnComplete([this, serial] { Release(serial); }));
}

DamageFlash::Record* DamageFlash::Find(std::uint64_t serial) {
    if (serial < _oldestSerial || serial - _oldestSerial >= _count) return nullptr;
    return &_ring[(_oldestAt + static_cast<std::size_t>(serial - _oldestSerial)) % _ring.size()];
}

std::uint64_t DamageFlash::Push() {
    if (_count == _ring.size()) {
        // Full: the oldest to the front, then room at the back.
        std::rotate(_ring.begin(), _ring.begin() + static_cast<std::ptrdiff_t>(_oldestAt), _ring.end());
        _oldestAt = 0;
        _ring.resize(std::max<std::size_t>(4, _ring.size() * 2));
    }
    ++_count;
    return _oldestSerial + _count - 1;
}

void DamageFlash::DropNewest() {
    --_count;
}

void DamageFlash::Release(std::uint64_t serial) {
    while (_count > 0 && _oldestSerial <= serial) {
        _ring[_oldestAt].parts.clear();  // lets go of the materials
        _oldestAt = (_oldestAt + 1) % _ring.size();
        ++_oldestSerial;
        --_count;
    }
}

void DamageFlash::Capture(std::uint64_t serial, int half) {
    Record* record = Find(serial);
    if (!record) return;
    for (Part& part : record->parts)
        if (_renderers[part.renderer].Get())
            part.from[half] = part.material->GetColor(engine::Material::kEmissionColor);
}

void DamageFlash::Write(std::uint64_t serial, int half, float e) {
    Record* record = Find(serial);
    if (!record) return;
    const glm::vec4& to = record->to[half];
    for (const Part& part : record->parts)
        if (_renderers[part.renderer].Get())
            part.material->SetColor(engine::Material::kEmissionColor, Mix(part.from[half], to, e));
}
