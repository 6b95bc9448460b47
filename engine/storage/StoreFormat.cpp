// The store file's byte layout (docs/formats.md, "Key-value store").
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StoreFile.h"

#include <cstring>

namespace engine {

namespace {

// Four characters with no terminating null, so the code writes and compares them by sizeof and
// never as a C string.
constexpr char kMagic[4] = {'M', '3', 'K', 'V'};
constexpr std::uint32_t kVersion = 1;
// The magic is at byte 0, the version at 4, the payload size at 8 and the payload's CRC at 12, so
// the payload starts at 16.
constexpr std::size_t kHeaderSize = 16;

// Shifting puts the lowest byte first whatever the machine's own order: 0x01020304 is appended as
// 04 03 02 01.
void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

std::uint32_t getU32(const char* data) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Going through unsigned char prevents sign extension; where char is signed, a byte of
        // 0xFF would otherwise become -1 and set the higher bits too.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    return value;
}

// Reads the payload front to back; every read checks the bytes left.
class Reader {
public:
    // Keeps a pointer into `bytes`, so that string must outlive the reader unchanged. `start` must
    // not exceed its size, because the count of bytes left is an unsigned subtraction.
    explicit Reader(const std::string& bytes, std::size_t start)
        : m_data(bytes.data()), m_pos(start), m_end(bytes.size()) {}

    bool u8(std::uint8_t& out) {
        if (m_end - m_pos < 1) {
            return false;
        }
        out = static_cast<std::uint8_t>(m_data[m_pos++]);
        return true;
    }
    bool u32(std::uint32_t& out) {
        if (m_end - m_pos < 4) {
            return false;
        }
        out = getU32(m_data + m_pos);
        m_pos += 4;
        return true;
    }
    bool bytes(std::string& out) {
        std::uint32_t length = 0;
        // The length is compared with the bytes left, not added to m_pos, so a huge value cannot
        // wrap around and pass.
        if (!u32(length) || m_end - m_pos < length) {
            return false;
        }
        out.assign(m_data + m_pos, length);
        m_pos += length;
        return true;
    }
    bool atEnd() const { return m_pos == m_end; }

private:
    const char* m_data;
    std::size_t m_pos;
    std::size_t m_end;
};

} // namespace

// The payload is built first because the header holds its size and checksum. One entry with the
// key "a" and a Bool takes 4 (count) + 4 (key length) + 1 + 1 (type) + 1 = 11 bytes, which makes a
// 27-byte file.
std::string KeyValueStore::encode(const Entries& entries) {
    std::string payload;
    putU32(payload, static_cast<std::uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        putU32(payload, static_cast<std::uint32_t>(key.size()));
        payload += key;
        payload.push_back(static_cast<char>(value.type));
        switch (value.type) {
        case Type::Bool:
            payload.push_back(value.boolValue ? 1 : 0);
            break;
        case Type::Integer:
            putU32(payload, static_cast<std::uint32_t>(value.intValue));
            break;
        case Type::Float: {
            std::uint32_t bits = 0;
            // Copies the bit pattern, so decode restores the very same float with no rounding
            // through text.
            std::memcpy(&bits, &value.floatValue, sizeof bits);
            putU32(payload, bits);
            break;
        }
        case Type::String:
            putU32(payload, static_cast<std::uint32_t>(value.stringValue.size()));
            payload += value.stringValue;
            break;
        }
    }
    std::string out(kMagic, sizeof kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    putU32(out, store_file::crc32(payload.data(), payload.size()));
    out += payload;
    return out;
}

// Entries are collected in a local and moved to `out` at the very end, so a failed decode leaves
// `out` as it was and sets `reason`.
bool KeyValueStore::decode(const std::string& bytes, Entries& out, std::string& reason) {
    // Must come first: the reads at fixed offsets below and the subtraction of kHeaderSize rely on
    // a whole header.
    if (bytes.size() < kHeaderSize) {
        reason = bytes.empty() ? "empty file" : "truncated header";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        reason = "not a settings file";
        return false;
    }
    if (getU32(bytes.data() + 4) != kVersion) {
        reason = "unknown version";
        return false;
    }
    const std::uint32_t size = getU32(bytes.data() + 8);
    if (bytes.size() - kHeaderSize < size) {
        reason = "truncated";
        return false;
    }
    if (bytes.size() - kHeaderSize > size) {
        reason = "trailing bytes";
        return false;
    }
    if (store_file::crc32(bytes.data() + kHeaderSize, size) != getU32(bytes.data() + 12)) {
        reason = "checksum mismatch";
        return false;
    }

    Reader reader(bytes, kHeaderSize);
    Entries entries;
    std::uint32_t count = 0;
    if (!reader.u32(count)) {
        reason = "malformed contents";
        return false;
    }
    // The count reserves nothing; one that is too large simply fails at the first read past the
    // end.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key;
        std::uint8_t type = 0;
        Value value;
        bool ok = reader.bytes(key) && reader.u8(type);
        if (ok) {
            value.type = static_cast<Type>(type);
            std::uint32_t word = 0;
            std::uint8_t byte = 0;
            switch (value.type) {
            case Type::Bool:
                // Only 0 and 1 are accepted, the two bytes encode writes for a Bool.
                ok = reader.u8(byte) && byte <= 1;
                value.boolValue = byte == 1;
                break;
            case Type::Integer:
                ok = reader.u32(word);
                value.intValue = static_cast<std::int32_t>(word);
                break;
            case Type::Float:
                ok = reader.u32(word);
                std::memcpy(&value.floatValue, &word, sizeof word);
                break;
            case Type::String:
                ok = reader.bytes(value.stringValue);
                break;
            default:
                ok = false;
                break;
            }
        }
        if (!ok) {
            reason = "malformed contents";
            return false;
        }
        entries[key] = std::move(value);
    }
    // Bytes left over after the last entry mean that the count and the contents disagree.
    if (!reader.atEnd()) {
        reason = "malformed contents";
        return false;
    }
    out = std::move(entries);
    return true;
}

} // namespace engine
