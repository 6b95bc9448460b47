#pragma once

#include <string>
#include <vector>

namespace engine {

// Starts a Java VM inside this process, as the phone's host application would provide, so the
// desktop build and the tests can talk to the host's Java classes. The VM library is loaded at
// run time (M3_LIBJVM, then JAVA_HOME, then the `java` found on PATH, then the system's default
// JDK); without one this returns false and every bridge call stays a no-op.
//
// A process can hold one VM only: the first successful call creates it and hands it to
// JniHelper; later calls return true without changing it. `options` are extra VM options such
// as "-Dname=value".
bool startJvm(const std::string& classPath, const std::vector<std::string>& options = {});

// True once startJvm has succeeded.
bool isJvmRunning();

} // namespace engine
