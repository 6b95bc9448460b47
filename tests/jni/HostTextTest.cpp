// Text the host hands over (here the channel name) crosses the bridge as valid UTF-8, and the
// analytics file stays valid JSON when such text goes into it.
#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "tests/jni/JvmEnvironment.h"

#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct HostText {
    const char* name;
    std::u16string units; // the Java string the host answers
    std::string expected; // the UTF-8 the game gets
};

// GoogleTest prints a failing parameter through this operator, so the report shows the case's name
// and not the raw UTF-16 units.
std::ostream& operator<<(std::ostream& out, const HostText& text) {
    return out << text.name;
}

class HostTextTest : public ::testing::TestWithParam<HostText> {
protected:
    void SetUp() override {
        REQUIRE_JVM();
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp has skipped, and without a VM there is no
        // JNIEnv to clear the property with.
        if (!jni_test::vmRunning()) {
            return;
        }
        jni_test::setSystemProperty("m3.channel", nullptr);
        engine::FileUtils::getInstance()->setWritablePath("");
    }
    // The stand-in answers the system property "m3.channel" as the channel name.
    static void setChannel(const std::u16string& units) {
        // This doesn't go through jni_test::setSystemProperty, which takes a C string: an embedded
        // NUL would end the value there, and a lone surrogate could not be given as UTF-16 units.
        JNIEnv* env = engine::JniHelper::getEnv();
        jclass system = env->FindClass("java/lang/System");
        jmethodID set = env->GetStaticMethodID(
            system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        jstring key = env->NewStringUTF("m3.channel");
        jstring value = jni_test::javaString(units);
        // setProperty answers the previous value as a new local reference, which is released at
        // once; it is null when the property was not set before.
        env->DeleteLocalRef(env->CallStaticObjectMethod(system, set, key, value));
        for (jobject ref : {static_cast<jobject>(key), static_cast<jobject>(value),
                            static_cast<jobject>(system)}) {
            env->DeleteLocalRef(ref);
        }
    }

    testing_support::TempDir m_dir;
};

// The same text is checked twice: as the bridge returns it, and again after it has gone through
// the JSON writer and a parser.
TEST_P(HostTextTest, ReachesTheAnalyticsFileAsValidUtf8) {
    setChannel(GetParam().units);
    const std::string channel = TQNativeBridge::getChannel();
    EXPECT_EQ(channel, GetParam().expected);

    std::map<std::string, std::string> params;
    TQAnalytics::getInstance()->initPlugin(params);
    TQAnalytics::getInstance()->logEventWithParameters("Channel", {{"name", channel}});
    std::ifstream in(TQAnalytics::getInstance()->getEventsFilePath());
    std::string line;
    // Only the first line is read, so the event has to be the first one in the file and has to fit
    // on one line.
    ASSERT_TRUE(std::getline(in, line));
    rapidjson::Document document;
    // By default RapidJSON copies string bytes without checking them; with this flag malformed
    // UTF-8 becomes a parse error.
    document.Parse<rapidjson::kParseValidateEncodingFlag>(line.c_str(), line.size());
    ASSERT_FALSE(document.HasParseError()) << line;
    const rapidjson::Value& name = document["params"]["name"];
    // The explicit length keeps text behind a NUL in the comparison: "Google\0Play" counts 11
    // bytes, where a C string would end after 6.
    EXPECT_EQ(std::string(name.GetString(), name.GetStringLength()), GetParam().expected);
}

// U+1F600 is the pair D83D DE00 in UTF-16 and F0 9F 98 80 in UTF-8; the surrogate cases use the
// same two units alone or swapped, and each stray unit gives one "?". The s suffix keeps the
// characters after an embedded NUL. The literal "a\xD83D" "b" is split because b is a hex digit
// and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Channels, HostTextTest,
    ::testing::Values(HostText{"Plain", u"GooglePlay", "GooglePlay"},
                      HostText{"OutsideTheBasicPlane", u"play \U0001F600", "play \xF0\x9F\x98\x80"},
                      HostText{"EmbeddedNul", u"Google\0Play"s, "Google\0Play"s},
                      // Java's UTF-8 encoder writes "?" for a surrogate without its partner.
                      HostText{"LoneHighSurrogate",
                               u"a\xD83D"
                               "b",
                               "a?b"},
                      HostText{"LoneLowSurrogate", u"a\xDE00", "a?"},
                      HostText{"PairInTheWrongOrder", u"\xDE00\xD83D", "??"}),
    [](const ::testing::TestParamInfo<HostText>& param) { return std::string(param.param.name); });

} // namespace
