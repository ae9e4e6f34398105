/*
 * Turns moments of a run into named reports with a single parameter each, sent through the client
 * the caller passes in, and keeps no state between calls.
 */
#include "AnalyticsEvents.h"

#include <cstdint>

#include "engine/services/AnalyticsClient.h"

void AnalyticsEvents::StartRun(engine::AnalyticsClient& client, int count) {
    client.Report("start_run", {{"count", static_cast<std::int32_t>(count)}});
}

void AnalyticsEvents::TakeItem(engine::AnalyticsClient& client, const std::string& itemName) {
    client.Report("take_item", {{"item_name", itemName}});
}

void AnalyticsEvents::Dead(engine::AnalyticsClient& client, float playTime) {
    client.Report("player_dead", {{"playtime_seconds", PlayTimeBucket(playTime)}});
}

void AnalyticsEvents::ShowInter(engine::AnalyticsClient& client, const std::string& id) {
    client.Report("int_viewed", {{"place", id}});
}

void AnalyticsEvents::ShowReward(engine::AnalyticsClient& client, const std::string& id) {
    client.Report("rv_viewed", {{"place", id}});
}

// The limits are tested upwards, so the first one above the time wins: 59.9 gives 60, 60 gives
// 180, and 600 passes them all and gives 0. A negative time lands in the 60 bucket.
float AnalyticsEvents::PlayTimeBucket(float playTime) {
    if (playTime < 60.0f) return 60.0f;
    if (playTime < 180.0f) return 180.0f;
    if (playTime < 300.0f) return 300.0f;
    if (playTime < 600.0f) return 600.0f;
    return 0.0f;
}
