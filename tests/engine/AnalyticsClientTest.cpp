/*
 * Runs the client made by MakeFileAnalyticsClient against real files in a temporary folder and
 * compares what it leaves in two places: JSON lines in the file and messages in the captured log.
 * Each event is expected in the log whether or not the file can be used. Trouble with the file is
 * expected as a single warning, however many events follow. Messages are counted exactly in
 * several tests, so loops over cases clear the capture before making the next client.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AnalyticsClientTest : public testing::Test {
protected:
    // Capturing starts before the test body makes a client, so warnings given while the file is
    // being opened are caught too.
    void SetUp() override { _log.StartCapture(); }

    // getline drops the '\n', so an unterminated last line looks the same as a complete one here.
    // A file that cannot be opened gives no lines rather than an error.
    std::vector<std::string> Lines(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::size_t Warnings() const {
        std::size_t count = 0;
        for (const LogLine& line : _log.Captured()) count += line.level == LogLevel::Warning ? 1 : 0;
        return count;
    }

    // _dir refers to the path held by _temp, so _temp must stay declared before it.
    TempFolder _temp{"analytics"};
    const fs::path& _dir = _temp.Path();
    Log _log{false};
};

// What Report("end_run", {}) appends, without its newline.
constexpr const char* kEndRun = R"({"event":"end_run","params":{}})";

TEST_F(AnalyticsClientTest, AppendsOneJsonLinePerEventAndLogsIt) {
    const fs::path path = _dir / "data" / "analytics.jsonl";
    {
        // Nothing here creates the data folder, so that is left to the client. The scope ends this
        // client before the second one opens the file.
        auto client = MakeFileAnalyticsClient(path.string(), _log);
        client->Report("start_run", {{"count", 0}});
        client->Report("open_menu", {});
    }
    // A second client on the same file appends after the lines already there.
    auto again = MakeFileAnalyticsClient(path.string(), _log);
    again->Report("end_run", {{"wave", 12}, {"reason", std::string("died")}});

    // Compared as text, which also fixes the order of parameters: wave comes before reason as
    // reported, although sorting by name would swap them.
    const std::vector<std::string> expected = {
        R"({"event":"start_run","params":{"count":0}})",
        R"({"event":"open_menu","params":{}})",
        R"({"event":"end_run","params":{"wave":12,"reason":"died"}})",
    };
    EXPECT_EQ(Lines(path), expected);
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, R"(analytics: start_run {"count":0})"));
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, R"(analytics: open_menu {})"));
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, R"(analytics: end_run {"wave":12,"reason":"died"})"));
    // One message for each of the three events, so opening the file, twice, must log nothing.
    EXPECT_EQ(_log.Captured().size(), 3u);
}

TEST_F(AnalyticsClientTest, ValuesKeepTheirTypesAndStringsAreEscaped) {
    const fs::path path = _dir / "analytics.jsonl";
    auto client = MakeFileAnalyticsClient(path.string(), _log);
    const std::string tricky = "say \"hi\"\nnext line\t\\ end";
    // Each value has a form it could lose: 0.1f must not gain digits from widening to double, 2.0f
    // must keep its ".0" to be read back as a float, and "42" must stay quoted. NaN has no JSON
    // number, so null is expected.
    client->Report("typed", {{"int", -7},
                             {"float", 0.1f},
                             {"whole", 2.0f},
                             {"text", tricky},
                             {"digits", std::string("42")},
                             {"nan", std::numeric_limits<float>::quiet_NaN()}});
    // The byte 0xff never occurs in valid UTF-8. The replacement character U+FFFD expected for it
    // is the three bytes ef bf bd.
    client->Report("bad \"name\"", {{"bytes", std::string("a\xff")}});

    const std::vector<std::string> lines = Lines(path);
    // The newline inside tricky must be escaped, or the first event would spread over two lines
    // and the count would be three.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"event":"typed","params":{"int":-7,"float":0.1,"whole":2.0,)"
                        R"("text":"say \"hi\"\nnext line\t\\ end","digits":"42","nan":null}})");

    const nlohmann::json parsed = nlohmann::json::parse(lines[0]);
    const nlohmann::json& params = parsed["params"];
    EXPECT_TRUE(params["int"].is_number_integer());
    EXPECT_EQ(params["int"].get<int>(), -7);
    EXPECT_TRUE(params["float"].is_number_float());
    EXPECT_EQ(params["float"].get<float>(), 0.1f);
    EXPECT_TRUE(params["whole"].is_number_float());
    EXPECT_EQ(params["text"].get<std::string>(), tricky);
    EXPECT_TRUE(params["digits"].is_string());

    // Text that is not valid UTF-8 is still written (with a replacement character), never thrown on.
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"].get<std::string>(), "bad \"name\"");
    EXPECT_EQ(second["params"]["bytes"].get<std::string>(), "a\xef\xbf\xbd");
}

TEST_F(AnalyticsClientTest, UnopenableFileWarnsOnceAndStillLogsEvents) {
    // A regular file stands where the folder should be, so nothing can be created or opened
    // beneath it, whatever the user's permissions.
    std::ofstream(_dir / "blocker") << "x";
    const std::string path = (_dir / "blocker" / "analytics.jsonl").string();
    auto client = MakeFileAnalyticsClient(path, _log);
    client->Report("start_run", {{"count", 1}});
    client->Report("start_run", {{"count", 2}});

    int warnings = 0;
    for (const LogLine& line : _log.Captured()) warnings += line.level == LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    // rfind from position 0 tests for a prefix, leaving the rest of the message free. Index 0 also
    // requires the warning to come before the first event's message.
    EXPECT_EQ(_log.Captured()[0].text.rfind("Analytics file " + path + " cannot be opened", 0), 0u)
        << _log.Captured()[0].text;
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, R"(analytics: start_run {"count":1})"));
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, R"(analytics: start_run {"count":2})"));
}

TEST_F(AnalyticsClientTest, AFileThatIsNotARegularOneIsNeverWrittenAndReportedOnce) {
    // A named pipe that no one reads took about 1,400 events to fill, and then the game waited in a
    // write for good; a device would swallow the events.
    const fs::path pipe = _dir / "pipe.jsonl";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path device = _dir / "device.jsonl";
    // The path itself is a link, so the expected "a character device" is the kind of its target.
    fs::create_symlink("/dev/null", device);
    const std::pair<fs::path, std::string> cases[] = {{pipe, "a named pipe"}, {device, "a character device"}};
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        _log.ClearCaptured();
        auto client = MakeFileAnalyticsClient(path.string(), _log);
        // Each line would take 88 bytes, so 2000 of them make 176,000, well past the 65,536 a
        // Linux pipe holds by default.
        for (int i = 0; i < 2000; ++i) client->Report("take_item", {{"item_name", std::string(40, 'x')}});
        EXPECT_EQ(Warnings(), 1u);
        EXPECT_TRUE(_log.HasLine(LogLevel::Warning, "Analytics file " + path.string() + " is " + kind +
                                                        ", not a regular file; events are only logged"));
        // 2000 events and the one warning.
        EXPECT_EQ(_log.Captured().size(), 2001u);
    }
    // The pipe must not have been replaced by a regular file either.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(AnalyticsClientTest, IncompleteLastLineIsCutBackWhenTheFileIsOpened) {
    // 20 bytes with neither closing brace nor newline. In the fourth case below, two complete
    // lines of 34 bytes come before it: the file of 88 bytes is cut to 68 and the warning names
    // 20.
    const std::string torn = R"({"event":"start_run")";
    const std::string complete = R"({"event":"open_menu","params":{}})";
    struct Case {
        std::string before;
        std::vector<std::string> after;  // once end_run has been reported
        std::size_t cutBytes;            // 0: nothing cut, no warning
    };
    const Case cases[] = {
        {"", {kEndRun}, 0},
        {complete + "\n", {complete, kEndRun}, 0},
        {torn, {kEndRun}, torn.size()},
        {complete + "\n" + complete + "\n" + torn, {complete, complete, kEndRun}, torn.size()},
        // Longer than one read back from the end, with and without a complete line before it.
        {complete + "\n" + std::string(5000, 'x'), {complete, kEndRun}, 5000},
        {std::string(9000, 'x'), {kEndRun}, 9000},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path path = _dir / ("analytics" + std::to_string(++n) + ".jsonl");
        // The temporary stream is flushed and closed at the end of this statement, before the
        // client opens the file.
        std::ofstream(path, std::ios::binary) << c.before;
        _log.ClearCaptured();
        MakeFileAnalyticsClient(path.string(), _log)->Report("end_run", {});
        EXPECT_EQ(Lines(path), c.after) << n;
        // Stops the test on a wrong count, since Captured()[0] is read next and must be the
        // warning. It comes first because the cut happens at opening, before end_run is logged.
        ASSERT_EQ(Warnings(), c.cutBytes == 0 ? 0u : 1u) << n;
        if (c.cutBytes != 0) {
            EXPECT_EQ(_log.Captured()[0].text,
                      "Analytics file " + path.string() + " ended in an incomplete line (" +
                          std::to_string(c.cutBytes) + " bytes); it was cut back to its last complete line");
        }
    }
}

TEST_F(AnalyticsClientTest, WriteThatFailsPartWayIsTakenBackAndReportedOnce) {
    const fs::path path = _dir / "analytics.jsonl";
    const std::string first = R"({"event":"start_run","params":{"count":0}})";
    auto client = MakeFileAnalyticsClient(path.string(), _log);
    {
        // The disk fills up in the middle of the second line.
        FileSizeLimit limit(first.size() + 1 + 10);
        // The first line is 42 bytes and its newline one more, so a limit of 53 leaves room for
        // only 10 bytes of the second. Without an active limit both lines would fit and the test
        // would show nothing.
        ASSERT_TRUE(limit.Active());
        client->Report("start_run", {{"count", 0}});
        client->Report("end_run", {{"wave", 12}, {"reason", std::string("died")}});
    }
    // The limit has gone out of scope and this line would fit, but after a failed write the client
    // must keep to the log.
    client->Report("start_run", {{"count", 1}});

    EXPECT_EQ(Lines(path), std::vector<std::string>{first});
    // The size shows what Lines cannot: the first line still has its newline, and no part of the
    // second remains.
    EXPECT_EQ(fs::file_size(path), first.size() + 1);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(_log.HasLine(
        LogLevel::Warning,
        "Analytics file " + path.string() + " cannot be written (File too large); events are only logged"));
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, R"(analytics: start_run {"count":1})"));
}

TEST_F(AnalyticsClientTest, DataFolderRemovedDuringARunIsReportedOnce) {
    const fs::path path = _dir / "data" / "analytics.jsonl";
    auto client = MakeFileAnalyticsClient(path.string(), _log);
    client->Report("start_run", {{"count", 0}});
    // On POSIX systems a file that is still open can be written after its removal, so a successful
    // write would not show that it is gone.
    fs::remove_all(_dir / "data");
    client->Report("open_menu", {});
    client->Report("end_run", {});

    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(_log.HasLine(LogLevel::Warning,
                             "Analytics file " + path.string() + " was removed; events are only logged"));
    EXPECT_TRUE(_log.HasLine(LogLevel::Info, "analytics: end_run {}"));
    // The client must not bring the folder back for the later events.
    EXPECT_FALSE(fs::exists(_dir / "data"));
}

}  // namespace
}  // namespace engine
