#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

// Typed access to the engine's key-value store. With `encrypt` false every call goes straight
// to the store's typed operation; with `encrypt` true the value is stored as text whose bytes
// are XOR-ed with the owner's key. Lists are stored as one text: every element followed by
// the list separator.
class TQDataManager {
public:
    TQDataManager();

    std::string getStringForKey(const char* key, bool encrypt);
    std::string getStringForKeyWithDefault(const char* key, const std::string& def, bool encrypt);
    bool getBoolForKey(const char* key, bool encrypt);
    bool getBoolForKeyWithDefault(const char* key, bool def, bool encrypt);
    std::int32_t getIntegerForKey(const char* key, bool encrypt);
    std::int32_t getIntegerForKeyWithDefault(const char* key, std::int32_t def, bool encrypt);
    float getFloatForKey(const char* key, bool encrypt);
    float getFloatForKeyWithDefault(const char* key, float def, bool encrypt);

    void setStringForKey(const char* key, const std::string& text, bool encrypt);
    void setBoolForKey(const char* key, bool value, bool encrypt);
    void setIntegerForKey(const char* key, std::int32_t value, bool encrypt);
    void setFloatForKey(const char* key, float value, bool encrypt);

    // Appends the stored list to `list` (it is not cleared first). Reading stops at the first
    // empty element; a trailing fragment without a separator is ignored.
    void getVectorForKey(const char* key, std::vector<std::int32_t>& list, bool encrypt);
    void getVectorForKey(const char* key, std::vector<float>& list, bool encrypt);
    void getVectorForKey(const char* key, std::vector<bool>& list, bool encrypt);
    void getVectorForKey(const char* key, std::vector<std::string>& list, bool encrypt);
    void setVectorForKey(const char* key, const std::vector<std::int32_t>& list, bool encrypt);
    void setVectorForKey(const char* key, const std::vector<float>& list, bool encrypt);
    void setVectorForKey(const char* key, const std::vector<bool>& list, bool encrypt);
    void setVectorForKey(const char* key, const std::vector<std::string>& list, bool encrypt);

    // Writes the store to the device; false when that failed. While a save batch is open the
    // flush waits for the batch's end (and answers true).
    bool flush();

    // Changes saved while a batch is open reach the device in one flush when the outermost
    // batch ends, so values that change together (a win's stars, unlock, energy and coins)
    // are never found on the device one without the other.
    class SaveBatch {
    public:
        explicit SaveBatch(TQDataManager& data) : m_data(data) { ++m_data.m_batchDepth; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        TQDataManager& m_data;
    };

    // The XOR transform; each is its own inverse. Without a key the text is returned as is.
    std::string encryptData(const std::string& text) const;
    std::string decryptData(const std::string& text) const { return encryptData(text); }

    void setListSeparator(const std::string& separator) { m_listSeparator = separator; }
    const std::string& getListSeparator() const { return m_listSeparator; }
    // The key bytes are copied.
    void setXorKey(const void* key, std::uint32_t length);
    std::uint32_t getXorKeyLength() const { return static_cast<std::uint32_t>(m_xorKey.size()); }

    // Text forms used by the encoded values and the lists.
    static std::string intToText(std::int32_t value);
    static std::string floatToText(float value);
    // Formatted-stream parsing: a text that does not start with a number gives 0 and sets
    // `ok` false (so does a number outside the type's range).
    static std::int32_t textToInt(const std::string& text, bool& ok);
    static float textToFloat(const std::string& text, bool& ok);

protected:
    engine::KeyValueStore* m_store;

private:
    // The raw elements of a stored list, up to the first empty one.
    std::vector<std::string> readListElements(const char* key, bool encrypt);
    void writeListElements(const char* key, const std::vector<std::string>& texts, bool encrypt);
    template <class T, class Parse>
    void appendParsed(const char* key, std::vector<T>& list, bool encrypt, Parse parse);

    std::string m_listSeparator;
    std::string m_xorKey;
    int m_batchDepth = 0;
    bool m_flushWaiting = false;
};
