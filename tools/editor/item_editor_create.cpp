/*
 * Creates the record under its OEM name and, only if that worked, opens it through a temporary
 * editor by the same name converted to ANSI.
 */
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "tools/editor/item_editor.h"

int CreateAndEditVerb(const OemText& name) {
    FileHandle* vocab = vocab_handle();
    if (!vocab || CItemCreator().CreateUserVerb(vocab, name.Bytes()) == 0) return 0;
    return CItemEditor().EditItem(to_ansi(name));
}

int CreateAndEditFile(const OemText& name) {
    FileHandle* vocab = vocab_handle();
    if (!vocab || CItemCreator().CreateUserFile(vocab, name.Bytes()) == 0) return 0;
    return CItemEditor().EditItem(to_ansi(name));
}
