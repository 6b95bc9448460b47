/*
 * Gives a layout builder typed access to JSON members, with one shared way of reporting mistakes.
 * A missing member quietly yields the fallback or false, while a member of the wrong type or range
 * calls fail and yields a harmless value. Readers therefore never stop the caller: a derived class
 * sets m_nodeName before it reads a node and checks failed() before it uses the results.
 */
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/Widget.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {

// Reads typed members of one layout node. The first mistake is kept as the error (naming the
// node); later reads then return their fallbacks, so a build stops at its next check.
class LayoutFieldReader {
public:
    using Json = rapidjson::Value;

    // The first error met, "" when none.
    const std::string& error() const { return m_error; }
    bool failed() const { return !m_error.empty(); }

protected:
    // Keeps only the first message, since later ones are often consequences of it. The node name
    // is taken at the time of the call.
    void fail(const std::string& what) const {
        if (m_error.empty()) {
            m_error = "node \"" + m_nodeName + "\": " + what;
        }
    }

    float number(const Json& node, const char* key, float fallback) const {
        if (!node.HasMember(key)) {
            return fallback;
        }
        const Json& v = node[key];
        if (!v.IsNumber()) {
            fail(std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        return v.GetFloat();
    }
    bool boolean(const Json& node, const char* key, bool fallback) const {
        if (!node.HasMember(key)) {
            return fallback;
        }
        if (!node[key].IsBool()) {
            fail(std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return node[key].GetBool();
    }
    std::string string(const Json& node, const char* key, const std::string& fallback) const {
        if (!node.HasMember(key)) {
            return fallback;
        }
        if (!node[key].IsString()) {
            fail(std::string("\"") + key + "\" must be a string");
            return fallback;
        }
        return node[key].GetString();
    }
    // An array of `count` numbers.
    std::vector<float> numbers(const Json& v, const char* key, std::size_t count) const {
        // Always returns `count` elements, zeros where reading stopped, so callers can index the
        // result without checking for an error first.
        std::vector<float> out(count, 0.0f);
        if (!v.IsArray() || v.Size() != count) {
            fail(std::string("\"") + key + "\" must be an array of " + std::to_string(count) +
                 " numbers");
            return out;
        }
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            if (!v[i].IsNumber()) {
                fail(std::string("\"") + key + "\" must hold numbers");
                return out;
            }
            out[i] = v[i].GetFloat();
        }
        return out;
    }
    // True means the member is present, not that it is valid: a malformed one sets the error and
    // writes zeros to `out`. When the member is absent `out` is left alone, so callers can preset
    // a default.
    bool vec2(const Json& node, const char* key, Vec2& out) const {
        if (!node.HasMember(key)) {
            return false;
        }
        auto n = numbers(node[key], key, 2);
        out = Vec2(n[0], n[1]);
        return true;
    }
    // A number used as a whole number of low..high; out of range (or not finite) fails.
    int whole(float value, const char* key, int low, int high) const {
        // Written as a negated range test so that NaN, which fails every comparison, is refused as
        // well. The test also has to come before the cast, which is undefined for values that do
        // not fit.
        if (!(value >= static_cast<float>(low) && value <= static_cast<float>(high))) {
            fail(std::string("\"") + key + "\" must be " + std::to_string(low) + ".." +
                 std::to_string(high));
            return low;
        }
        // Fractions are dropped, not refused: 2.9 becomes 2.
        return static_cast<int>(value);
    }
    std::uint8_t byte(float value, const char* key) const {
        if (!(value >= 0 && value <= 255)) {
            fail(std::string("\"") + key + "\" values must be 0..255");
            // Only a placeholder, as the error is already set.
            return 255;
        }
        return static_cast<std::uint8_t>(value);
    }
    // [r, g, b] or [r, g, b, a] (alpha 255 when left out).
    bool color(const Json& node, const char* key, Color4B& out) const {
        if (!node.HasMember(key)) {
            return false;
        }
        const Json& v = node[key];
        // Any length other than 4 is read as a request for 3, so a two-element array fails with
        // "must be an array of 3 numbers".
        auto n = numbers(v, key, v.IsArray() && v.Size() == 4 ? 4 : 3);
        out = Color4B(byte(n[0], key), byte(n[1], key), byte(n[2], key),
                      n.size() == 4 ? byte(n[3], key) : 255);
        return true;
    }
    // An image: "file.png" (an image file) or {"frame": "name"} / {"file": "name"}. A file
    // name must be a resource name: relative, without "..".
    bool image(const Json& node, const char* key, std::string& name, TextureResType& type) const {
        if (!node.HasMember(key)) {
            return false;
        }
        const Json& v = node[key];
        // Picks out the file name from either spelling, so that one check covers both before
        // anything is written to `name`. Frame names are not paths and skip it.
        const Json* file = v.IsString() ? &v
                           : v.IsObject() && v.HasMember("file") && v["file"].IsString()
                               ? &v["file"]
                               : nullptr;
        if (file && !FileUtils::isResourceName(file->GetString())) {
            fail(std::string("\"") + key + "\" must name a file inside the resources");
            return false;
        }
        if (v.IsString()) {
            name = v.GetString();
            type = TextureResType::LOCAL;
            return true;
        }
        // "frame" is looked at before "file", so an object holding both uses the frame, though its
        // file name has still been checked.
        if (v.IsObject() && v.HasMember("frame") && v["frame"].IsString()) {
            name = v["frame"].GetString();
            type = TextureResType::PLIST;
            return true;
        }
        if (v.IsObject() && v.HasMember("file") && v["file"].IsString()) {
            name = v["file"].GetString();
            type = TextureResType::LOCAL;
            return true;
        }
        fail(std::string("\"") + key + "\" must be a file name or {\"frame\": name}");
        return false;
    }

    // Name of the node being read, used in error messages; the derived class keeps it current.
    std::string m_nodeName = "(root)";

private:
    // Mutable so that the const readers can record a mistake.
    mutable std::string m_error;
};

} // namespace engine::ui
