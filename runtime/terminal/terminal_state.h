// The terminal screen engine's process-wide state: a stack of text windows over one screen. Each window keeps
// its cells in a ring (scrolling moves the ring's start instead of memory); window 0 holds the composed
// screen, the cells the terminal shows.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

struct TerminalWindow {
    int number = 0; // index in windowTable
    int id = 0;     // owner tag: 0 base and window 1, 256 windows opened by verbs, else the escape's id
    int stackPosition = 0; // index in stack
    int parent = -1;       // window that was current when this one was opened, -1 for none
    int frameOwner = 0;    // number of the frame window drawn around this one, 0 for none
    int top = 0, left = 0, bottom = 0, right = 0; // rectangle on the screen, bottom and right inclusive
    int lastRow = 0, lastColumn = 0;
    int rows = 0, columns = 0;
    int cellCount = 0;
    int cursorRow = 0, cursorColumn = 0; // relative to the window
    int attributeBits = 0;               // rendition bits (1 bold, 2 underline, 4 blink, 8 reverse)
    int foreground = 0, background = 0;  // colour indexes, ANSI order
    int ringOffset = 0;                  // ring index of row 0, column 0 (always a multiple of columns)
    int bitmapBytes = 0;
    int visibleCount = 0;
    std::vector<BYTE> visibleBits; // one bit per window cell: not covered by a higher window
    std::vector<BYTE> cells; // (character, PC attribute) per ring cell, then one colour byte per ring cell
    int statusRow = 0, statusColumn = 0;
    int savedRow = 0, savedColumn = 0;
    std::string statusLine; // escape text of the bottom line saved in status-line mode
    BYTE colourByte = 0;    // attributeBits | (foreground << 4)
    BYTE attributeByte = 0; // (PC(background) << 4) | PC(foreground)
    BYTE statusMode = 0;
    BYTE scrollAtTop = 0;
    BYTE scrollAtBottom = 0;
    BYTE topmost = 0;
};

struct TerminalState {
    std::vector<BYTE> outData; // pending output: text not yet drawn
    BYTE escBuffer[32] = {27}; // escape sequence being collected; byte 0 is always ESC
    int escLength = 0;         // 0 outside a sequence, else the bytes collected
    int escMark = 0;           // length of the sequence being decoded
    int outNesting = 0;        // open output levels
    BYTE windowState = 0xFF;   // 0xFF before the base window exists, 0 base only, 1 while window 1 exists
    std::vector<TerminalWindow*> stack;       // bottom to top; position 0 is the base window
    std::vector<TerminalWindow*> windowTable; // by number; a closed window leaves an empty slot
    TerminalWindow* current = nullptr;        // window that receives output
    TerminalWindow* frameWindow = nullptr;    // frame around current, or none
    TerminalWindow* screen = nullptr;         // window 0
};

// ANSI colour number <-> PC colour number (the map is its own inverse).
constexpr BYTE kTerminalColourMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 8 terminal colours in ANSI order; 1-6 are replaced from the registry at start-up.
extern COLORREF TerminalPalette[8];

// Ring addressing of a window's cells.
inline int terminal_ring_index(const TerminalWindow* w, int row, int column) {
    return (w->ringOffset + row * w->columns + column) % w->cellCount;
}
inline BYTE& terminal_cell_char(TerminalWindow* w, int ring) {
    return w->cells[2 * ring];
}
inline BYTE& terminal_cell_attribute(TerminalWindow* w, int ring) {
    return w->cells[2 * ring + 1];
}
inline BYTE& terminal_cell_colour(TerminalWindow* w, int ring) {
    return w->cells[2 * w->cellCount + ring];
}
inline bool terminal_cell_visible(const TerminalWindow* w, int row, int column) {
    int index = row * w->columns + column;
    return (w->visibleBits[index / 8] >> (index % 8)) & 1;
}
