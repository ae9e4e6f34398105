// AnalyticsEvents: event names, parameter names and typed values.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "AnalyticsEvents.h"
#include "engine/services/AnalyticsClient.h"

// Each limit belongs to the next bucket: 59.9 s reports 60, while exactly 60 s reports 180. From
// 600 s on there is no upper limit to name, and the value is 0.
TEST(AnalyticsEvents, DeathReportsThePlayTimeBucketAsAFloat) {
    const struct {
        float playTime;
        float bucket;
    } rows[] = {{0.0f, 60.0f},    {59.9f, 60.0f},  {60.0f, 180.0f}, {179.9f, 180.0f}, {180.0f, 300.0f},
                {299.9f, 300.0f}, {300.0f, 600.0f}, {599.9f, 600.0f}, {600.0f, 0.0f},   {3600.0f, 0.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.playTime);
        // A fresh client for each row keeps the count of one event meaningful.
        engine::RecordingAnalyticsClient client;
        AnalyticsEvents::Dead(client, row.playTime);
        ASSERT_EQ(client.events.size(), 1u);
        EXPECT_EQ(client.events[0].name, "player_dead");
        // The whole parameter list is compared, so an extra parameter or a value of another type
        // fails as well as a wrong number.
        EXPECT_EQ(client.events[0].params,
                  (engine::AnalyticsParams{{"playtime_seconds", engine::AnalyticsValue(row.bucket)}}));
    }
}

// A row pairs a call with the one event it should produce. The expected values are written with
// their exact types, a 32-bit integer for the count and a string for names, because the comparison
// covers the type of the value too.
TEST(AnalyticsEvents, EachEventCarriesItsOneTypedParameter) {
    using Client = engine::AnalyticsClient;
    const struct {
        // Holding the call as a function lets events with different argument types share one
        // table.
        std::function<void(Client&)> report;
        const char* name;
        const char* param;
        engine::AnalyticsValue value;
    } rows[] = {
        {[](Client& c) { AnalyticsEvents::StartRun(c, 0); }, "start_run", "count", std::int32_t{0}},
        {[](Client& c) { AnalyticsEvents::StartRun(c, 1); }, "start_run", "count", std::int32_t{1}},
        {[](Client& c) { AnalyticsEvents::TakeItem(c, "Sword"); }, "take_item", "item_name", std::string("Sword")},
        {[](Client& c) { AnalyticsEvents::ShowInter(c, "menu"); }, "int_viewed", "place", std::string("menu")},
        {[](Client& c) { AnalyticsEvents::ShowReward(c, "shop"); }, "rv_viewed", "place", std::string("shop")},
    };
    for (const auto& row : rows) {
        // Names the event in a failure message; the two start_run rows share this name and differ
        // only in their count.
        SCOPED_TRACE(row.name);
        engine::RecordingAnalyticsClient client;
        row.report(client);
        ASSERT_EQ(client.events.size(), 1u);
        EXPECT_EQ(client.events[0].name, row.name);
        EXPECT_EQ(client.events[0].params, (engine::AnalyticsParams{{row.param, row.value}}));
    }
}
