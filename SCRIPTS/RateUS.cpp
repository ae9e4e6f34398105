#include "RateUS.h"

void RateUS::PressRateUS() { StartRoutine(ShowReviewDialog()); }

void RateUS::RateUsCall() { StartRoutine(ShowReviewDialog()); }

engine::Routine RateUS::ShowReviewDialog() {
    _reviewManager = engine::GetStoreReview(GetEngine()).CreateManager();
    if (!_reviewManager) co_return;
    const std::shared_ptr<engine::ReviewOperation> request = _reviewManager->RequestReviewFlow();
    if (!request) co_return;
    co_await engine::WaitUntil([request] { return request->IsDone(); });
    if (request->Error() != engine::ReviewError::NoError || !request->Result()) co_return;

    _playReviewInfo = request->Result();
    // A later press may have replaced the manager meanwhile; the launch goes through that one.
    if (!_reviewManager) co_return;
    const std::shared_ptr<engine::ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    if (launch) co_await engine::WaitUntil([launch] { return launch->IsDone(); });
    _playReviewInfo.reset();
}
