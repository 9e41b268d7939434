// Whether a statement that holds a condition of the program's developer could reach its driver as more than
// one statement.
//
// The driver is the first wall: a record set prepares its text, and a driver that compiles one statement at a
// time runs no other. A driver that runs batches splits a text itself, at every ";" it finds between
// statements by its own reading of its SQL; for such a driver a text with a ";" anywhere is refused. For the
// others this is a second wall that does not read SQL: a ";" passes only between a pair of plain quotes, and
// only in a text without the marks that could make a driver pair its quotes otherwise (comments, escapes,
// dollar quotes, bracketed names, escape clauses).
#pragma once

#include <string>

bool may_run_a_second_statement(const std::string& sql, bool driverRunsBatches);
