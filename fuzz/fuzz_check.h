// The fuzz targets' property check: a failed property aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(...)                                                              \
    do {                                                                             \
        if (!(__VA_ARGS__)) {                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, \
                         #__VA_ARGS__);                                              \
            std::abort();                                                            \
        }                                                                            \
    } while (0)
