// The text of a cell in the code page its reader needs. Cells hold OEM bytes; a window shows ANSI. A text
// read from a cell for a window is turned into ANSI here, and a text a window gave is stored as OEM here,
// so that the tools and the dialogs never convert a cell's text themselves.
#pragma once

#include "core/values/value_cell.h"
#include "platform/base/codepage.h"

// The text a text cell holds, as stored (OEM) and as a window shows it (ANSI); empty for no cell, a cell
// without bytes, or a cell that holds no text.
OemText cell_oem_text(const ValueCell* cell);
AnsiText cell_ansi_text(const ValueCell* cell);

// Stores a text into a cell in the cells' own page: an ANSI text once turned into OEM, an OEM text as it is.
void value_set_text(ValueCell* cell, const AnsiText& text);
void value_set_text(ValueCell* cell, const OemText& text);
