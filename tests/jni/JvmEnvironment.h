#pragma once

#include <jni.h>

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

} // namespace jni_test

#define REQUIRE_JVM()                                                                              \
    do {                                                                                           \
        if (!jni_test::vmRunning()) {                                                              \
            GTEST_SKIP() << "no Java runtime or host jar";                                         \
        }                                                                                          \
    } while (0)
