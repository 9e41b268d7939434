/*
 * Keeps one process-wide list of resources, each tagged with its dialog. Adding, listing and
 * releasing compare only the dialog pointer and never follow it.
 */
#include "forms/runtime/form_run_resources.h"

#include <algorithm>
#include <utility>

namespace {

struct Kept {
    const CFormDialog* dialog;
    std::unique_ptr<FormRunResource> resource;
};

std::vector<Kept>& kept() {
    static std::vector<Kept> all;
    return all;
}

} // namespace

void keep_for_form_run(const CFormDialog* dialog, std::unique_ptr<FormRunResource> resource) {
    kept().push_back(Kept{dialog, std::move(resource)});
}

// The pointers are borrowed: the list still owns the resources, so they dangle once
// release_form_run has run for this dialog.
std::vector<FormRunResource*> form_run_resources(const CFormDialog* dialog) {
    std::vector<FormRunResource*> out;
    for (const Kept& k : kept())
        if (k.dialog == dialog) out.push_back(k.resource.get());
    return out;
}

void release_form_run(const CFormDialog* dialog) {
    // Released outside the list: a resource's release may reach the file layer, which may call back.
    std::vector<Kept> going;
    auto& all = kept();
    // A stable partition keeps the other dialogs' entries in insertion order, which the
    // oldest-first listing relies on.
    auto first =
        std::stable_partition(all.begin(), all.end(), [dialog](const Kept& k) { return k.dialog != dialog; });
    std::move(first, all.end(), std::back_inserter(going));
    all.erase(first, all.end());
}
