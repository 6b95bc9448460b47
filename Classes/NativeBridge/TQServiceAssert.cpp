#include "Classes/NativeBridge/TQServiceAssert.h"

#include "engine/base/Log.h"

#include <cstring>

void tqReportServiceAssert(const char* file, const char* function, int line, const char* message) {
    // Only the file's own name: build folders are no business of the log.
    const char* slash = std::strrchr(file, '/');
    engine::log("Assert failed: %s (%s, %s, line %d)", message, slash ? slash + 1 : file, function,
                line);
}
