/*
 * Checks the 16-byte stored image of a cell, in which numbers are little-endian and the buffer is
 * a 32-bit word supplied by the caller rather than the cell's pointer. Storing and loading must be
 * exact inverses.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/values/value_image.h"
#include "tests/core/values/value_test_util.h"

namespace {

TEST(ValueImage, SixteenBytesLittleEndianFieldByField) {
    Cell cell("Hello");
    // Both flags are set so that the expected bytes can show the changed bit being dropped while
    // the not-integral bit stays as 2.
    cell->flags = VALUE_FLAG_CHANGED | VALUE_FLAG_NOT_INTEGRAL;
    ValueCellImage image;
    value_image_of_cell(cell, 0x00010203, &image);
    BYTE bytes[VALUE_IMAGE_SIZE];
    value_image_store(&image, bytes);
    // Owned, text, changed bit cleared, capacity 58, length 5, buffer word as given.
    const BYTE expected[VALUE_IMAGE_SIZE] = {0, 0, 2, 0, 58, 0, 0, 0, 5, 0, 0, 0, 3, 2, 1, 0};
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 16),
              std::string(reinterpret_cast<const char*>(expected), 16));
}

TEST(ValueImage, LoadReadsWhatStoreWrote) {
    // The last four bytes read low byte first as 0x80000140; the set top bit checks that the word
    // is handled as unsigned.
    const BYTE stored[VALUE_IMAGE_SIZE] = {1, 2, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 0x40, 0x01, 0, 0x80};
    ValueCellImage image;
    value_image_load(stored, &image);
    EXPECT_EQ(image.fixedBuffer, 1);
    EXPECT_EQ(image.type, VALUE_BCD);
    EXPECT_EQ(image.capacity, 8u);
    EXPECT_EQ(image.length, 8u);
    EXPECT_EQ(image.buffer, 0x80000140u);
    BYTE again[VALUE_IMAGE_SIZE];
    value_image_store(&image, again);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again), 16),
              std::string(reinterpret_cast<const char*>(stored), 16));
}

} // namespace
