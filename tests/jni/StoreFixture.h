#pragma once

#include "Classes/NativeBridge/TQIAPManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace jni_test {

// One store event as the game's result call-back heard it.
struct StoreEvent {
    PaymentState state;
    std::string productId; // "" when no product came with it
    bool operator==(const StoreEvent& other) const {
        return state == other.state && productId == other.productId;
    }
};
std::ostream& operator<<(std::ostream& out, const StoreEvent& event);

// The whole road of a store event: the game's store started over the shipped catalogue, the
// back end, JNI, the simulated Java store and its thread, the exported call-backs, the main
// thread and the game's result call-back.
class StoreFixture : public ::testing::Test {
protected:
    static constexpr const char* kPublicKey = "MIIBIjANBgkqhkiG9w0B+/=";

    void SetUp() override;
    void TearDown() override;

    // Lets the Java store deliver what it reported, then runs one frame of the main thread;
    // the events the game heard in that frame.
    std::vector<StoreEvent> deliver();
    // Purchases the current catalogue holds, over all its products.
    static int purchaseCount();

    std::string m_oldRoot;
    std::vector<StoreEvent> m_events;
};

} // namespace jni_test
