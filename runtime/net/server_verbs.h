// The two built-ins that send server commands: VASTORN COMMAND (server 1) and MIREL COMMAND
// (server 2). Arguments: the control header, the command code, the data and the result cell.
// Header "D5OV" with code 5 opens the link and with code 6 closes it (each logs in afresh); other
// codes of the three headers are sent over the link as it stands. The status goes to the error
// nouns (server-link class); the result is the answer lines, each ended by CR LF, or the status
// text. Failures never raise runtime errors.
#pragma once

#include "core/values/value_cell.h"

int verb_server_command(ValueCell* header, ValueCell* code, ValueCell* data, ValueCell* result);
int verb_server_command2(ValueCell* header, ValueCell* code, ValueCell* data, ValueCell* result);
