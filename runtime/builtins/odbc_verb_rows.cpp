/*
 * Runs an ODBC verb through its handler, or reports the failure in the file status cells.
 */
#include "runtime/builtins/odbc_verb_rows.h"

#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "runtime/services/runtime_services.h"

int call_odbc_verb(DWORD row, void* const* operands) {
    const OdbcVerbs* verbs = runtime_services().odbcVerbs;
    const BuiltinHandler* handler = verbs ? verbs->RowHandler(row) : nullptr;
    if (handler) return handler->call(operands);
    // Reached both without the library and for a row it does not serve; text and number are set
    // together to agree.
    const std::string& text = g_runtime_config.file_status_texts[FILE_STATUS_INTERNAL_ERROR];
    value_set_text(file_status_text_cell, text.data(), static_cast<DWORD>(text.size()));
    value_set_int(file_status_cell, FILE_STATUS_INTERNAL_ERROR);
    return 0;
}
