#pragma once

// M3_ADDRESS_SANITIZER is 1 in builds under the address sanitizer (gcc and clang), else 0. Code
// that keeps memory of its own (pools, pages) leaves it to the checked heap there, so that use
// after free and overflows are still caught.
#if defined(__SANITIZE_ADDRESS__)
#define M3_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define M3_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef M3_ADDRESS_SANITIZER
#define M3_ADDRESS_SANITIZER 0
#endif
