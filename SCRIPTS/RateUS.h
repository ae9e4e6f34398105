#pragma once
// The store's review prompt behind a rate button: each press starts a routine that makes a new
// review manager, asks it for the review information and, when that succeeds, launches the
// review with it. A request that fails ends the prompt quietly (on the desktop every request
// fails, so nothing is ever shown). The launch goes through the manager of the latest press,
// and its outcome is not looked at. Destroying the component ends a pending prompt.

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/services/StoreReview.h"

class RateUS : public engine::Component {
public:
    // Bound to rate buttons.
    void PressRateUS();
    void RateUsCall();

    engine::Routine ShowReviewDialog();

    // The manager made by the latest press; null before the first.
    engine::ReviewManager* ReviewManagerInUse() const { return _reviewManager.get(); }
    // The latest request's information, held only until its launch has completed.
    const std::optional<engine::ReviewInfo>& PlayReviewInfo() const { return _playReviewInfo; }

private:
    std::unique_ptr<engine::ReviewManager> _reviewManager;
    std::optional<engine::ReviewInfo> _playReviewInfo;
};
