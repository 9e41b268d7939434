// What the verbs of a running form make for that run of the form and keep between calls (the open files of
// list view fills): kept by the form's dialog and released when the dialog goes.
#pragma once

#include <memory>
#include <vector>

class CFormDialog;

class FormRunResource {
public:
    virtual ~FormRunResource() = default;
};

// Keeps a resource for the run of the form whose dialog this is.
void keep_for_form_run(const CFormDialog* dialog, std::unique_ptr<FormRunResource> resource);
// The resources kept for that run, oldest first.
std::vector<FormRunResource*> form_run_resources(const CFormDialog* dialog);
// Releases them all; the dialog calls it when it goes.
void release_form_run(const CFormDialog* dialog);
