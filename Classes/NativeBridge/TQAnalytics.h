#pragma once

#include <functional>
#include <map>
#include <string>

// One analytics event as the game hands it to the analytics service.
struct TQAnalyticsEvent {
    enum class Kind {
        EVENT,     // a plain event
        TIMED,     // a timed event begins
        TIMED_END, // a timed event ends
    };

    std::string name;
    std::map<std::string, std::string> params;
    Kind kind = Kind::EVENT;
    long long timeMs = 0; // wall-clock time stamp, milliseconds since the epoch
};

// Records the game's named events with string parameters. Each event is written as one JSON
// line (name, parameters, kind, time stamp) to "analytics_events.jsonl" in the data directory
// once a session has been started with initPlugin; a developer can read that file. Names,
// keys and values are kept as valid UTF-8 (a malformed sequence becomes U+FFFD), so every line
// is one valid JSON object. Events are also handed to an optional sink, which tests use to
// read what the game logged.
class TQAnalytics {
public:
    using Params = std::map<std::string, std::string>;
    using EventSink = std::function<void(const TQAnalyticsEvent& event)>;

    static TQAnalytics* getInstance();

    // Starts the analytics session with params["flurry_key"] ("" when absent). The key is
    // handed to the service only; it is never logged nor written to the events file.
    void initPlugin(std::map<std::string, std::string>& params);

    void logEvent(const char* event);
    void logEvent(const char* event, const char* key, const char* value);
    void logEvent(const char* event, const char* key1, const char* value1, const char* key2,
                  const char* value2);
    void logEventWithParameters(const char* event, const Params& parameters);
    void logEventTimed(const char* event, bool timed);
    void logEventWithParametersTimed(const char* event, const Params& parameters, bool timed);
    void endTimedEventWithParameters(const char* event, const Params& parameters);

    // Every event, whether or not a session has started, goes to the sink. An empty sink
    // removes it.
    void setEventSink(EventSink sink) { m_sink = std::move(sink); }

    bool isSessionStarted() const { return m_sessionStarted; }
    // Full path of the events file in the current data directory.
    std::string getEventsFilePath() const;

private:
    TQAnalytics() = default;
    void record(const char* event, const Params& parameters, TQAnalyticsEvent::Kind kind);
    void appendToFile(const TQAnalyticsEvent& event) const;

    std::map<std::string, std::string> m_params; // kept from start-up, not read
    bool m_sessionStarted = false;
    EventSink m_sink;
};
