// SEIKKAILU_ASAN is defined in a build under AddressSanitizer, whose shadow
// memory makes address-space limits meaningless: tests that set one skip.
#ifndef SEIKKAILU_TESTS_SANITIZER_BUILD_H_
#define SEIKKAILU_TESTS_SANITIZER_BUILD_H_

#if defined(__SANITIZE_ADDRESS__)
#define SEIKKAILU_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEIKKAILU_ASAN 1
#endif
#endif

#endif  // SEIKKAILU_TESTS_SANITIZER_BUILD_H_
