/*
 * Turns each logged game event into one record and sends it to a file, a sink or both. The public
 * log methods differ only in how they build the parameters and which kind they pass; they all end
 * in record(), which repairs the text, stamps the time and hands out the result. initPlugin opens
 * the way to the file; events logged before it can reach the sink alone and are not written later.
 */
#include "Classes/NativeBridge/TQAnalytics.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>

namespace {

const char* const kEventsFileName = "analytics_events.jsonl";

// The plain kind leaves the switch and shares the final return, so a value outside the enum also
// reads as "event".
const char* kindName(TQAnalyticsEvent::Kind kind) {
    switch (kind) {
    case TQAnalyticsEvent::Kind::TIMED:
        return "timed";
    case TQAnalyticsEvent::Kind::TIMED_END:
        return "timed_end";
    case TQAnalyticsEvent::Kind::EVENT:
        break;
    }
    return "event";
}

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Gives one object without a line end, for example
// {"time":1000,"event":"buy","kind":"event","params":{"item":"gem"}}. Parameters come out in key
// order, as the map sorts them; the writer escapes quotes and line breaks, so the text stays on
// one line.
std::string toJsonLine(const TQAnalyticsEvent& event) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Int64(event.timeMs);
    writer.Key("event");
    // The explicit length keeps a name with an embedded zero byte whole.
    writer.String(event.name.c_str(), static_cast<rapidjson::SizeType>(event.name.size()));
    writer.Key("kind");
    writer.String(kindName(event.kind));
    writer.Key("params");
    writer.StartObject();
    for (const auto& [key, value] : event.params) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

namespace {
engine::Singleton<TQAnalytics> s_instance;
} // namespace

TQAnalytics* TQAnalytics::getInstance() {
    return s_instance.get([] { return new TQAnalytics(); },
                          [](TQAnalytics* instance) { delete instance; });
}

void TQAnalytics::initPlugin(std::map<std::string, std::string>& params) {
    m_params = params;
    auto found = params.find("flurry_key");
    const std::string key = found != params.end() ? found->second : std::string();
    // The wrapper's own debug logging stays off; the session only needs to know a key was
    // given, so the key itself goes nowhere else.
    m_sessionStarted = true;
    engine::log("[Analytics] session started (%s key)", key.empty() ? "no" : "with");
}

void TQAnalytics::logEvent(const char* event) {
    record(event, {}, TQAnalyticsEvent::Kind::EVENT);
}

void TQAnalytics::logEvent(const char* event, const char* key, const char* value) {
    Params parameters;
    // A null key or value is stored as an empty string, because a std::string cannot be made from
    // null.
    parameters[key ? key : ""] = value ? value : "";
    record(event, parameters, TQAnalyticsEvent::Kind::EVENT);
}

void TQAnalytics::logEvent(const char* event, const char* key1, const char* value1,
                           const char* key2, const char* value2) {
    Params parameters;
    parameters[key1 ? key1 : ""] = value1 ? value1 : "";
    // If both keys are equal, this second value replaces the first.
    parameters[key2 ? key2 : ""] = value2 ? value2 : "";
    record(event, parameters, TQAnalyticsEvent::Kind::EVENT);
}

void TQAnalytics::logEventWithParameters(const char* event, const Params& parameters) {
    record(event, parameters, TQAnalyticsEvent::Kind::EVENT);
}

void TQAnalytics::logEventTimed(const char* event, bool timed) {
    record(event, {}, timed ? TQAnalyticsEvent::Kind::TIMED : TQAnalyticsEvent::Kind::EVENT);
}

void TQAnalytics::logEventWithParametersTimed(const char* event, const Params& parameters,
                                              bool timed) {
    record(event, parameters,
           timed ? TQAnalyticsEvent::Kind::TIMED : TQAnalyticsEvent::Kind::EVENT);
}

void TQAnalytics::endTimedEventWithParameters(const char* event, const Params& parameters) {
    // No matching start is looked up and no duration is computed: the end is a record of its own
    // with its own time stamp.
    record(event, parameters, TQAnalyticsEvent::Kind::TIMED_END);
}

std::string TQAnalytics::getEventsFilePath() const {
    return engine::fs_util::joinPath(engine::FileUtils::getInstance()->getWritablePath(),
                                     kEventsFileName);
}

void TQAnalytics::record(const char* event, const Params& parameters, TQAnalyticsEvent::Kind kind) {
    // Names, keys and values come from all over the game (and from the player's files): only
    // valid UTF-8 goes on, so every line of the events file is one valid JSON object.
    TQAnalyticsEvent recorded;
    recorded.name = engine::toValidUtf8(event ? event : "");
    for (const auto& [key, value] : parameters) {
        // Two keys that become equal once repaired share one entry; the later one in map order
        // wins.
        recorded.params[engine::toValidUtf8(key)] = engine::toValidUtf8(value);
    }
    recorded.kind = kind;
    recorded.timeMs = nowMs();
    if (m_sessionStarted) {
        appendToFile(recorded);
    }
    if (m_sink) {
        m_sink(recorded);
    }
}

void TQAnalytics::appendToFile(const TQAnalyticsEvent& event) const {
    const std::string path = getEventsFilePath();
    // Append mode creates the file when it is missing and keeps earlier lines; closing it after
    // each event leaves nothing buffered between events.
    std::FILE* file = std::fopen(path.c_str(), "a");
    // Only the file line is lost; record() still calls the sink afterwards.
    if (!file) {
        engine::log("[Analytics] cannot open the events file %s", path.c_str());
        return;
    }
    const std::string line = toJsonLine(event) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}
