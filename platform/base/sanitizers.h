// Whether this build runs under AddressSanitizer (and so its leak checker), as both compilers say it:
// g++ defines __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer) instead. Code that
// tells the leak checker about memory a library keeps on purpose tests OSTREL_ADDRESS_SANITIZER, so that
// the sanitizer builds of either compiler see it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_ADDRESS_SANITIZER 1
#endif
#endif
