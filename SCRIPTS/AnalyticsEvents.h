#pragma once
// The game's analytics events: each operation reports one event with one typed parameter.
//
//   StartRun    "start_run"    "count"             int   runs started before this one
//   TakeItem    "take_item"    "item_name"         text  the EntityName of the item taken
//   Dead        "player_dead"  "playtime_seconds"  float the bucket of the run's play time
//   ShowInter   "int_viewed"   "place"             text
//   ShowReward  "rv_viewed"    "place"             text

#include <string>

namespace engine {
class AnalyticsClient;
}

class AnalyticsEvents {
public:
    AnalyticsEvents() = delete;

    static void StartRun(engine::AnalyticsClient& client, int count);
    static void TakeItem(engine::AnalyticsClient& client, const std::string& itemName);
    // Takes the play time itself, in seconds, and reports its bucket (PlayTimeBucket).
    static void Dead(engine::AnalyticsClient& client, float playTime);
    static void ShowInter(engine::AnalyticsClient& client, const std::string& id);
    static void ShowReward(engine::AnalyticsClient& client, const std::string& id);

    // 60 below 60 s, 180 below 180 s, 300 below 300 s, 600 below 600 s, and 0 from 600 s on.
    static float PlayTimeBucket(float playTime);
};
