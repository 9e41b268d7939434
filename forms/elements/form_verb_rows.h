// The forms' handlers of the built-in verb table's element, list and list view rows, as the runtime reaches
// them (runtime/builtins/form_verbs.h). The shell puts them in place at start-up.
#pragma once

class FormVerbs;

FormVerbs& form_element_verbs();
