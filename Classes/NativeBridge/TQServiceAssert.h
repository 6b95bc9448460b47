#pragma once

// Assertion reports of the platform services: a failed check is logged with its source file,
// function and line, and execution goes on.
#define TQ_SERVICE_ASSERT(condition, message)                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            tqReportServiceAssert(__FILE__, __func__, __LINE__, (message));                        \
        }                                                                                          \
    } while (0)

void tqReportServiceAssert(const char* file, const char* function, int line, const char* message);
