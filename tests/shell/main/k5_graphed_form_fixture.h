// The real k5's sessions in the form editors: the form ORDER of one element, stored in the test's vocab, and
// the working folder that hands the vocab to the program with ORDER as its recent form.
#pragma once

#include <functional>
#include <string>

#include "core/base/memory.h"
#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

class K5GraphedFormTest : public VocabTextTest {
protected:
    // The form ORDER, 200 x 120, with one element of `kind`, `name`, at (24, 24), `width` x `height`, with
    // the text `text`; `more` sets the form's and the element's further properties. Its record position.
    DWORD MakeForm(DWORD kind, const std::string& name, int width, int height, const std::string& text,
                   const std::function<void(FormDefinition&, ElementRecord&)>& more) {
        const DWORD at = CItemCreator().CreateUserForm(vocab(), "ORDER");
        ScopedVocabItem item(Read(at));
        FormDefinition& form = item->form;
        CVocab::SetFormIntProperty(&form, 2, 200);
        CVocab::SetFormIntProperty(&form, 3, 120);
        ElementRecord element{};
        EXPECT_TRUE(InitElementDefaults(&element, kind, name, 24, 24, width, height));
        element.number = 0;
        element.kind = kind;
        element.events = static_cast<FormEventEntry*>(mem_alloc(1));
        CVocab::SetElementStringProperty(&element, 8, text);
        more(form, element);
        form.elements = static_cast<ElementRecord*>(mem_resize(form.elements, sizeof(ElementRecord), 0));
        form.elements[0] = element;
        form.elementCount = 1;
        DWORD length = 0;
        BYTE* record = PackVocabItem(item.release(), &length);
        EXPECT_EQ(UpdateItemRecord(vocab(), at, record, length), 1);
        mem_free(record);
        return at;
    }
    // The working folder: the program, the vocab and a settings file whose recent forms start with ORDER.
    void HandOver(const TempDir& work) {
        give_vocab_to_k5(vocab_path_, work, "");
        CUtilities().SetKeyValue("Graphed Forms", "ORDER;", "", work / "ostrel.des");
    }
};
