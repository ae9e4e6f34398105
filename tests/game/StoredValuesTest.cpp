// Every preference the game reads, stored with a value it cannot use: each reads as its default
// with one warning naming the value. (A row the store itself cannot read, of whatever key, reads
// as the default with the store's own warning; the store's tests show that.)
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "Lobby/LobbyManager.h"
#include "Player/DeadUI.h"
#include "SceneFixture.h"
#include "engine/services/PreferenceStore.h"

using gametest::SceneFixture;

namespace {

// Loads the scene that reads the key and returns the value the game took.
int RunsRead(SceneFixture& f) {
    f.engine.LoadSceneNow(content::kLobbyScene);
    return f.Get<LobbyManager>("LobbyManager").Runs();
}

int RecordRead(SceneFixture& f) {
    f.engine.LoadSceneNow(content::kRunScene);
    return f.Get<DeadUI>("DeadUI").RecordKills();
}

}  // namespace

TEST(StoredValues, EveryKeyWithAValueItCannotUseReadsAsItsDefaultWithOneWarning) {
    const struct {
        const char* key;
        int stored;
        std::function<int(SceneFixture&)> read;
        std::string warning;
    } cases[] = {
        {"VelmarshRuns", -1, RunsRead, "LobbyManager: stored run count -1 is below 0; read as 0"},
        {"VelmarshRuns", INT_MIN, RunsRead,
         "LobbyManager: stored run count -2147483648 is below 0; read as 0"},
        {DeadUI::kRecordKillsKey, -1, RecordRead, "DeadUI: stored best kill count -1 is below 0; read as 0"},
        {DeadUI::kRecordKillsKey, INT_MIN, RecordRead,
         "DeadUI: stored best kill count -2147483648 is below 0; read as 0"},
    };
    for (const auto& c : cases) {
        SceneFixture f;
        f.runtime.GetPrefs().SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(f), 0) << c.key << " " << c.stored;
        EXPECT_EQ(gametest::WarningCount(f.log()), 1u) << c.key << " " << c.stored;
        EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning, c.warning)) << c.warning;
    }
}
