// The built-in verbs of the output device: opening the communications device and the print file, sending and
// receiving, writing to the selected device, the two telephony verbs and the two file-transfer verbs that
// only say they are not offered. Device and telephony outcomes go to the error nouns (classes 3 and 5).
#pragma once

#include <string>

#include "core/values/value_cell.h"

// (device text, quiet): COutputDevice::Open; quiet is 1 or else 0.
int verb_open_device(ValueCell* deviceText, ValueCell* quiet);
// (name): COutputDevice::OpenOutputFile.
int verb_open_print_file(ValueCell* name);
// (value): selects the communications device and writes the value, then the send terminator when it is on;
// with no device open only the system-error box of message 52012.
int verb_send_value(ValueCell* value);
// (format width.decimals, value): the same, formatted.
int verb_send_formatted(ValueCell* format, ValueCell* value);
// (result): up to 2048 bytes from the serial port, waiting up to an hour for each.
int verb_receive(ValueCell* result);
// (format count.seconds, result): up to count bytes (2048 when not positive), waiting up to the seconds (the
// two decimal digits) for each.
int verb_receive_counted(ValueCell* format, ValueCell* result);
// Boxes that say the verbs are not offered; their two operands are not read.
int verb_send_file(ValueCell* unused1, ValueCell* unused2);
int verb_receive_file(ValueCell* unused1, ValueCell* unused2);

// (number, application name, called party, comment): asks the telephony for a call.
int verb_dial(ValueCell* number, ValueCell* application, ValueCell* calledParty, ValueCell* comment);
// (result country code, result city code): the telephony's location.
int verb_telephony_location(ValueCell* countryCode, ValueCell* cityCode);
// Forgets the telephony library and its functions: the next call loads and looks them up again.
void telephony_unload();

// The text of a cell that names a device or a file: numbers as their text, up to the first NUL.
std::string name_text_of(ValueCell* cell);
