#include "engine/services/StoreReview.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

// No store on the desktop: every request fails at once, and nothing can be launched.
class DesktopReviewManager final : public ReviewManager {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override { return Failed(); }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override { return Failed(); }

private:
    static std::shared_ptr<ReviewOperation> Failed() {
        auto operation = std::make_shared<ReviewOperation>();
        operation->Complete(ReviewError::NoStore);
        return operation;
    }
};

}  // namespace

void ReviewOperation::Complete(ReviewError error, std::optional<ReviewInfo> result) {
    if (_done) return;
    _done = true;
    _error = error;
    // A result passed along with an error is dropped, so Result holds a value only after a
    // success.
    _result = error == ReviewError::NoError ? std::move(result) : std::nullopt;
}

StoreReview::StoreReview() : _factory([] { return std::make_unique<DesktopReviewManager>(); }) {}

StoreReview& GetStoreReview(Engine& engine) {
    if (StoreReview* review = engine.Find<StoreReview>()) return *review;
    return engine.Provide(std::make_unique<StoreReview>());
}

}  // namespace engine
