#pragma once
// The store's in-app review flow, in its two steps: a review manager is asked for the review
// information (RequestReviewFlow), then asked to launch the review with it (LaunchReviewFlow).
// Both steps are asynchronous operations that complete on the main thread; a routine waits for
// one by checking IsDone once per frame. An operation is shared: it stays valid for whoever
// waits on it even when its manager is gone.
//
// The desktop has no store: there a request is done at once with ReviewError::NoStore, so no
// review is ever shown. Tests put managers of their own in place (SetManagerFactory).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

class Engine;

enum class ReviewError { NoError, NoStore, Failed };

// What a successful request hands to the launch.
struct ReviewInfo {
    std::uint64_t id = 0;
};

class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewError Error() const { return _error; }
    // The request's information; none for a launch or a failed request.
    const std::optional<ReviewInfo>& Result() const { return _result; }

    // Completes the operation once; later calls do nothing.
    void Complete(ReviewError error, std::optional<ReviewInfo> result = std::nullopt);

private:
    bool _done = false;
    ReviewError _error = ReviewError::NoError;
    std::optional<ReviewInfo> _result;
};

class ReviewManager {
public:
    virtual ~ReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class StoreReview {
public:
    using ManagerFactory = std::function<std::unique_ptr<ReviewManager>()>;

    StoreReview();

    // A new manager for one prompt.
    std::unique_ptr<ReviewManager> CreateManager() const { return _factory(); }
    void SetManagerFactory(ManagerFactory factory) { _factory = std::move(factory); }

private:
    ManagerFactory _factory;
};

// The engine's store review service, created on first use.
StoreReview& GetStoreReview(Engine& engine);

}  // namespace engine
