#pragma once
// What dynamic_cast<To*> answers for a pointer to a polymorphic From, remembered for each class
// of object (on each thread): the walk through a class's bases is made once for each class and
// each place of the From part in it, then every answer is an offset added to the pointer.

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine::detail {

template <class To, class From>
To* KnownCast(From* p) {
    static_assert(std::is_polymorphic_v<From>, "KnownCast needs a polymorphic source");
    if (p == nullptr) return nullptr;
    using Bytes = std::conditional_t<std::is_const_v<From>, const char*, char*>;
    // The class and where the From part sits in the whole object fix where the To part sits
    // (reading the whole object's address costs no walk).
    const std::type_info* type = &typeid(*p);
    const auto whole = static_cast<const char*>(dynamic_cast<const void*>(p));
    const std::ptrdiff_t from = reinterpret_cast<const char*>(p) - whole;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t from;
        std::ptrdiff_t to;  // from the From part; kNone when the object is not a To
    };
    constexpr std::ptrdiff_t kNone = std::numeric_limits<std::ptrdiff_t>::min();
    thread_local std::vector<Known> known;
    for (const Known& k : known)
        if (k.type == type && k.from == from)
            return k.to == kNone ? nullptr : reinterpret_cast<To*>(reinterpret_cast<Bytes>(p) + k.to);
    To* to = dynamic_cast<To*>(p);
    known.push_back({type, from, to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(p) : kNone});
    return to;
}

}  // namespace engine::detail
