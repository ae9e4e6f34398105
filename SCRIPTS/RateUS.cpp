#include "RateUS.h"

namespace {

// Polled once per frame: the operations complete on the main thread, between frames' routines.
bool Pending(const std::shared_ptr<engine::ReviewOperation>& operation) {
    return operation && !operation->IsDone();
}

}  // namespace

void RateUS::PressRateUS() {
    StartRoutine(ShowReviewDialog());
}

void RateUS::RateUsCall() {
    StartRoutine(ShowReviewDialog());
}

engine::Routine RateUS::ShowReviewDialog() {
    _reviewManager = engine::GetStoreReview(GetEngine()).CreateManager();
    if (!_reviewManager) co_return;
    const std::shared_ptr<engine::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    if (!request) co_return;
    while (Pending(request)) co_await engine::NextFrame();
    if (request->Error() != engine::ReviewError::NoError || !request->Result()) co_return;

    _playReviewInfo = request->Result();
    // A later press may have replaced the manager meanwhile; the launch goes through that one.
    if (!_reviewManager) co_return;
    const std::shared_ptr<engine::ReviewOperation> launch =
        _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (Pending(launch)) co_await engine::NextFrame();
    _playReviewInfo.reset();
}
