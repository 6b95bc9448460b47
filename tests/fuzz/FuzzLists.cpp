// The saved "$$$" lists (plain and XOR-encoded) and the saved date texts. Lists read back what
// they were written as; a date that reads whole converts back to the same text's time.
#include "Classes/TQDataManager.h"
#include "Classes/TQDate.h"
#include "engine/platform/Clock.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/support/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> writeAndRead(TQDataManager& data, const std::vector<T>& list, bool encrypt) {
    data.setVectorForKey("copy", list, encrypt);
    std::vector<T> again;
    data.getVectorForKey("copy", again, encrypt);
    return again;
}

template <class T> bool sameList(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0 &&
                !(std::isnan(a[i]) && std::isnan(b[i]))) {
                return false;
            }
        } else if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// A list read back is written and read back the same. Numbers are written with six significant
// digits, so a float list is the same from its first trip on.
template <class T> void checkRoundTrip(TQDataManager& data, const char* key, bool encrypt) {
    std::vector<T> list;
    data.getVectorForKey(key, list, encrypt);
    std::vector<T> again = writeAndRead(data, list, encrypt);
    if constexpr (std::is_floating_point_v<T>) {
        list = again;
        again = writeAndRead(data, list, encrypt);
    }
    fuzz::require(sameList(list, again), "a list read back is written and read back the same");
}

void checkDate(const std::string& text) {
    engine::KeyValueStore::getInstance()->setStringForKey("last_sign", text);
    (void)TQDate::getInstance()->getTimeByKey("last_sign");
    int matched = 0;
    const std::int64_t seconds = TQDate::converStringToTime(text, 0, &matched);
    if (matched == 6 && seconds >= std::numeric_limits<std::int32_t>::min() &&
        seconds <= std::numeric_limits<std::int32_t>::max()) {
        const std::string written = TQDate::convertTimeToString(seconds);
        fuzz::require(TQDate::converStringToTime(written, 0) == seconds,
                      "a saved date reads back as the same time");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::setUpEngine();
        engine::installTestClock(1267780023, 0);
        engine::KeyValueStore::getInstance()->setDataDirectory(fuzz::scratchFile("lists"));
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    // The first byte picks plain or encoded storage; the rest is the stored text.
    const bool encrypt = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::LogLines quiet;
    TQDataManager manager;
    manager.setListSeparator("$$$");
    const char key[] = "m3-fuzz-key";
    manager.setXorKey(key, sizeof key - 1);
    engine::KeyValueStore::getInstance()->setStringForKey("list", text);
    checkRoundTrip<std::int32_t>(manager, "list", encrypt);
    checkRoundTrip<float>(manager, "list", encrypt);
    checkRoundTrip<bool>(manager, "list", encrypt);
    checkRoundTrip<std::string>(manager, "list", encrypt);
    checkDate(text);
    fuzz::drainPool(); // the dates read are auto-released
    return 0;
}
