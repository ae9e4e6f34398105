#pragma once
// A walk over a frame's copy of components whose steps are short and each begin by waiting for
// the component and its placement to come from memory: while one steps, the component `ahead`
// places on and the placement of the one half as far on are asked for, so that the steps between
// leave them time to arrive. Hints only: nothing in the list may be freed during the walk (the
// engine frees at the end of the frame).

#include <cstddef>
#include <vector>

namespace engine {

template <class T, class Step>
void StepLookingAhead(const std::vector<T*>& list, std::size_t ahead, Step&& step) {
    const std::size_t placementAhead = ahead / 2;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + ahead < count) __builtin_prefetch(list[i + ahead]);
        if (i + placementAhead < count) __builtin_prefetch(&list[i + placementAhead]->transform());
        step(*list[i]);
    }
}

}  // namespace engine
