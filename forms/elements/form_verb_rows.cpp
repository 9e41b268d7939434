/*
 * Ties row numbers of the built-in verb table to the functions that carry them out for elements,
 * lists and list views. The runtime asks the FormVerbs object for a row and gets back a handler
 * from a table fixed at compile time. A new verb needs its row here, with a function whose
 * parameters fit that row's operands.
 */
#include "forms/elements/form_verb_rows.h"

#include <utility>

#include "forms/elements/element_verbs.h"
#include "forms/elements/list_verbs.h"
#include "forms/elements/list_view_fill.h"
#include "forms/elements/list_view_verbs.h"
#include "runtime/builtins/form_verbs.h"

namespace {

// Each row with its handler, which must take the operands its row gives.
constexpr std::pair<DWORD, const BuiltinHandler*> kRows[] = {
    form_row<51, &verb_set_progress_range>(),
    form_row<91, &verb_set_progress_position>(),
    form_row<234, &verb_set_element_property>(),
    form_row<235, &verb_get_element_property>(),
    form_row<271, &verb_insert_tab>(),
    form_row<272, &verb_get_current_tab>(),
    form_row<273, &verb_get_element_rectangle>(),
    form_row<314, &verb_select_tab>(),
    form_row<336, &verb_set_element_colour>(),
    form_row<359, &verb_set_selection>(),
    form_row<238, &verb_list_count>(),
    form_row<239, &verb_list_get_item_data>(),
    form_row<240, &verb_list_set_item_data>(),
    form_row<241, &verb_list_get_text>(),
    form_row<242, &verb_list_get_selection>(),
    form_row<243, &verb_list_select>(),
    form_row<244, &verb_list_add>(),
    form_row<245, &verb_list_delete>(),
    form_row<246, &verb_list_insert>(),
    form_row<247, &verb_list_clear>(),
    form_row<248, &verb_list_find>(),
    form_row<258, &verb_list_fill>(),
    form_row<339, &verb_listview_put_text>(),
    form_row<340, &verb_listview_delete_row>(),
    form_row<341, &verb_listview_clear>(),
    form_row<342, &verb_listview_count>(),
    form_row<343, &verb_listview_set_column>(),
    form_row<344, &verb_listview_select>(),
    form_row<345, &verb_listview_get_selection>(),
    form_row<346, &verb_listview_find>(),
    form_row<347, &verb_listview_get_text>(),
    form_row<348, &verb_listview_set_item_data>(),
    form_row<349, &verb_listview_get_item_data>(),
    form_row<350, &verb_listview_fill_from_file>(),
    form_row<351, &verb_listview_fill_more>(),
    form_row<354, &verb_listview_insert_row>(),
    form_row<355, &verb_listview_show_row>(),
};

class ElementVerbRows : public FormVerbs {
public:
    // The table is grouped by kind of element and not by number, as row 238 comes after row 359,
    // so a lookup must not count on ascending rows.
    const BuiltinHandler* RowHandler(DWORD row) const override { return row_handler_in(kRows, row); }
};

} // namespace

FormVerbs& form_element_verbs() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever holds it. The object has no data of its own.
    static ElementVerbRows rows;
    return rows;
}
