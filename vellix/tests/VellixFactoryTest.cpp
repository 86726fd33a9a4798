/*
 * Checks VellixCreateObject on class identities with or without braces and in either case, on
 * "Vellix." names, and on identities that must create nothing. It then checks the same entry point
 * reached by dlopen and dlsym. Each created object is owned through the VellixObject base and
 * identified by ClassName.
 */
#include "vellix/VellixObject.h"
#include "vellix/clsPDF.h"
#include "vellix/clsRTFEx.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

struct FactoryCase {
    const char* name;
    const char* identity;
    // nullptr in className means the case expects a null result.
    const char* className; // nullptr: nothing is created
};

class FactoryTest : public testing::TestWithParam<FactoryCase> {};

TEST_P(FactoryTest, CreatesByIdentityOrName) {
    const auto& c = GetParam();
    // The unique_ptr deletes the object through its VellixObject base.
    std::unique_ptr<vellix::VellixObject> object(VellixCreateObject(c.identity));
    if (c.className == nullptr) {
        EXPECT_EQ(object, nullptr);
    } else {
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->ClassName(), c.className);
    }
}

// The last case drops one hex digit. The lambda turns each case's name field into its test name.
INSTANTIATE_TEST_SUITE_P(
    Identities, FactoryTest,
    testing::Values(
        FactoryCase{"RtfClassId", "{0BE9639F-812A-44E8-B3D1-C362F2887D22}", "clsRTFEx"},
        FactoryCase{"RtfClassIdLowerCase", "{0be9639f-812a-44e8-b3d1-c362f2887d22}", "clsRTFEx"},
        FactoryCase{"RtfClassIdNoBraces", "0BE9639F-812A-44E8-B3D1-C362F2887D22", "clsRTFEx"},
        FactoryCase{"RtfName", "Vellix.clsRTFEx", "clsRTFEx"},
        FactoryCase{"PdfClassId", "{B6C7ACD3-271A-45D8-889D-47ED45330AFC}", "clsPDF"},
        FactoryCase{"PdfName", "Vellix.clsPDF", "clsPDF"},
        // interface identities are not class identities
        FactoryCase{"InterfaceId", "{D37E6D9F-555F-48BA-AFBA-B3CB473A0EE8}", nullptr},
        FactoryCase{"UnknownName", "Vellix.clsNothing", nullptr}, FactoryCase{"Empty", "", nullptr},
        FactoryCase{"ShortId", "{0BE9639F-812A-44E8-B3D1-C362F2887D2}", nullptr}),
    [](const testing::TestParamInfo<FactoryCase>& info) { return std::string(info.param.name); });

TEST(FactoryTest, NullIdentityCreatesNothing) {
    EXPECT_EQ(VellixCreateObject(nullptr), nullptr);
}

// The program loads the library at its first use; the shared library must offer the
// entry point under its plain C name and hand out working objects through it.
TEST(FactoryTest, SharedLibraryLoadsAtRunTime) {
    // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here rather than
    // at the first call.
    void* handle = dlopen(VELLIX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto create =
        reinterpret_cast<VellixCreateObjectFn>(dlsym(handle, VELLIX_CREATE_OBJECT_SYMBOL));
    ASSERT_NE(create, nullptr);
    std::unique_ptr<vellix::VellixObject> object(create("Vellix.clsRTFEx"));
    ASSERT_NE(object, nullptr);
    // The static_cast relies on the "Vellix.clsRTFEx" name, which the cases above show creates a
    // clsRTFEx.
    auto* rtf = static_cast<vellix::clsRTFEx*>(object.get());
    EXPECT_EQ(rtf->RTFEx("{\\rtf1 x}"), "x");
    // The object is destroyed before dlclose, because its destructor's code lives in the library.
    object.reset();
    dlclose(handle);
}

} // namespace
