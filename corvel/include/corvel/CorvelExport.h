/*
 * Expands to default symbol visibility while the library itself is built, and to nothing for its
 * users.
 */
#pragma once

#if defined(CORVEL_BUILDING_LIBRARY)
#define CORVEL_EXPORT __attribute__((visibility("default")))
#else
#define CORVEL_EXPORT
#endif
