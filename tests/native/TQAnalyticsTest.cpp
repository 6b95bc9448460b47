/*
 * Checks what becomes of logged events, both in the event sink and in the events file, which holds
 * one line of JSON per event. The fixture points the writable path at a temporary folder and
 * gathers what the sink receives, and tests that call initPlugin also read the file back. The
 * parameterised suite sends awkward and malformed text through names, keys and values, and expects
 * the file to stay strict JSON in valid UTF-8.
 */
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
    // The analytics object is a singleton and outlives the fixture. Its sink points at this
    // fixture and the writable path at this test's folder, so both are cleared.
    void TearDown() override {
        TQAnalytics::getInstance()->setEventSink({});
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // Opens the file anew on each call, and a missing file gives an empty list. The tests call it
    // right after logging, so an event must be written out by the time its log call returns.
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
    // No initPlugin call comes first: the sink hears events even without a session.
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
    // The false flag turns the timed call into a plain event.
    EXPECT_EQ(m_events[2].kind, TQAnalyticsEvent::Kind::EVENT);
}

TEST_F(TQAnalyticsTest, SessionWritesOneJsonLinePerEventWithoutTheKey) {
    std::map<std::string, std::string> params{{"flurry_key", "SECRETKEY0123456789AB"}};
    TQAnalytics::getInstance()->initPlugin(params);
    TQAnalytics::getInstance()->logEvent("DailySign", "Day", "3");
    TQAnalytics::getInstance()->logEvent("GameReturnHome", "Level", "say \"hi\"\n");

    std::vector<std::string> lines = fileLines();
    // Exactly two lines: starting the session adds none, and the new line inside the second value
    // does not split its event.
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
        // Searching for just the start of the key also catches a shortened copy of it.
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
    }
}

struct HostileText {
    const char* name;
    std::string text;     // what the game hands over
    std::string expected; // what the events file holds
};

// gtest prints a parameter through this operator, so failure messages show the case's name instead
// of its raw bytes.
std::ostream& operator<<(std::ostream& out, const HostileText& text) {
    return out << text.name;
}

class HostileTextTest : public TQAnalyticsTest,
                        public ::testing::WithParamInterface<HostileText> {};

// Every line of the events file is one JSON object that a strict UTF-8 reader accepts,
// whatever bytes the event's name, keys and values held.
TEST_P(HostileTextTest, EveryLineIsValidJsonInValidUtf8) {
    const std::string& text = GetParam().text;
    const std::string& expected = GetParam().expected;
    // The session starts without a key here and must write the file all the same.
    std::map<std::string, std::string> params;
    TQAnalytics::getInstance()->initPlugin(params);
    TQAnalytics* analytics = TQAnalytics::getInstance();
    analytics->logEvent(text.c_str(), text.c_str(), text.c_str());
    analytics->logEventWithParameters("Shop", {{"k" + text, "v" + text}, {"plain", text}});
    analytics->endTimedEventWithParameters(text.c_str(), {{text, ""}});

    const std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 3u);
    std::vector<rapidjson::Document> documents(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // RapidJSON checks the encoding of strings only when this flag is given; without it, bad
        // UTF-8 could pass unnoticed.
        documents[i].Parse<rapidjson::kParseValidateEncodingFlag>(lines[i].c_str(),
                                                                  lines[i].size());
        ASSERT_FALSE(documents[i].HasParseError()) << "line " << i << ": " << lines[i];
        ASSERT_TRUE(documents[i].IsObject());
    }
    auto textOf = [](const rapidjson::Value& value) {
        return std::string(value.GetString(), value.GetStringLength());
    };
    EXPECT_EQ(textOf(documents[0]["event"]), expected);
    ASSERT_TRUE(documents[0]["params"].HasMember(expected.c_str()));
    EXPECT_EQ(textOf(documents[0]["params"][expected.c_str()]), expected);
    EXPECT_EQ(textOf(documents[1]["params"][("k" + expected).c_str()]), "v" + expected);
    EXPECT_EQ(textOf(documents[1]["params"]["plain"]), expected);
    EXPECT_EQ(textOf(documents[2]["event"]), expected);
    // The sink hears the same texts the file holds.
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_EQ(m_events[0].name, expected);
}

// U+FFFD, the Unicode replacement character, in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// A lead byte and the continuation bytes after it are replaced as one: E4 B8 before "z" gives one
// mark and keeps the "z", and the four bytes F4 90 80 80 also give one. Bytes that can never lead,
// such as FE and FF, get a mark each. When adding cases, note that a \x escape takes in every hex
// digit after it, so the next character in the same literal must not be one.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileTextTest,
    ::testing::Values(HostileText{"QuotesAndBackslash", "say \"hi\" \\o/", "say \"hi\" \\o/"},
                      HostileText{"ControlBytes", "a\x01\n\t\x1F\x7F", "a\x01\n\t\x1F\x7F"},
                      HostileText{"ValidUtf8Kept", "h\xC3\xA9llo \xF0\x9F\x98\x80 \xE2\x80\xA8",
                                  "h\xC3\xA9llo \xF0\x9F\x98\x80 \xE2\x80\xA8"},
                      HostileText{"LoneContinuation", "a\x80z", "a" + kReplacement + "z"},
                      HostileText{"TruncatedBeforeAscii", "\xE4\xB8z", kReplacement + "z"},
                      HostileText{"TruncatedAtTheEnd", "ok\xF0\x9F\x98", "ok" + kReplacement},
                      HostileText{"OverlongSlash", "\xC0\xAF", kReplacement},
                      HostileText{"OverlongNul", "x\xC0\x80", "x" + kReplacement},
                      HostileText{"Surrogate", "\xED\xA0\x80", kReplacement},
                      HostileText{"PastTheLastCodePoint", "\xF4\x90\x80\x80", kReplacement},
                      HostileText{"InvalidLeadBytes", "\xFE\xFF", kReplacement + kReplacement},
                      HostileText{"Latin1", "caf\xE9", "caf" + kReplacement},
                      HostileText{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<HostileText>& param) {
        // gtest makes this part of the test's name, so it must be unique and hold only letters and
        // digits.
        return std::string(param.param.name);
    });

} // namespace
