/*
 * Marks symbols with default visibility only while the library itself is being built.
 */
#pragma once

#if defined(VELLIX_BUILDING_LIBRARY)
#define VELLIX_EXPORT __attribute__((visibility("default")))
#else
#define VELLIX_EXPORT
#endif
