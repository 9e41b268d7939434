#include "files/odbc/statement_guard.h"

namespace {

// The marks after which quotes need not pair as plain quotes do.
constexpr const char* kQuoteChangingMarks[] = {"--", "/*", "*/", "#", "\\", "$", "[", "`", "{"};

} // namespace

bool may_run_a_second_statement(const std::string& sql, bool driverRunsBatches) {
    if (sql.find(';') == std::string::npos) return false;
    if (driverRunsBatches) return true;
    for (const char* mark : kQuoteChangingMarks)
        if (sql.find(mark) != std::string::npos) return true;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            return true;
        }
    }
    return quote != 0;
}
