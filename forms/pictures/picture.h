// CPicture: a picture of any format the picture loader reads (BMP, JPEG, GIF, PNG, icons), loaded from a file
// or from bytes in memory, measured in pixels and rendered into a rectangle. Failures show a box captioned
// "CPicture Error" and give false.
#pragma once

#include "platform/base/types.h"
#include "platform/framework/cstring.h"

class CDC;
class IPicture;

class CPicture {
public:
    CPicture() = default;
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Loads the picture file; m_width and m_height become its size in pixels at 96 an inch. False when the
    // file cannot be opened (after a box with the file error) or holds no picture.
    bool LoadFromFile(const CString& fileName);
    // Loads a picture from `length` bytes.
    bool LoadFromMemory(const void* data, int length);
    // Sets m_width and m_height to the picture's size on that device; false without a device or a picture.
    bool MeasureOnDC(CDC* dc);
    // Draws the whole picture upright at (left, top), `width` x `height` pixels plus the natural size times
    // the magnify factors (0 and 0: exactly the given size).
    bool Render(CDC* dc, int left, int top, int width, int height, int magnifyX, int magnifyY);
    // Lets the picture go; all fields become 0.
    void ReleasePicture();

    IPicture* m_picture = nullptr;
    int m_height = 0;
    int m_dataLength = 0;
    int m_width = 0;
};
