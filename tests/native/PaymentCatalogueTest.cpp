/*
 * Tests the payment catalogue from its JSON text to the lookups the game makes, then the manager,
 * the consumable product and the in-app purchase front end. The fixture tests write a
 * PaymentConfig.json into a temporary resource root, have Loader build a Manager from it, and
 * check the ids, aliases, products and log lines that result. The remaining tests build a Manager
 * or a product directly, or start TQIAPManager on the shipped assets. The resource root and the
 * log sink are process-wide, so a test that changes them has to put them back.
 */
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/TQIAPManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

using TQPayment::Loader;
using TQPayment::Manager;
using TQPayment::Product;
using TQPayment::ProductConsumable;

// Satisfies the manager's demand for a delegate and ignores the results. The other delegate events
// have default bodies, so only these two need overriding.
struct NullDelegate : TQPayment::ManagerDelegate {
    void onPurchaseSucceed(Manager*, Product*) override {}
    void onPurchaseFail(Manager*) override {}
};

// Catalogues written into a temporary resource folder.
class PaymentCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root belongs to a singleton, so the old value is kept for TearDown; later tests
        // would otherwise look for resources in a deleted folder.
        m_oldRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(m_dir.path());
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before load() reads it. A second call replaces the previous catalogue.
    void write(const std::string& text) { std::ofstream(m_dir.file("PaymentConfig.json")) << text; }
    // The loader is gone once the statement ends, while the manager lives on in the returned
    // pointer, which deletes it.
    std::unique_ptr<Manager> load() {
        return std::unique_ptr<Manager>(Loader("PaymentConfig.json").getManager());
    }
    // Matches any part of a line, so callers can give just the telling words of a message.
    bool logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    testing_support::TempDir m_dir;
    std::string m_oldRoot;
    std::vector<std::string> m_log;
};

TEST_F(PaymentCatalogueTest, ShippedCatalogueHoldsTheFourGemPacks) {
    // Replaces the temporary root from SetUp with the real assets for this test; TearDown restores
    // the root saved earlier.
    engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
    std::unique_ptr<Manager> manager = load();
    struct Pack {
        const char* alias;
        float quantity;
    };
    const Pack packs[] = {{"gem300", 300}, {"gem800", 800}, {"gem2000", 2000}, {"gem10000", 10000}};
    // Stops the test on a wrong count, because the loop below indexes the id list up to 3.
    ASSERT_EQ(manager->getProductIds().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        ProductConsumable* product = manager->getProductConsumable(packs[i].alias);
        ASSERT_NE(product, nullptr) << packs[i].alias;
        EXPECT_EQ(product->getUnitQuantity(), packs[i].quantity);
        // The id list follows the order of the catalogue, so pack i must sit at position i.
        EXPECT_EQ(manager->getProductIds()[i], product->getProductId());
        EXPECT_EQ(manager->getAliasByProductId(product->getProductId().c_str()), packs[i].alias);
    }
}

TEST_F(PaymentCatalogueTest, UnknownTypeIsSkippedAndZeroQuantityStillAdded) {
    write(R"([
        {"name": "a", "type": "consumable", "productIds": {"android_google": "id.a"}, "quantity": 5},
        {"name": "b", "type": "subscription", "productIds": {"android_google": "id.b"}, "quantity": 5},
        {"name": "c", "type": "consumable", "productIds": {"android_google": "id.c"}, "quantity": 0},
        {"name": "d", "type": "non-consumable", "productIds": {"android_google": "id.d"}},
        {"name": "e", "type": "consumable", "productIds": {"android_google": "id.e"}, "quantity": 2.5},
        null,
        {"name": "f", "type": "consumable", "productIds": {"android_google": "id.f"}, "quantity": 1}
    ])");
    std::unique_ptr<Manager> manager = load();
    // "b" falls out for its type and "f" because it stands after the null. "c" stays despite its
    // zero quantity, which leaves a, c, d and e in file order.
    EXPECT_EQ(manager->getProductIds(), (std::vector<std::string>{"id.a", "id.c", "id.d", "id.e"}));
    EXPECT_FALSE(manager->hasProduct("b"));
    EXPECT_TRUE(logged("unknown product type"));
    EXPECT_TRUE(logged("consumable quantity must be greater than 0"));
    ASSERT_NE(manager->getProductConsumable("c"), nullptr);
    // The quantity check only reports: the product is in the catalogue with the 0 it was given.
    EXPECT_EQ(manager->getProductConsumable("c")->getUnitQuantity(), 0);
    // A non-consumable is a plain product; real quantities are kept as given.
    EXPECT_EQ(manager->getProductConsumable("d"), nullptr);
    EXPECT_NE(manager->getProduct("d"), nullptr);
    // This lookup uses the store id instead of the alias; both kinds of name are accepted. 2.5 has
    // an exact float value, so plain equality works.
    EXPECT_EQ(manager->getProductConsumable("id.e")->getUnitQuantity(), 2.5f);
    // Reading stops at the first null element.
    EXPECT_FALSE(manager->hasProduct("f"));
}

TEST_F(PaymentCatalogueTest, SecondElementWithAKnownAliasKeepsTheFirstProduct) {
    write(R"([
        {"name": "gem300", "type": "consumable", "productIds": {"android_google": "first"}, "quantity": 300},
        {"name": "gem300", "type": "consumable", "productIds": {"android_google": "second"}, "quantity": 1}
    ])");
    std::unique_ptr<Manager> manager = load();
    EXPECT_EQ(manager->getProduct("gem300")->getProductId(), "first");
    // The second product is not lost: it is still found by its id and still listed for the store.
    // Only the alias stays with the first one.
    EXPECT_NE(manager->getProduct("second"), nullptr);
    EXPECT_EQ(manager->getProductIds(), (std::vector<std::string>{"first", "second"}));
    // No alias points to the second product, so the reverse lookup gives an empty string.
    EXPECT_EQ(manager->getAliasByProductId("second"), "");
    EXPECT_TRUE(logged("product alias already known"));
}

TEST_F(PaymentCatalogueTest, SecondElementWithAKnownIdKeepsTheFirstProduct) {
    // The aliases are listed as b, then a, so that file order and key order differ and the last
    // check can tell them apart.
    write(R"([
        {"name": "b", "type": "consumable", "productIds": {"android_google": "same"}, "quantity": 300},
        {"name": "a", "type": "non-consumable", "productIds": {"android_google": "same"}}
    ])");
    std::unique_ptr<Manager> manager = load();
    EXPECT_TRUE(logged("product id already known"));
    // Both aliases name the first product; the id goes to the store once.
    ASSERT_NE(manager->getProductConsumable("a"), nullptr);
    // Compares pointers: the second element created no product of its own but became another alias
    // of the first.
    EXPECT_EQ(manager->getProduct("a"), manager->getProduct("b"));
    // The first element also decides type and quantity, so "a" is a consumable of 300 although its
    // own element says non-consumable.
    EXPECT_EQ(manager->getProductConsumable("same")->getUnitQuantity(), 300);
    EXPECT_EQ(manager->getProductIds(), (std::vector<std::string>{"same"}));
    EXPECT_EQ(manager->getProducts().size(), 1u);
    // The alias map is walked in key order.
    EXPECT_EQ(manager->getAliasByProductId("same"), "a");
}

TEST_F(PaymentCatalogueTest, LookupsByIdAliasAndUnknownNames) {
    write(
        R"([{"name": "gem800", "type": "consumable", "productIds": {"android_google": "pack.800"}, "quantity": 800}])");
    std::unique_ptr<Manager> manager = load();
    EXPECT_EQ(manager->getProduct("gem800"), manager->getProduct("pack.800"));
    // Drops the lines from loading and from the successful lookups, so the failure message must
    // come from the next call.
    m_log.clear();
    EXPECT_EQ(manager->getProduct("gem999"), nullptr);
    EXPECT_TRUE(logged("******* Manager getProduct FAILED *******"));
    EXPECT_FALSE(manager->hasProduct("gem999"));
    EXPECT_EQ(manager->getAliasByProductId("pack.999"), "");
    // A null id is accepted and treated like an unknown one.
    EXPECT_EQ(manager->getAliasByProductId(nullptr), "");
}

TEST_F(PaymentCatalogueTest, StoreStepsAreLogged) {
    write(
        R"([{"name": "gem800", "type": "consumable", "productIds": {"android_google": "pack.800"}, "quantity": 800}])");
    std::unique_ptr<Manager> manager = load();
    EXPECT_TRUE(logged("init product Id: pack.800"));
    EXPECT_TRUE(logged("Add Product : gem800 , pack.800"));
    // The checks below compare the whole log, so each lookup has to start with an empty one.
    m_log.clear();
    manager->getProduct("gem800");
    EXPECT_EQ(m_log, (std::vector<std::string>{"******* Manager getProduct *******",
                                               "Get Product By Id or Alias : gem800"}));
    m_log.clear();
    manager->getAliasByProductId("pack.800");
    EXPECT_EQ(m_log,
              (std::vector<std::string>{"******* getAliasByProductId : pack.800 *******",
                                        "******* getAliasByProductId AliasId : gem800 *******"}));
}

TEST_F(PaymentCatalogueTest, UnreadableCatalogueLeavesTheStoreEmptyAndNamesTheFile) {
    const std::vector<std::string> contents = {
        "",                                   // no file at all (written below as absent)
        "[{\"name\": \"gem300\", \"type\": ", // cut short
        "{\"name\": \"gem300\"}",             // not a list
        "not json",
    };
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (i == 0) {
            // The folder is new for this test, so there is normally nothing to delete, and the
            // result of remove can be ignored.
            std::remove(m_dir.file("PaymentConfig.json").c_str());
        } else {
            write(contents[i]);
        }
        m_log.clear();
        // Loading hands back a manager even when the catalogue cannot be read, so callers get an
        // empty store and not a null pointer.
        std::unique_ptr<Manager> manager = load();
        EXPECT_TRUE(manager->getProducts().empty()) << i;
        // The message must name the file; the index tells which of the four contents failed.
        EXPECT_TRUE(logged("PaymentConfig.json")) << i;
        EXPECT_EQ(manager->getProduct("gem300"), nullptr);
    }
}

TEST_F(PaymentCatalogueTest, ElementsWithoutAStoreIdAreSkipped) {
    // The elements fail in different ways: "a" has ids for another store only, "b" has no ids, the
    // bare text is no object, and the id of "n" is a number. Unlike a null element, none of them
    // ends the reading, so "c" and "e" are still reached.
    write(R"([
        {"name": "a", "type": "consumable", "productIds": {"other_store": "x"}, "quantity": 1},
        {"name": "b", "type": "consumable", "quantity": 1},
        "text",
        {"name": "n", "type": "consumable", "productIds": {"android_google": 7}, "quantity": 1},
        {"name": "c", "type": "consumable", "productIds": {"android_google": "id.c"}, "quantity": 1},
        {"name": "e", "type": "non-consumable", "productIds": {"android_google": ""}}
    ])");
    std::unique_ptr<Manager> manager = load();
    // An empty id is still an id: only a missing or non-text one skips the element.
    EXPECT_EQ(manager->getProductIds(), (std::vector<std::string>{"id.c", ""}));
    EXPECT_FALSE(manager->hasProduct("n"));
    // Has to stop the test on null, since the next line dereferences the product.
    ASSERT_NE(manager->getProduct("e"), nullptr);
    EXPECT_EQ(manager->getProduct("e")->getProductId(), "");
}

// A NUL inside an id or a name would cut it short wherever it is passed as a C text.
TEST_F(PaymentCatalogueTest, IdsAndNamesHoldingANulAreRefused) {
    std::ifstream hostile(std::string(M3_TEST_DATA_DIR) + "/hostile/catalogue-nul-id.json");
    // The catalogue is copied into the temporary root so that it goes through the same loader path
    // as the other tests.
    std::stringstream text;
    text << hostile.rdbuf();
    write(text.str());
    std::unique_ptr<Manager> manager = load();
    EXPECT_EQ(manager->getProductIds(), (std::vector<std::string>{"gem_pack_300"}));
    // Neither the alias nor the id of a refused element may lead to a product, not even in the
    // shortened form that ends before the NUL.
    EXPECT_EQ(manager->getProduct("gem800"), nullptr);
    EXPECT_EQ(manager->getProduct("gem_pack_800"), nullptr);
    EXPECT_EQ(manager->getProduct("gem2000"), nullptr);
    // The log shows the NUL as the visible characters \x00, so the rest of the id after it, here
    // "x", is still readable.
    EXPECT_TRUE(logged("[Payment] catalogue element refused: its store product id holds a NUL: "
                       "gem_pack_800\\x00x"));
    EXPECT_TRUE(logged("[Payment] catalogue element refused: its name holds a NUL: gem2000\\x00x"));
}

TEST(PaymentManagerTest, StartingWithoutADelegateThrowsTheOneException) {
    Manager manager;
    try {
        manager.startService("key");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "payment delegate must be set!");
    }
    // The exception leaves the manager unstarted, so the same object can be started below once it
    // has a delegate.
    EXPECT_FALSE(manager.isStarted());

    // Everything else without a delegate is an assertion report, not an exception.
    manager.addProduct(new ProductConsumable("id", 1), "alias");
    EXPECT_NO_THROW(manager.purchase("alias"));
    EXPECT_NO_THROW(manager.getProduct("alias")->purchase());

    NullDelegate delegate;
    manager.setDelegate(&delegate);
    // The same call that threw above succeeds now that a delegate is set.
    EXPECT_NO_THROW(manager.startService("key"));
    EXPECT_TRUE(manager.isStarted());
    EXPECT_NO_THROW(manager.startService("key")); // already started: reported only
    manager.stopService();
    EXPECT_FALSE(manager.isStarted());
}

// The list is written without blanks, and a quote inside an id is escaped: q"uote becomes
// "q\"uote". No ids give an empty array.
TEST(PaymentManagerTest, StoreListIsACompactJsonArray) {
    EXPECT_EQ(Manager::productIdsToJson({}), "[]");
    EXPECT_EQ(Manager::productIdsToJson({"a", "b"}), R"(["a","b"])");
    EXPECT_EQ(Manager::productIdsToJson({"q\"uote"}), R"(["q\"uote"])");
}

TEST(PaymentManagerTest, ConsumableCountsPurchasesUntilConsumed) {
    ProductConsumable product("id", 800);
    EXPECT_FALSE(product.hasBeenPurchased());
    product.onHasBeenPurchased();
    product.onHasBeenPurchased();
    EXPECT_TRUE(product.hasBeenPurchased());
    // Each purchase adds one unit quantity, so two purchases of 800 make 1600.
    EXPECT_EQ(product.getQuantity(), 1600);
    product.consume();
    // consume() clears the whole amount, not just one purchase of 800.
    EXPECT_EQ(product.getQuantity(), 0);
    EXPECT_FALSE(product.canBePurchased()); // no manager
}

TEST(TQIAPManagerTest, StartsWithoutThrowingAndUnknownAliasBuysNothing) {
    // There is no fixture here, so the test saves the resource root itself and restores it on its
    // last line.
    std::string oldRoot = engine::FileUtils::getInstance()->getResourceRoot();
    engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
    std::map<std::string, std::string> params{{"public_key", "KEY"}};
    std::vector<PaymentState> events;
    TQIAPManager* iap = TQIAPManager::getInstance();
    // Set before initPlugin, so an event raised while starting would be recorded too.
    iap->m_resultCallback = [&](PaymentState state, TQPayment::Manager*, TQPayment::Product*) {
        events.push_back(state);
    };
    EXPECT_NO_THROW(iap->initPlugin(params));
    // Initialising the plugin publishes the manager in this static pointer, which the next line
    // dereferences.
    ASSERT_NE(Loader::globalManager, nullptr);
    EXPECT_TRUE(Loader::globalManager->isStarted());
    EXPECT_EQ(iap->getAliasByProductId("gem_pack_2000"), "gem2000");
    EXPECT_EQ(iap->getAliasByProductId("gem_pack_1"), "");
    // "gem1" is not an alias in the shipped catalogue, whereas "gem800" is one. Neither may
    // produce an event.
    iap->purchaseProduct("gem1");
    iap->purchaseProduct("gem800"); // no host: the store is not ready, nothing happens
    EXPECT_TRUE(events.empty());
    // The callback refers to the local events vector and the singleton outlives the test, so it
    // has to be cleared before returning.
    iap->m_resultCallback = nullptr;
    engine::FileUtils::getInstance()->setResourceRoot(oldRoot);
}

} // namespace
