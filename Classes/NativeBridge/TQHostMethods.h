#pragma once

#include <vector>

// A static Java method of the host that the native side relies on: one it calls, or one of the
// host's native call-backs that this library provides.
struct TQHostMethod {
    const char* className;
    const char* methodName;
    const char* signature;
    bool isNative; // a call-back implemented here
};

// Every (class, method, signature) the native side uses, for checking against the host's
// classes: a typo in a signature shows up in a test, not on a phone.
const std::vector<TQHostMethod>& tqHostMethods();
