// The forms' rows of the built-in verb table: the table hands each on to its own row, and the forms' handler
// of each takes the operands the row gives.
#include "forms/elements/form_verb_rows.h"

#include "runtime/builtins/form_verbs.h"
#include "tests/support/served_rows_check.h"

TEST(FormVerbRows, EveryFormsRowAgreesWithTheTableAndItsHandler) {
    expect_served_rows_agree(served_forwarders<call_form_verb>(static_cast<const FormServedRows*>(nullptr)),
                             form_element_verbs());
}
