/*
 * Checks the order in which singletons are destroyed and that a later use makes a new one. `Named`
 * gives the tests as many separate kinds as they need; its destroy function writes the name into
 * the list behind `destroyed()`, which the tests compare with the expected order. The fixture
 * starts each of its tests with no singletons and an empty list, so the counts are exact. The last
 * pair of tests does without the fixture and looks at what happens between tests.
 */
#include "engine/base/Singletons.h"

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Destroy order of the test singletons below, by name.
std::vector<std::string>& destroyed() {
    static std::vector<std::string> names;
    return names;
}

// A singleton of its own kind per name; `onDestroy` runs inside its destroy.
template <int Id> struct Named {
    std::string name;
    // The slot and the hook exist once per `Id`, as each instantiation has its own statics.
    static inline engine::Singleton<Named> slot;
    static inline std::function<void()> onDestroy;

    static Named* get(const std::string& name) {
        return slot.get([&name] { return new Named{name}; },
                        [](Named* instance) {
                            destroyed().push_back(instance->name);
                            if (onDestroy) {
                                // The hook is emptied before it runs, so it fires once and is not
                                // left over for a later instance of the same kind.
                                std::exchange(onDestroy, nullptr)();
                            }
                            delete instance;
                        });
    }
};

class SingletonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Destroy first, then clear: destroying leftovers adds their names to the list.
        engine::destroySingletons();
        destroyed().clear();
    }
};

TEST_F(SingletonsTest, DestroysNewestFirstAndTheNextUseMakesAFreshOne) {
    Named<0>::get("first");
    Named<1>::get("second");
    Named<2>::get("third");
    EXPECT_EQ(Named<0>::get("ignored")->name, "first"); // one instance per kind
    EXPECT_EQ(engine::singletonCount(), 3u);

    engine::destroySingletons();
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(Named<1>::slot.peek(), nullptr);
    EXPECT_EQ(engine::singletonCount(), 0u);
    EXPECT_EQ(Named<1>::get("again")->name, "again");
}

TEST_F(SingletonsTest, ASingletonMadeWhileMakingAnotherGoesAfterIt) {
    Named<0>::slot.get(
        [] {
            // The inner one is finished while the outer is still being made, so it counts as older
            // and goes last; the outer can therefore still use it while being destroyed.
            Named<1>::get("inner");
            return new Named<0>{"outer"};
        },
        [](Named<0>* instance) {
            destroyed().push_back(instance->name);
            delete instance;
        });
    engine::destroySingletons();
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SingletonsTest, ASingletonMadeWhileDestroyingIsDestroyedToo) {
    Named<0>::get("made first");
    Named<1>::get("destroyed first");
    // `Named<0>` still exists at this point, so the call just returns it. The next hook makes a
    // new kind while the last known one is going, and the running destroy must pick that up too.
    Named<1>::onDestroy = [] { Named<0>::get("unused"); };
    Named<0>::onDestroy = [] { Named<2>::get("made while destroying"); };
    engine::destroySingletons();
    EXPECT_EQ(destroyed(),
              (std::vector<std::string>{"destroyed first", "made first", "made while destroying"}));
    EXPECT_EQ(engine::singletonCount(), 0u);
}

TEST_F(SingletonsTest, DestroyingOneLeavesTheOthers) {
    Named<0>::get("kept");
    Named<1>::get("dropped");
    Named<1>::slot.destroy();
    Named<1>::slot.destroy(); // nothing left to destroy
    EXPECT_EQ(destroyed(), std::vector<std::string>{"dropped"});
    EXPECT_EQ(Named<0>::slot.peek()->name, "kept");
    EXPECT_EQ(engine::singletonCount(), 1u);
}

TEST_F(SingletonsTest, TheDirectorDropsItsScenesBeforeItGoes) {
    // This pointer dangles after `destroySingletons`; the last check asks `getInstance` again and
    // gets a new director.
    engine::Director* director = engine::Director::getInstance();
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    director->runWithScene(scene.get());
    ASSERT_TRUE(scene->isRunning());
    engine::destroySingletons();
    EXPECT_FALSE(scene->isRunning());
    EXPECT_EQ(scene->getReferenceCount(), 1u); // only this test's pointer holds it now
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
}

// The test main destroys every singleton between tests. The second case checks what the first
// left behind, so it means something only when both run in one process (the ctest entry
// singletons_are_fresh_in_the_next_test runs them so); run alone it skips.
bool g_firstRan = false;

// A plain TEST on purpose: the SetUp of `SingletonsTest` destroys the singletons itself and would
// hide a missing destroy between tests.
TEST(SingletonsBetweenTests, FirstLeavesStateBehind) {
    engine::FileUtils::getInstance()->addSearchPath("left-by-the-first-test");
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    Named<3>::get("left behind");
    g_firstRan = true;
}

TEST(SingletonsBetweenTests, SecondStartsFromFreshSingletons) {
    if (!g_firstRan) {
        GTEST_SKIP() << "needs SingletonsBetweenTests.FirstLeavesStateBehind in the same process";
    }
    // `peek` only looks; `get` would make a new instance and could not show that the slot is
    // empty.
    EXPECT_EQ(Named<3>::slot.peek(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    EXPECT_EQ(std::find(paths.begin(), paths.end(), "left-by-the-first-test"), paths.end());
}

} // namespace
