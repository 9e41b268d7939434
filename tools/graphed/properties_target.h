// PropertiesTarget: what the Properties sheet and its pages edit, as the graphical form editor holds it: the
// unpacked form item, its record position in the vocab, and which of its parts the sheet was opened on (the
// form, or one element by its control id). The sheet and every page read the item through the target each
// time they use it and keep no pointer into it across a store, so that a page that stores the form (and so
// releases the item and unpacks it afresh) leaves nobody pointing into the released one.
#pragma once

#include "platform/base/types.h"

struct FormDefinition;
struct VocabItem;

// The control id of element n in the editor's window is this base plus n.
constexpr LONG ELEMENT_CONTROL_BASE = 4096;
// The target kind of the form itself, beside the element kinds 0 to 23.
constexpr LONG FORM_TARGET_KIND = 0x7FFFFFFF;

class PropertiesTarget {
public:
    virtual ~PropertiesTarget() = default;

    // The unpacked form item (kind 24) and its form part; never null while a sheet is open.
    virtual VocabItem* FormItem() const = 0;
    virtual FormDefinition* Form() const = 0;
    // The record position of the form item in the vocab.
    virtual DWORD FormPosition() const = 0;
    // 0 for the form, else the control id of the element (ELEMENT_CONTROL_BASE + element number).
    virtual LONG PropertiesControl() const = 0;
    // Packs the form item, rewrites its record and unpacks it again: FormItem() and Form() give the fresh
    // item afterwards. False when the record could not be written (the item is then unpacked from the old
    // record, so the editor still holds a form).
    virtual bool StoreFormItem() = 0;
    // The sheet has closed: the editor clears its sheet-open flag and takes the focus back.
    virtual void SheetClosed() = 0;
};
