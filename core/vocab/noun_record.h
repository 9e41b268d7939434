// The record of a user noun: the item header, the image of its value cell and the value's bytes.
//
// Bytes 36-39 fixed-buffer flag, type, flags (changed bit clear) and reserved byte; 40 the value's
// byte count (its length, plus 1 for a text); 44 the length; 48 0; from 52 the value's bytes.
#pragma once

#include <cstddef>

#include "core/values/value_cell.h"

// A new record (from mem_alloc) for the noun with the 32-byte name field `name` holding the value
// of `cell`, and its length.
BYTE* noun_record_build(DWORD kindWord, const BYTE* name, const ValueCell* cell, DWORD* length);

// Makes `cell` hold the value a noun record stores: 1, or 0 when the record is too short for what
// its image says or the image is not a value (the cell is then left alone).
int noun_record_value(const BYTE* record, size_t length, ValueCell* cell);
