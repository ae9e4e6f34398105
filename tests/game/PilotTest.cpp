// The pilot plays the game through its own input, from the lobby through a whole run, through
// the death screen and back to the lobby; the same seed with the same pilot gives the same
// run, second by second; and the log of those seconds says when it cannot be written.
//
// With this seed the character falls after about four minutes of play. A change of the game's
// balance or of the pilot's timing moves that, and a seed whose character outlives the ten
// minutes then needs replacing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "SceneFixture.h"
#include "content/Pilot.h"
#include "content/RunStateLog.h"
#include "engine/FileSizeLimit.h"
#include "engine/TempFolder.h"

using gametest::SceneFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 20270106;
// Frames enough for a whole run of ten minutes with its screens, and the way back.
constexpr int kRunFrameLimit = 600 * 60 + 6000;
// Frames for the lobby to settle after the run.
constexpr int kSettleFrames = 30;
// The stretch of play the two runs are compared over.
constexpr std::size_t kComparedSeconds = 120;

// The value of this name in a snapshot, or -1.
std::int64_t IntValue(const content::RunSnapshot& s, const std::string& name) {
    for (const content::RunSnapshot::Value& v : s.Values())
        if (v.name == name) return static_cast<std::int64_t>(v.bits);
    return -1;
}

// A headless game in the lobby with the pilot and the state log attached.
struct PilotedGame {
    explicit PilotedGame(std::uint64_t seed) : f(seed), pilot(f.runtime), states(f.runtime) {
        pilot.Attach();
        states.Attach();
        f.engine.LoadSceneNow(content::kLobbyScene);
    }
    SceneFixture f;
    content::Pilot pilot;
    content::RunStateLog states;
};

}  // namespace

TEST(Pilot, PlaysAWholeRunFromTheLobbyThroughTheDeathScreenAndBack) {
    PilotedGame game(kSeed);
    game.pilot.SetRunLimit(1);
    int frames = 0;
    for (; frames < kRunFrameLimit && game.pilot.RunsFinished() == 0; ++frames) game.f.Frames(1, kFrame);
    game.f.Frames(kSettleFrames, kFrame);
    RecordProperty("frames", frames);
    RecordProperty("seconds", static_cast<int>(game.states.Snapshots().size()));
    RecordProperty("interactions", game.pilot.Interactions());
    RecordProperty("chests", game.pilot.ChestsTaken());

    EXPECT_EQ(game.pilot.RunsStarted(), 1);
    EXPECT_EQ(game.pilot.RunsFinished(), 1);
    EXPECT_EQ(game.f.engine.ActiveScene().Name(), content::kLobbyScene);
    EXPECT_GT(game.pilot.LevelUpsAnswered(), 0);
    EXPECT_GT(game.pilot.Interactions(), 0);  // jugs broken or chests bought on the way
    EXPECT_GT(game.pilot.ChestsTaken(), 0);   // a chest opened and its item taken
    ASSERT_FALSE(game.states.Snapshots().empty());
    const content::RunSnapshot& last = game.states.Snapshots().back();
    EXPECT_GT(IntValue(last, "stats.kills"), 0);
    EXPECT_EQ(IntValue(last, "player.health"), 0);  // it fell, before the ten minutes were up
    EXPECT_LT(game.states.Snapshots().size(), 600u);
    EXPECT_EQ(gametest::WarningCount(game.f.log()), 0u);
}

TEST(Determinism, TheSameSeedAndPilotGiveTheSameStateEverySecondForTwoMinutes) {
    PilotedGame first(kSeed);
    PilotedGame second(kSeed);
    for (PilotedGame* game : {&first, &second}) {
        for (int frames = 0; frames < kRunFrameLimit && game->states.Snapshots().size() < kComparedSeconds;
             ++frames)
            game->f.Frames(1, kFrame);
        ASSERT_EQ(game->states.Snapshots().size(), kComparedSeconds);
    }
    EXPECT_EQ(content::RunStateLog::FirstDivergence(first.states.Snapshots(), second.states.Snapshots()), "");
    // The run moved: enemies came into play and the character walked.
    EXPECT_NE(first.states.Snapshots().front().Hash(), first.states.Snapshots().back().Hash());
    EXPECT_GT(IntValue(first.states.Snapshots().back(), "stats.kills"), 0);
}

TEST(Determinism, ADifferentSeedPartsAndTheDivergenceNamesTheFirstSecondAndValue) {
    PilotedGame first(kSeed);
    PilotedGame second(kSeed + 1);
    constexpr std::size_t kSeconds = 5;
    for (PilotedGame* game : {&first, &second})
        for (int frames = 0; frames < kRunFrameLimit && game->states.Snapshots().size() < kSeconds; ++frames)
            game->f.Frames(1, kFrame);
    const std::string divergence =
        content::RunStateLog::FirstDivergence(first.states.Snapshots(), second.states.Snapshots());
    EXPECT_EQ(divergence.rfind("second 1: ", 0), 0u) << divergence;
}

TEST(Determinism, TheDivergenceOfTwoLogs) {
    const auto snapshot = [](float x, int kills, bool coin) {
        content::RunSnapshot s;
        s.AddFloat("player.x", x);
        s.AddInt("stats.kills", kills);
        if (coin) s.AddFloat("coin[0].x", 2.0f);
        return s;
    };
    using Log = std::vector<content::RunSnapshot>;
    const struct {
        Log a, b;
        std::string divergence;
    } cases[] = {
        {{snapshot(1.0f, 3, false)}, {snapshot(1.0f, 3, false)}, ""},
        {{snapshot(1.0f, 3, false), snapshot(1.5f, 3, false)},
         {snapshot(1.0f, 3, false), snapshot(1.50000012f, 3, false)},
         "second 2: player.x: 1.5, then 1.50000012"},
        {{snapshot(1.0f, 3, false)}, {snapshot(1.0f, 4, false)}, "second 1: stats.kills: 3, then 4"},
        {{snapshot(1.0f, 3, false)}, {snapshot(1.0f, 3, true)}, "second 1: coin[0].x: only in the second"},
        {{snapshot(1.0f, 3, false), snapshot(1.0f, 3, false)},
         {snapshot(1.0f, 3, false)},
         "second 2: only the first log goes on"},
        {{snapshot(0.0f, 3, false)}, {snapshot(-0.0f, 3, false)}, "second 1: player.x: 0, then -0"},
    };
    for (const auto& c : cases) EXPECT_EQ(content::RunStateLog::FirstDivergence(c.a, c.b), c.divergence);
}

// The state log's file as it stands.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Frames of a piloted game from the lobby to a few seconds of play.
constexpr int kFewSecondsFrames = 600;

// A log that cannot be written in full used to be written into the void: /dev/full gave an empty
// log and a run that ended as if all were well.
TEST(StateLog, AWriteThatFailsIsReportedOnceKeepsWholeLinesAndIsKnownToTheProgram) {
    engine::TempFolder folder("states");
    std::string firstLine;
    {
        PilotedGame whole(kSeed);
        std::string error;
        ASSERT_TRUE(whole.states.WriteTo(folder / "whole.log", error)) << error;
        whole.f.Frames(kFewSecondsFrames, kFrame);
        const std::string text = FileText(folder / "whole.log");
        ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 2);
        firstLine = text.substr(0, text.find('\n') + 1);
        EXPECT_FALSE(whole.states.WriteFailed());
    }
    struct Case {
        std::string path;
        rlim_t sizeLimit;    // 0: none
        std::string reason;  // the system's, as the warning gives it
        std::string kept;    // with a limit: what the file holds afterwards
    };
    const Case cases[] = {
        {"/dev/full", 0, "No space left on device", ""},
        // The second line stops part-way at the limit and is taken back.
        {folder / "limited.log", firstLine.size() + 10, "File too large", firstLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PilotedGame game(kSeed);
        std::string error;
        ASSERT_TRUE(game.states.WriteTo(c.path, error)) << error;
        {
            engine::FileSizeLimit limit(c.sizeLimit > 0 ? c.sizeLimit : RLIM_INFINITY);
            game.f.Frames(kFewSecondsFrames, kFrame);
        }
        EXPECT_TRUE(game.states.WriteFailed());
        EXPECT_EQ(gametest::WarningCount(game.f.log()), 1u);
        EXPECT_TRUE(game.f.log().HasLine(engine::LogLevel::Warning,
                                         "State log " + c.path + " cannot be written (" + c.reason +
                                             "); the run's state is no longer written"));
        if (c.sizeLimit > 0) {
            EXPECT_EQ(FileText(c.path), c.kept);
        }
    }
}

TEST(StateLog, ANamedPipeThatNoProgramReadsIsRefusedAtOnceInsteadOfWaitedOn) {
    engine::TempFolder folder("states");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    PilotedGame game(kSeed);
    std::string error;
    EXPECT_FALSE(game.states.WriteTo(folder / "pipe", error));
    EXPECT_EQ(error, "no program reads from the named pipe");
    game.f.Frames(kFewSecondsFrames, kFrame);
    EXPECT_FALSE(game.states.WriteFailed());
    EXPECT_FALSE(game.states.Snapshots().empty());  // kept in memory all the same
}

TEST(Determinism, ASnapshotLineReadsBackExactly) {
    content::RunSnapshot s;
    s.AddFloat("player.x", -74.8f);
    s.AddFloat("player.qw", -0.0f);
    s.AddFloat("stats.critChance", 0.05f);
    s.AddInt("stats.kills", 41);
    s.AddInt("weapon[0].QuillBlade", -1);
    content::RunSnapshot back;
    ASSERT_TRUE(content::RunSnapshot::FromLine(s.Line(), back));
    EXPECT_EQ(content::RunSnapshot::FirstDifference(s, back), "");
    EXPECT_EQ(back.Hash(), s.Hash());
    EXPECT_FALSE(content::RunSnapshot::FromLine("", back));
    EXPECT_FALSE(content::RunSnapshot::FromLine("0123 player.x", back));
}
