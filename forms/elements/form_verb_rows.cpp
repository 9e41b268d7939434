#include "forms/elements/form_verb_rows.h"

#include <utility>

#include "forms/elements/element_verbs.h"
#include "forms/elements/list_verbs.h"
#include "forms/elements/list_view_fill.h"
#include "forms/elements/list_view_verbs.h"
#include "runtime/builtins/form_verbs.h"

namespace {

// Each row with its handler.
constexpr std::pair<DWORD, const BuiltinHandler*> kRows[] = {
    {51, builtin_handler<&verb_set_progress_range>},
    {91, builtin_handler<&verb_set_progress_position>},
    {234, builtin_handler<&verb_set_element_property>},
    {235, builtin_handler<&verb_get_element_property>},
    {271, builtin_handler<&verb_insert_tab>},
    {272, builtin_handler<&verb_get_current_tab>},
    {273, builtin_handler<&verb_get_element_rectangle>},
    {314, builtin_handler<&verb_select_tab>},
    {336, builtin_handler<&verb_set_element_colour>},
    {359, builtin_handler<&verb_set_selection>},
    {238, builtin_handler<&verb_list_count>},
    {239, builtin_handler<&verb_list_get_item_data>},
    {240, builtin_handler<&verb_list_set_item_data>},
    {241, builtin_handler<&verb_list_get_text>},
    {242, builtin_handler<&verb_list_get_selection>},
    {243, builtin_handler<&verb_list_select>},
    {244, builtin_handler<&verb_list_add>},
    {245, builtin_handler<&verb_list_delete>},
    {246, builtin_handler<&verb_list_insert>},
    {247, builtin_handler<&verb_list_clear>},
    {248, builtin_handler<&verb_list_find>},
    {258, builtin_handler<&verb_list_fill>},
    {339, builtin_handler<&verb_listview_put_text>},
    {340, builtin_handler<&verb_listview_delete_row>},
    {341, builtin_handler<&verb_listview_clear>},
    {342, builtin_handler<&verb_listview_count>},
    {343, builtin_handler<&verb_listview_set_column>},
    {344, builtin_handler<&verb_listview_select>},
    {345, builtin_handler<&verb_listview_get_selection>},
    {346, builtin_handler<&verb_listview_find>},
    {347, builtin_handler<&verb_listview_get_text>},
    {348, builtin_handler<&verb_listview_set_item_data>},
    {349, builtin_handler<&verb_listview_get_item_data>},
    {350, builtin_handler<&verb_listview_fill_from_file>},
    {351, builtin_handler<&verb_listview_fill_more>},
    {354, builtin_handler<&verb_listview_insert_row>},
    {355, builtin_handler<&verb_listview_show_row>},
};

class ElementVerbRows : public FormVerbs {
public:
    const BuiltinHandler* RowHandler(DWORD row) const override { return row_handler_in(kRows, row); }
};

} // namespace

FormVerbs& form_element_verbs() {
    static ElementVerbRows rows;
    return rows;
}
