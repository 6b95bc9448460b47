/*
 * Reads and writes typed values in the key-value store, either directly or as text that is XOR-ed
 * with the owner's key. Encoded numbers and booleans are turned into text and go through the
 * string getter and setter, so the transform is applied in one place. Lists of every type share
 * one reader and one writer, which split and join the text at the separator. The separator and the
 * key must therefore be the same when a value is read as when it was written. Flushes asked for
 * during a save batch are held back until the outermost batch ends.
 */
#include "Classes/TQDataManager.h"

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <sstream>

TQDataManager::TQDataManager() : m_store(engine::KeyValueStore::getInstance()) {}

// ---- text forms ----

std::string TQDataManager::intToText(std::int32_t value) {
    return std::to_string(value);
}

std::string TQDataManager::floatToText(float value) {
    // A stream writes six significant digits by default, so 0.1234567 is stored as 0.123457.
    std::ostringstream out;
    out << value;
    return out.str();
}

std::int32_t TQDataManager::textToInt(const std::string& text, bool& ok) {
    // Leading blanks are skipped and text after the number is not looked at: "12abc" gives 12 with
    // `ok` true.
    std::istringstream in(text);
    std::int32_t value = 0;
    in >> value;
    ok = !in.fail();
    // An out-of-range number leaves the nearest limit in `value`, so the result is chosen by `ok`
    // and becomes 0.
    return ok ? value : 0;
}

float TQDataManager::textToFloat(const std::string& text, bool& ok) {
    std::istringstream in(text);
    float value = 0;
    in >> value;
    ok = !in.fail();
    return ok ? value : 0.0f;
}

std::string TQDataManager::encryptData(const std::string& text) const {
    // The early return also keeps the modulo below from dividing by zero.
    if (m_xorKey.empty()) {
        return text;
    }
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The key repeats along the text: with a 3-byte key, bytes 0, 3 and 6 use key byte 0. The
        // length stays the same, and the result can hold zero bytes.
        out[i] = static_cast<char>(out[i] ^ m_xorKey[i % m_xorKey.size()]);
    }
    return out;
}

void TQDataManager::setXorKey(const void* key, std::uint32_t length) {
    // A null key counts as length 0, which empties the key and leaves later text unchanged. The
    // explicit length lets the key contain zero bytes.
    m_xorKey.assign(static_cast<const char*>(key), key ? length : 0);
}

// ---- single values ----

std::string TQDataManager::getStringForKey(const char* key, bool encrypt) {
    std::string raw = m_store->getStringForKey(key, "");
    return encrypt ? decryptData(raw) : raw;
}

std::string TQDataManager::getStringForKeyWithDefault(const char* key, const std::string& def,
                                                      bool encrypt) {
    // The default belongs to the plain form only; an encoded key that is not stored reads as empty
    // text.
    if (encrypt) {
        return getStringForKey(key, true);
    }
    return m_store->getStringForKey(key, def);
}

bool TQDataManager::getBoolForKey(const char* key, bool encrypt) {
    // The encoded form has to match "true" exactly; other text, and a key that is not stored,
    // reads as false.
    return encrypt ? getStringForKey(key, true) == "true" : m_store->getBoolForKey(key, false);
}

bool TQDataManager::getBoolForKeyWithDefault(const char* key, bool def, bool encrypt) {
    return encrypt ? getStringForKey(key, true) == "true" : m_store->getBoolForKey(key, def);
}

std::int32_t TQDataManager::getIntegerForKey(const char* key, bool encrypt) {
    return getIntegerForKeyWithDefault(key, 0, encrypt);
}

std::int32_t TQDataManager::getIntegerForKeyWithDefault(const char* key, std::int32_t def,
                                                        bool encrypt) {
    if (!encrypt) {
        return m_store->getIntegerForKey(key, def);
    }
    const std::string text = getStringForKey(key, true);
    bool ok = false;
    std::int32_t value = textToInt(text, ok);
    // Empty text is what a key that was never stored gives, so it reads as 0 without a log entry.
    if (!ok && !text.empty()) {
        engine::log("[TQDataManager] \"%s\": encoded value is not an integer, read as 0", key);
    }
    return value;
}

float TQDataManager::getFloatForKey(const char* key, bool encrypt) {
    return getFloatForKeyWithDefault(key, 0.0f, encrypt);
}

float TQDataManager::getFloatForKeyWithDefault(const char* key, float def, bool encrypt) {
    if (!encrypt) {
        return m_store->getFloatForKey(key, def);
    }
    const std::string text = getStringForKey(key, true);
    bool ok = false;
    float value = textToFloat(text, ok);
    // As for integers, a missing value stays quiet and only unreadable text is logged.
    if (!ok && !text.empty()) {
        engine::log("[TQDataManager] \"%s\": encoded value is not a number, read as 0", key);
    }
    return value;
}

void TQDataManager::setStringForKey(const char* key, const std::string& text, bool encrypt) {
    m_store->setStringForKey(key, encrypt ? encryptData(text) : text);
}

void TQDataManager::setBoolForKey(const char* key, bool value, bool encrypt) {
    if (encrypt) {
        setStringForKey(key, value ? "true" : "false", true);
    } else {
        m_store->setBoolForKey(key, value);
    }
}

void TQDataManager::setIntegerForKey(const char* key, std::int32_t value, bool encrypt) {
    if (encrypt) {
        setStringForKey(key, intToText(value), true);
    } else {
        m_store->setIntegerForKey(key, value);
    }
}

void TQDataManager::setFloatForKey(const char* key, float value, bool encrypt) {
    if (encrypt) {
        setStringForKey(key, floatToText(value), true);
    } else {
        m_store->setFloatForKey(key, value);
    }
}

bool TQDataManager::flush() {
    // Inside a batch the request is only remembered; true here means accepted, not yet written.
    if (m_batchDepth > 0) {
        m_flushWaiting = true;
        return true;
    }
    return m_store->flush();
}

TQDataManager::SaveBatch::~SaveBatch() {
    // With two nested batches the depth goes from 2 to 1 without a write, and from 1 to 0 with
    // one. If nobody asked for a flush meanwhile, the end of the batch writes nothing.
    if (--m_data.m_batchDepth == 0 && m_data.m_flushWaiting) {
        m_data.m_flushWaiting = false;
        m_data.m_store->flush();
    }
}

// ---- lists ----

std::vector<std::string> TQDataManager::readListElements(const char* key, bool encrypt) {
    std::vector<std::string> elements;
    const std::string text = getStringForKey(key, encrypt);
    // Searching for an empty separator would match at once at every position, so a list cannot be
    // split without one.
    if (m_listSeparator.empty()) {
        if (!text.empty()) {
            engine::log("[TQDataManager] \"%s\": no list separator set, list not read", key);
        }
        return elements;
    }
    std::size_t start = 0;
    for (;;) {
        // With ";" as separator, "3;5;" gives "3" (0 to 1) and "5" (2 to 3); then start is 4, the
        // text's size, and the loop ends with nothing left over.
        const std::size_t end = text.find(m_listSeparator, start);
        if (end == std::string::npos) {
            if (start < text.size()) {
                engine::log("[TQDataManager] \"%s\": trailing list fragment without separator "
                            "ignored",
                            key);
            }
            break;
        }
        // "a;;b;" yields only "a", and the rest is logged as dropped. "a;;" stops at the same
        // place without a log entry, since nothing follows the second separator.
        if (end == start) {
            if (end + m_listSeparator.size() < text.size()) {
                engine::log("[TQDataManager] \"%s\": empty list element %zu ends the list", key,
                            elements.size());
            }
            break;
        }
        elements.push_back(text.substr(start, end - start));
        // Steps over the whole separator, which may be longer than one character.
        start = end + m_listSeparator.size();
    }
    return elements;
}

void TQDataManager::writeListElements(const char* key, const std::vector<std::string>& texts,
                                      bool encrypt) {
    // Elements must be neither empty nor contain the separator, or reading would end the list
    // early or split them. An empty list is stored as empty text and reads back as an empty list.
    std::string joined;
    for (const std::string& text : texts) {
        joined += text;
        joined += m_listSeparator;
    }
    setStringForKey(key, joined, encrypt);
}

// The parser is passed in, so integers and floats share the loop and the log message.
template <class T, class Parse>
void TQDataManager::appendParsed(const char* key, std::vector<T>& list, bool encrypt, Parse parse) {
    const std::vector<std::string> elements = readListElements(key, encrypt);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        bool ok = false;
        T value = parse(elements[i], ok);
        if (!ok) {
            engine::log("[TQDataManager] \"%s\": list element %zu is not a number, read as 0", key,
                        i);
        }
        // An unreadable element is added as 0 rather than skipped, so the elements after it keep
        // their positions.
        list.push_back(value);
    }
}

void TQDataManager::getVectorForKey(const char* key, std::vector<std::int32_t>& list,
                                    bool encrypt) {
    appendParsed(key, list, encrypt, &TQDataManager::textToInt);
}

void TQDataManager::getVectorForKey(const char* key, std::vector<float>& list, bool encrypt) {
    appendParsed(key, list, encrypt, &TQDataManager::textToFloat);
}

void TQDataManager::getVectorForKey(const char* key, std::vector<bool>& list, bool encrypt) {
    for (const std::string& element : readListElements(key, encrypt)) {
        list.push_back(element == "true");
    }
}

void TQDataManager::getVectorForKey(const char* key, std::vector<std::string>& list, bool encrypt) {
    // The returned vector lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (std::string& element : readListElements(key, encrypt)) {
        list.push_back(std::move(element));
    }
}

void TQDataManager::setVectorForKey(const char* key, const std::vector<std::int32_t>& list,
                                    bool encrypt) {
    std::vector<std::string> texts;
    for (std::int32_t value : list) {
        texts.push_back(intToText(value));
    }
    writeListElements(key, texts, encrypt);
}

void TQDataManager::setVectorForKey(const char* key, const std::vector<float>& list, bool encrypt) {
    std::vector<std::string> texts;
    for (float value : list) {
        texts.push_back(floatToText(value));
    }
    writeListElements(key, texts, encrypt);
}

void TQDataManager::setVectorForKey(const char* key, const std::vector<bool>& list, bool encrypt) {
    std::vector<std::string> texts;
    for (bool value : list) {
        // These are the words the boolean reader compares with, so the two must change together.
        texts.push_back(value ? "true" : "false");
    }
    writeListElements(key, texts, encrypt);
}

void TQDataManager::setVectorForKey(const char* key, const std::vector<std::string>& list,
                                    bool encrypt) {
    writeListElements(key, list, encrypt);
}
