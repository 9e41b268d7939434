// The machine's facts in the Win32 manner: names, buffer sizes and the volume of a drive.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/base/paths.h"
#include "platform/base/system_info.h"
#include "platform/base/volume_label.h"

namespace {

TEST(SystemInfo, ComputerNameIsTheShortHostNameInCapitals) {
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    ASSERT_TRUE(GetComputerNameA(name, &size));
    EXPECT_EQ(size, std::strlen(name));
    EXPECT_GT(size, 0u);
    EXPECT_LE(size, MAX_COMPUTERNAME_LENGTH);
    EXPECT_EQ(std::strchr(name, '.'), nullptr);
    for (const char* p = name; *p; ++p)
        EXPECT_FALSE(std::islower(static_cast<unsigned char>(*p))) << name;

    // Two bytes hold one character and the terminator, so a name of two or more characters must
    // overflow; a one-character name would fit, hence the guard. On overflow the size counts the
    // terminator: a 5-character name gives 6 here, but 5 from the successful call above.
    char small[2];
    DWORD smallSize = sizeof small;
    if (size >= 2) {
        EXPECT_FALSE(GetComputerNameA(small, &smallSize));
        EXPECT_EQ(GetLastError(), ERROR_BUFFER_OVERFLOW);
        EXPECT_EQ(smallSize, size + 1);
    }
}

TEST(SystemInfo, UserNameCountsItsTerminator) {
    // With no buffer the call fails but reports the size needed, terminator included: a
    // 4-character name gives 5, so a value above 1 means the name is not empty.
    DWORD needed = 0;
    EXPECT_FALSE(GetUserNameA(nullptr, &needed));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    ASSERT_GT(needed, 1u);
    std::string name(needed, '\0');
    DWORD size = needed;
    ASSERT_TRUE(GetUserNameA(name.data(), &size));
    EXPECT_EQ(size, needed);
    EXPECT_EQ(std::strlen(name.c_str()) + 1, needed);
}

TEST(SystemInfo, VolumeOfADrive) {
    // The junk makes sure that an empty label is really written: an untouched buffer would not
    // equal "".
    char label[40] = "junk";
    char system[20] = {};
    DWORD serial = 0, component = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationA("C:\\", label, sizeof label, &serial, &component, &flags, system,
                                      sizeof system));
    EXPECT_EQ(std::string(label), volume_label_of(map_path("C:\\")));
    EXPECT_GT(component, 0u);
    EXPECT_NE(system[0], '\0');
    // The outputs are optional: a caller may pass null for each.
    EXPECT_TRUE(GetVolumeInformationA("C:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(GetVolumeInformationA("/no/such/folder/here", label, sizeof label, nullptr, nullptr, nullptr,
                                       nullptr, 0));
}

} // namespace
