#include "Classes/NativeBridge/TQAnalytics.h"

#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <vector>

namespace {

class TQAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
        TQAnalytics::getInstance()->setEventSink(
            [this](const TQAnalyticsEvent& event) { m_events.push_back(event); });
    }
    void TearDown() override {
        TQAnalytics::getInstance()->setEventSink({});
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    std::vector<std::string> fileLines() const {
        std::ifstream in(TQAnalytics::getInstance()->getEventsFilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    testing_support::TempDir m_dir;
    std::vector<TQAnalyticsEvent> m_events;
};

TEST_F(TQAnalyticsTest, EventVariantsCarryTheirParameters) {
    TQAnalytics* analytics = TQAnalytics::getInstance();
    analytics->logEvent("Start");
    analytics->logEvent("IAP", "failed", "");
    analytics->logEvent("CoinToolUse", "tool_hammer", "Level_3", "Levels", "Level_3");

    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].name, "Start");
    EXPECT_TRUE(m_events[0].params.empty());
    // An empty value is still one parameter.
    EXPECT_EQ(m_events[1].params, (TQAnalytics::Params{{"failed", ""}}));
    EXPECT_EQ(m_events[2].params,
              (TQAnalytics::Params{{"tool_hammer", "Level_3"}, {"Levels", "Level_3"}}));
    EXPECT_GT(m_events[2].timeMs, 0);
}

TEST_F(TQAnalyticsTest, TimedEventsAreMarked) {
    TQAnalytics* analytics = TQAnalytics::getInstance();
    analytics->logEventTimed("Level", true);
    analytics->endTimedEventWithParameters("Level", {{"result", "won"}});
    analytics->logEventWithParametersTimed("Shop", {{"BuyCoins", "100"}}, false);

    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].kind, TQAnalyticsEvent::Kind::TIMED);
    EXPECT_EQ(m_events[1].kind, TQAnalyticsEvent::Kind::TIMED_END);
    EXPECT_EQ(m_events[1].params.at("result"), "won");
    EXPECT_EQ(m_events[2].kind, TQAnalyticsEvent::Kind::EVENT);
}

TEST_F(TQAnalyticsTest, SessionWritesOneJsonLinePerEventWithoutTheKey) {
    std::map<std::string, std::string> params{{"flurry_key", "SECRETKEY0123456789AB"}};
    TQAnalytics::getInstance()->initPlugin(params);
    TQAnalytics::getInstance()->logEvent("DailySign", "Day", "3");
    TQAnalytics::getInstance()->logEvent("GameReturnHome", "Level", "say \"hi\"\n");

    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    rapidjson::Document first;
    first.Parse(lines[0].c_str());
    ASSERT_FALSE(first.HasParseError());
    EXPECT_STREQ(first["event"].GetString(), "DailySign");
    EXPECT_STREQ(first["params"]["Day"].GetString(), "3");
    EXPECT_GT(first["time"].GetInt64(), 0);

    // Quotes and new lines are escaped, so the event stays on its line.
    rapidjson::Document second;
    second.Parse(lines[1].c_str());
    ASSERT_FALSE(second.HasParseError());
    EXPECT_STREQ(second["params"]["Level"].GetString(), "say \"hi\"\n");

    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
    }
}

} // namespace
