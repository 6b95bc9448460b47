#pragma once

#include <map>
#include <string>

// The services' keys and ids (ad units, analytics key, store public key, sharing application
// key) are settings of whoever builds and publishes the game, never part of the code. They are
// read from the settings file "services.json" in the data directory (or the file named by
// M3_SERVICES_FILE) and from the environment, which wins over the file:
//
//   file key           environment variable
//   "admob_banner"     M3_ADMOB_BANNER
//   "admob_fullscreen" M3_ADMOB_FULLSCREEN
//   "flurry_key"       M3_FLURRY_KEY
//   "public_key"       M3_STORE_PUBLIC_KEY
//   "share_app_key"    M3_SHARE_APP_KEY
//
// A key set nowhere is "". Values are never logged; only which ones are missing.
class TQServiceKeys {
public:
    using Params = std::map<std::string, std::string>;

    // Reads the file and the environment.
    static TQServiceKeys load();

    // The maps start-up hands to the services.
    Params advertising() const; // "admob_fullscreen", "admob_banner"
    Params analytics() const;   // "flurry_key"
    Params store() const;       // "public_key"
    std::string sharingAppKey() const { return value("share_app_key"); }

    std::string value(const std::string& key) const;

private:
    Params m_values;
};
