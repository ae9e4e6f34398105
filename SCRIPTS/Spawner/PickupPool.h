#pragma once
// A pool of one kind of pickup (orbs, coins): the pickups out of play, inactive, and those in
// play, active; each pickup made by the pool is in exactly one of the two. A Get from an empty
// pool first makes a batch of kBatch from the template; the pool never shrinks. A dead entry
// (destroyed, or being destroyed) is dropped and the next one taken, and the pool grows when
// none is left, so it never jams. Step ticks every pickup in play that has taken off (Fly; a
// lying one's tick does nothing, and thousands lie about) from a copy made at its start, so a
// pickup may give itself back during its own tick.
//
// T is a component with Tick() that lets this pool keep its place in the active set and among
// those flying (`_poolIndex`, `_flyIndex`, ints starting at -1).

#include <cstddef>
#include <vector>

#include "engine/container/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StepLookingAhead.h"
#include "engine/core/Template.h"

template <class T>
class PickupPool {
public:
    // Pickups made whenever a Get finds the pool empty.
    static constexpr int kBatch = 200;

    // A pickup now in play (active), or null when none can be had (no template, no container).
    T* Get(engine::Container* container, const engine::Template& tpl) {
        bool grown = false;
        if (_pool.empty()) {
            Premake(container, tpl);
            grown = true;
        }
        while (true) {
            while (!_pool.empty()) {
                engine::Ref<T> ref = _pool.back();
                _pool.pop_back();
                T* pickup = ref.Get();
                if (!pickup || pickup->gameObject().IsDestroying()) continue;  // dropped
                pickup->_poolIndex = static_cast<int>(_active.size());
                _active.push_back(ref);
                pickup->gameObject().SetActive(true);
                return pickup;
            }
            if (grown) return nullptr;
            Premake(container, tpl);
            grown = true;
        }
    }

    // Puts a pickup in play back into the pool, inactive; false (nothing changes) for one that
    // is not in play.
    bool Return(T& pickup) {
        if (!IsActive(pickup)) return false;
        const std::size_t i = static_cast<std::size_t>(pickup._poolIndex);
        _active[i] = _active.back();
        if (T* moved = _active[i].Get()) moved->_poolIndex = static_cast<int>(i);
        _active.pop_back();
        pickup._poolIndex = -1;
        Land(pickup);
        _pool.emplace_back(&pickup);
        pickup.gameObject().SetActive(false);
        return true;
    }

    bool IsActive(const T& pickup) const {
        const int i = pickup._poolIndex;
        return i >= 0 && static_cast<std::size_t>(i) < _active.size() &&
               _active[static_cast<std::size_t>(i)].Get() == &pickup;
    }

    // A pickup in play took off: ticked from the next step on, until it is given back.
    void Fly(T& pickup) {
        if (!IsActive(pickup) || pickup._flyIndex >= 0) return;
        pickup._flyIndex = static_cast<int>(_flying.size());
        _flying.emplace_back(&pickup);
    }

    // Ticks every pickup that took off, as they were at the start of the step, each once.
    void Step() {
        _step.clear();
        for (const engine::Ref<T>& ref : _flying)
            if (T* pickup = ref.Get()) _step.push_back(pickup);
        // A flight step is short and mostly waits for the pickup and its placement to come from
        // memory.
        engine::StepLookingAhead(_step, kStepLookAhead, [](T& pickup) { pickup.Tick(); });
        // Those destroyed meanwhile leave the list; the others' places hold as Fly and Land kept them
        // unless some left.
        if (std::erase_if(_flying, [](const engine::Ref<T>& ref) { return !ref; }) == 0) return;
        for (std::size_t i = 0; i < _flying.size(); ++i) _flying[i].Get()->_flyIndex = static_cast<int>(i);
    }

    std::size_t PooledCount() const { return _pool.size(); }
    std::size_t ActiveCount() const { return _active.size(); }
    std::size_t FlyingCount() const { return _flying.size(); }
    // Every pickup in play, in no order that matters.
    const std::vector<engine::Ref<T>>& Active() const { return _active; }

private:
    void Land(T& pickup) {
        const int i = pickup._flyIndex;
        if (i < 0 || static_cast<std::size_t>(i) >= _flying.size() || _flying[static_cast<std::size_t>(i)].Get() != &pickup)
            return;
        const auto at = static_cast<std::size_t>(i);
        _flying[at] = _flying.back();
        if (T* moved = _flying[at].Get()) moved->_flyIndex = i;
        _flying.pop_back();
        pickup._flyIndex = -1;
    }

    void Premake(engine::Container* container, const engine::Template& tpl) {
        if (!container || !tpl.IsSet()) return;
        _pool.reserve(_pool.size() + kBatch);
        _active.reserve(_active.size() + _pool.size() + kBatch);
        _step.reserve(_active.capacity());
        for (int i = 0; i < kBatch; ++i) {
            engine::GameObject& copy = container->Instantiate(tpl);
            T* pickup = copy.GetComponent<T>();
            copy.SetActive(false);
            if (pickup) _pool.emplace_back(pickup);
        }
    }

    std::vector<engine::Ref<T>> _pool;
    std::vector<engine::Ref<T>> _active;
    std::vector<engine::Ref<T>> _flying;  // of those in play, the ones that took off
    std::vector<T*> _step;  // this step's copy of the active set, for this frame only
    // How far ahead Step asks for a pickup (its placement half as far).
    static constexpr std::size_t kStepLookAhead = 4;
};
