#pragma once
// Weak handles: a reference to a scene object or component that reads as none once
// its target has been destroyed (freed at the end of the frame).

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/KnownCast.h"

namespace engine {

// Base of everything a weak handle can point at. The token dies with the object.
class Lifetime {
public:
    Lifetime() : _token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    std::weak_ptr<const void> LifeToken() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

namespace detail {
template <class T>
std::weak_ptr<const void> LifeOf(T* p) {
    if (p == nullptr) return {};
    if constexpr (requires { p->LifeToken(); }) {
        return p->LifeToken();
    } else {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> needs a Lifetime or a polymorphic interface");
        const Lifetime* life = KnownCast<const Lifetime>(p);
        return life ? life->LifeToken() : std::weak_ptr<const void>{};
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p), _life(detail::LifeOf(p)) {
        if (_life.expired()) _ptr = nullptr;
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _ptr(other.Get()), _life(other.Life()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return _life.expired() ? nullptr : _ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    const std::weak_ptr<const void>& Life() const { return _life; }
    // Whether both were made to the same target (or both to none), alive or gone, told from their
    // life tokens without reading either: a token is never reused while a handle holds it.
    bool SameTarget(const Ref& other) const {
        return !_life.owner_before(other._life) && !other._life.owner_before(_life);
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const void> _life;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
