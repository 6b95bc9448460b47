// Files a player (or anyone with the phone's storage) can change: each reader gives a named log
// line and its safe value for the inputs that once crashed, stalled or misbehaved. The small
// inputs live in tests/data/hostile; the deep and the oversized ones are written here.
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/Payment/Manager.h"
#include "Classes/NativeBridge/TQServiceKeys.h"
#include "Classes/TQDate.h"
#include "Classes/TQLangManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::file_limits::kLanguageBytes;
using engine::file_limits::kLayoutBytes;
using engine::file_limits::kLevelBytes;
using engine::file_limits::kPlistBytes;

const std::string kShipped = std::string(M3_TEST_DATA_DIR) + "/hostile";

// Where a case's input comes from.
enum class Input {
    Shipped,   // tests/data/hostile/<file>
    Deep,      // <prefix> and <limit> (else 150,000) open arrays, written by the test
    Oversized, // a sparse file one byte over <limit>, written by the test
};

struct HostileCase {
    const char* name;
    const char* file; // relative to the resource root
    Input input;
    // Reads the file as the game does; true when the reader gave its safe value.
    std::function<bool(const std::string& file)> readIsSafe;
    const char* logged; // part of the log line naming the file and the reason
    std::string prefix = "";
    std::size_t limit = 0;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool levelRefused(int level) {
    return !DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level);
}

// The file is the current language's ("zh-CN"); refused, the table in place stays.
bool languageRefused(const std::string&) {
    TQLangManager* lang = TQLangManager::getInstance();
    return !lang->setLanguage(TQLangManager::LANGUAGE_CHINESE, false) &&
           lang->getCurrentLanguage() != TQLangManager::LANGUAGE_CHINESE;
}

bool layoutRefused(const std::string& file) {
    return engine::ui::LayoutReader::load(file) == nullptr;
}

bool effectRefused(const std::string& file) {
    return engine::ParticleSystemQuad::create(file) == nullptr;
}

bool sheetRefused(const std::string& file) {
    return !engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file);
}

// A saved sign-in date read back as the default date ("long ago").
bool dateIsTheDefault(const std::string& file) {
    std::string text = readText(kShipped + "/" + file);
    text.erase(text.find_last_not_of('\n') + 1);
    engine::KeyValueStore::getInstance()->setStringForKey("last_sign", text);
    const double read = TQDate::getInstance()->getTimeByKey("last_sign")->getTime();
    return read == static_cast<double>(TQDate::converStringToTime(
                       TQDate::kDefaultDateText, TQDateObject::sharedTimezoneOffset()));
}

// A text whose placeholder asks for a huge width or precision is not formatted, though its
// kind matches the argument: "score_text" takes a number, "score_wide" an integer.
bool formatRefused(const std::string& key) {
    engine::FileUtils::getInstance()->setResourceRoot(kShipped + "/lang-precision");
    if (!TQLangManager::getInstance()->setLanguage(TQLangManager::LANGUAGE_CHINESE, false)) {
        return false;
    }
    engine::ui::Text* text = engine::ui::Text::create();
    text->setString("before");
    if (key == "score_text") {
        UIUtils::setTextWithKeyAndFormat(text, key, 1.5);
    } else {
        UIUtils::setTextWithKeyAndFormat(text, key, 1);
    }
    return text->getString() == "before";
}

// The catalogue and the service keys are read by path.
std::string pathOf(const std::string& file) {
    return engine::FileUtils::getInstance()->getResourceRoot() + "/" + file;
}

const HostileCase kCases[] = {
    // Deep nesting: refused by depth, without recursion.
    {"LevelDeepNesting", "maps/m1801.json", Input::Deep, [](auto&) { return levelRefused(1801); },
     "maps/m1801.json: key \"\" not valid JSON: nested deeper than 64 levels"},
    {"LanguageDeepNesting", "langres/GameResources.zh-CN.json", Input::Deep, languageRefused,
     "GameResources.zh-CN.json is not valid JSON: nested deeper than 64 levels",
     "{\"Resources\": {\"x\": "},
    {"CatalogueDeepNesting", "catalogue.json", Input::Deep,
     [](const std::string& file) {
         TQPayment::Loader loader(pathOf(file).c_str());
         std::unique_ptr<TQPayment::Manager> manager(loader.getManager());
         return manager->getProducts().empty();
     },
     "catalogue.json is not valid JSON (nested deeper than 64 levels)"},
    {"ServiceKeysDeepNesting", "services.json", Input::Deep,
     [](const std::string& file) {
         setenv("M3_SERVICES_FILE", pathOf(file).c_str(), 1);
         const bool empty = TQServiceKeys::load().value("flurry_key").empty();
         unsetenv("M3_SERVICES_FILE");
         return empty;
     },
     "services.json is not a JSON object", "{\"flurry_key\": ", 60000}, // under its 64 KiB
    // Numbers that reserve, print or convert without bound.
    {"EffectMaxParticles", "particle-max.plist", Input::Shipped, effectRefused,
     "particle-max.plist: \"maxParticles\" 2147483647 is more than 10000"},
    {"EffectMaxParticlesRealPast64Bits", "particle-real-huge.plist", Input::Shipped, effectRefused,
     "\"maxParticles\" 9223372036854775807 is more than 10000"},
    {"PlaceholderPrecision", "score_text", Input::Shipped, formatRefused,
     "text \"score_text\" does not match its format arguments"},
    {"PlaceholderWidth", "score_wide", Input::Shipped, formatRefused,
     "text \"score_wide\" does not match its format arguments"},
    {"LayoutTagNotAnInteger", "layout-tag.csb", Input::Shipped, layoutRefused,
     "layout-tag.csb: node \"root\": \"tag\" must be an integer"},
    {"LayoutOutlineSize", "layout-outline.csb", Input::Shipped, layoutRefused,
     "layout-outline.csb: node \"title\": \"size\" must be 0..64"},
    {"SheetIntegerPast64Bits", "sheet-integer-huge.plist", Input::Shipped, sheetRefused,
     "sheet-integer-huge.plist: line 8: <integer> out of the 64-bit range"},
    {"SheetRealNan", "sheet-real-nan.plist", Input::Shipped, sheetRefused,
     "sheet-real-nan.plist: line 8: <real> holds no number: \"nan\""},
    {"LevelStar3ScoreNearIntMax", "maps/m1803.json", Input::Shipped,
     [](auto&) { return levelRefused(1803); },
     "maps/m1803.json: key \"Star3Score\" must be 1..2000000000"},
    {"DateYearIntMin", "date-year-min.txt", Input::Shipped, dateIsTheDefault,
     "\"last_sign\": saved date out of range"},
    {"DateMonthIntMin", "date-month-min.txt", Input::Shipped, dateIsTheDefault,
     "\"last_sign\": saved date out of range"},
    // Gem codes outside the vocabulary, named by cell.
    {"LevelGemCodeTransient", "maps/m1802.json", Input::Shipped,
     [](auto&) { return levelRefused(1802); },
     "key \"Gems\" cell 12 (row 1, column 3): 125 is not a gem code"},
    {"LevelGemCodeNegative", "maps/m1804.json", Input::Shipped,
     [](auto&) { return levelRefused(1804); },
     "key \"Gems\" cell 89 (row 9, column 8): -2147483648 is not a gem code"},
    // Files over their limit: refused by size before a byte is read.
    {"LevelOversized", "maps/m1805.json", Input::Oversized,
     [](auto&) { return levelRefused(1805); }, "maps/m1805.json: larger than 262144 bytes", "",
     kLevelBytes},
    {"LanguageOversized", "langres/GameResources.zh-CN.json", Input::Oversized, languageRefused,
     "GameResources.zh-CN.json is larger than 4194304 bytes", "", kLanguageBytes},
    {"LayoutOversized", "big.csb", Input::Oversized, layoutRefused,
     "cannot load big.csb: larger than 4194304 bytes", "", kLayoutBytes},
    {"SheetOversized", "big.plist", Input::Oversized, sheetRefused,
     "sprite sheet big.plist: larger than 8388608 bytes", "", kPlistBytes},
    {"EffectOversized", "big.plist", Input::Oversized, effectRefused,
     "particle system big.plist: larger than 8388608 bytes", "", kPlistBytes},
    // File names that leave the resources.
    {"LayoutImageAbsolute", "layout-image-absolute.csb", Input::Shipped, layoutRefused,
     "node \"picture\": \"image\" must name a file inside the resources"},
    {"SheetTextureAbsolute", "sheet-texture-absolute.plist", Input::Shipped, sheetRefused,
     "sheet-texture-absolute.plist: texture name outside the resources refused: /etc/hostname"},
    {"EffectTextureAbsolute", "particle-texture-absolute.plist", Input::Shipped,
     [](const std::string& file) {
         auto* effect = engine::ParticleSystemQuad::create(file);
         return effect && !effect->getTexture();
     },
     "texture name outside the resources refused: /etc/hostname"},
    {"LayoutFontAbsolute", "layout-font-absolute.csb", Input::Shipped,
     [](const std::string& file) {
         engine::Node* root = engine::ui::LayoutReader::load(file);
         auto* text = dynamic_cast<engine::ui::Text*>(root);
         return text && text->getFontPath().empty(); // drawn with the default font
     },
     "[Font] font name outside the resources refused: /usr/share/fonts"},
};

class HostileFiles : public testing_support::SceneFixture,
                     public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::installTestClock(1267780023, 0);
        engine::KeyValueStore::getInstance()->setDataDirectory(m_store.path());
        TQLangManager::getInstance(); // its first use adds "langres" and loads English
    }
    void TearDown() override {
        engine::setClock(nullptr);
        SceneFixture::TearDown();
    }

    // The resource root holding the case's file, written there unless it ships.
    std::string prepare(const HostileCase& c) {
        if (c.input == Input::Shipped) {
            return kShipped;
        }
        const std::string path = m_written.file(c.file);
        const std::string folder = path.substr(0, path.rfind('/'));
        ::mkdir(folder.c_str(), 0700);
        if (c.input == Input::Deep) {
            std::ofstream(path, std::ios::binary)
                << c.prefix << std::string(c.limit ? c.limit : 150000, '[');
        } else {
            std::ofstream(path, std::ios::binary).close();
            EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.limit + 1)), 0);
        }
        return m_written.path();
    }

    testing_support::TempDir m_store;
    testing_support::TempDir m_written;
};

TEST_P(HostileFiles, AreRefusedOrBoundedWithANamedLogLine) {
    const HostileCase& c = GetParam();
    const std::string root = prepare(c);
    engine::FileUtils::getInstance()->setResourceRoot(root);
    EXPECT_TRUE(c.readIsSafe(c.file));
    EXPECT_TRUE(logContains(c.logged)) << ::testing::PrintToString(logLines());
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileFiles, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Saved data, not a file: a maximum energy of INT_MAX once overflowed the recovery sum.
TEST(HostileSavedData, MaximumEnergyOfIntMaxRecoversWithoutOverflow) {
    engine::TestClock* clock = engine::installTestClock(1267780023, 0);
    EnergyManager* energy = EnergyManager::getInstance();
    energy->setMaxPower(INT_MAX);
    energy->setLastRecoveryTime(1267780023);
    energy->setPower(INT_MAX - 1);
    clock->advance(10 * EnergyManager::kRecoveryInterval);
    energy->checkPowerRecovery(nullptr);
    EXPECT_EQ(energy->getPower(), INT_MAX);
    engine::setClock(nullptr);
}

} // namespace
