/*
 * Finds a Java runtime library, loads it and creates a VM, or adopts one already in the process,
 * then hands it to JniHelper. startJvm gets the library from openJvmLibrary and looks up the two
 * invocation functions by name. One mutex covers the whole start, so concurrent callers wait for
 * the attempt in progress. A failed attempt leaves the running flag false, so a later call tries
 * again.
 */
#include "engine/jni/JvmHost.h"

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace engine {

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
using GetCreatedJavaVMs = jint (*)(JavaVM**, jsize, jsize*);

const char* const kServerLib = "/lib/server/libjvm.so";

std::mutex g_startMutex;
bool g_running = false;

bool isFile(const std::string& path) {
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

// The JDK home of the first `java` on PATH (following links), or "".
std::string javaHomeFromPath() {
    const char* path = std::getenv("PATH");
    if (!path) {
        return "";
    }
    std::stringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        std::string candidate = folder + "/java";
        char resolved[PATH_MAX];
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0 &&
            realpath(candidate.c_str(), resolved)) {
            std::string real(resolved);
            const std::string suffix = "/bin/java";
            // With /usr/bin/java linked to /opt/jdk/bin/java the result is /opt/jdk. A target that
            // does not end in /bin/java is passed over and the next PATH folder is tried. The size
            // test also rejects /bin/java itself, which would leave an empty home.
            if (real.size() > suffix.size() &&
                real.compare(real.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return real.substr(0, real.size() - suffix.size());
            }
        }
    }
    return "";
}

void* openJvmLibrary() {
    std::vector<std::string> candidates;
    // This variable names the library file itself, while the later candidates are JDK folders that
    // need kServerLib appended. An empty variable counts as unset.
    if (const char* lib = std::getenv("M3_LIBJVM"); lib && *lib) {
        candidates.emplace_back(lib);
    }
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) {
        candidates.push_back(std::string(home) + kServerLib);
    }
    if (std::string home = javaHomeFromPath(); !home.empty()) {
        candidates.push_back(home + kServerLib);
    }
    candidates.push_back(std::string("/usr/lib/jvm/default-java") + kServerLib);
    for (const std::string& candidate : candidates) {
        if (!isFile(candidate)) {
            continue;
        }
        // RTLD_NOW makes unresolved symbols fail here, where the next candidate can still be
        // tried; RTLD_GLOBAL offers the library's symbols to libraries loaded later.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            return handle;
        }
        log("[JvmHost] cannot load %s: %s", candidate.c_str(), dlerror());
    }
    // Last, whatever the dynamic linker finds by itself.
    return dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
}

} // namespace

bool startJvm(const std::string& classPath, const std::vector<std::string>& options) {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (g_running) {
        return true;
    }
    void* library = openJvmLibrary();
    if (!library) {
        log("[JvmHost] no Java runtime found; host services are off");
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<GetCreatedJavaVMs>(dlsym(library, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        log("[JvmHost] the Java runtime library lacks the invocation interface");
        return false;
    }

    // A VM made by someone else in this process is used as it is.
    JavaVM* vm = nullptr;
    jsize count = 0;
    // The class path and options have no effect on an adopted VM, as they are only read when one
    // is created.
    if (created(&vm, 1, &count) == JNI_OK && count > 0) {
        JniHelper::setJavaVM(vm);
        g_running = true;
        return true;
    }

    // -Xrs leaves the process's interrupt and quit signals to the game.
    std::vector<std::string> texts{"-Djava.class.path=" + classPath, "-Xrs", "-Xmx128m"};
    texts.insert(texts.end(), options.begin(), options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Points into the strings of `texts`, which must therefore stay alive and unchanged until
        // `create` returns.
        vmOptions[i].optionString = texts[i].data();
        vmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not recognise makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        log("[JvmHost] the Java VM did not start (error %d)", static_cast<int>(status));
        return false;
    }
    // Stored before the flag is set and under the same lock, so once isJvmRunning returns true,
    // JniHelper already has the VM.
    JniHelper::setJavaVM(vm);
    g_running = true;
    // Success is the caller's to report: the desktop starts the VM on a thread of its own and
    // says so from the main thread.
    return true;
}

bool isJvmRunning() {
    // Waits while a start is in progress, so the answer is never taken from the middle of one.
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_running;
}

} // namespace engine
