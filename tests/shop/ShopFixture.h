#pragma once

#include "engine/platform/Clock.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <string>
#include <vector>

class CoinBuyScene;
class TQWindow;
namespace TQPayment {
class Product;
}

// The shop and the buy windows over a plain scene: the built assets, saved data in a fresh
// folder, the store's catalogue loaded (no host: purchases are answered by the test), a test
// clock and the analytics events as "name key=value" lines.
class ShopFixture : public testing_support::SceneFixture {
protected:
    static constexpr std::int64_t kNow = 1267780023;

    void SetUp() override;
    void TearDown() override;

    // Sets and saves the wallet, as a game that had it would have.
    void setWallet(int coins, int gems, int power);
    int coins() const;
    int gems() const;

    // Pushes the shop on `page` and steps until it runs; null when it did not open.
    CoinBuyScene* openShop(int page);
    // The shop running now, or null.
    static CoinBuyScene* runningShop();
    // Taps the buy button of row `row` on the shop's current page.
    void tapRow(CoinBuyScene* shop, int row);
    // The store answers as the host would: a success for the catalogue product `alias`, or a
    // failure.
    static void answerSuccess(const std::string& alias);
    static void answerFailure();

    // Shows `window` and steps through its opening.
    void open(TQWindow* window);
    // Steps until closing slides have run.
    void finishClosing() { stepSeconds(0.3f); }
    void tapButton(TQWindow* window, const std::string& name);
    // The message of the top message window of the running scene, "" when none.
    static std::string shownMessage();
    static int windowCount();

    // What a new start of the game sees: the store reloaded from its file, every owner empty.
    void restart();

    std::vector<std::string> m_events;
    engine::TestClock* m_clock = nullptr;

private:
    testing_support::TempDir m_dir;
};
