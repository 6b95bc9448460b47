#pragma once

#include <jni.h>

#include <cstdlib>
#include <string>

// The one Java VM of this test program, started with the host classes' jar before the first
// test (a process can create only one VM). Tests skip when no Java runtime is found.
namespace jni_test {

bool vmRunning();
// Calls java.lang.System.setProperty (null value: clearProperty).
void setSystemProperty(const std::string& name, const char* value);
// Calls a static ()Ljava/lang/String; or (J)Z method of a host class directly.
std::string callString(const char* cls, const char* method);
bool drainStoreEvents();
// The stand-in store reports a success for `productId` from its own thread, as for a restored
// purchase (the Java string goes as it is: embedded NULs, lone surrogates and all).
void reportRestoredPurchase(jstring productId);
// A new local Java string of exactly these UTF-16 units.
jstring javaString(const std::u16string& units);

} // namespace jni_test

// On a developer's machine without Java the tests skip; in CI (CI set) they fail instead, so a
// missing runtime cannot pass unseen.
#define REQUIRE_JVM()                                                                              \
    do {                                                                                           \
        if (!jni_test::vmRunning()) {                                                              \
            if (std::getenv("CI")) {                                                               \
                FAIL() << "no Java runtime or host jar in CI";                                     \
            }                                                                                      \
            GTEST_SKIP() << "no Java runtime or host jar";                                         \
        }                                                                                          \
    } while (0)
