// The editor object: its key bindings, and the message and prompt routines the other parts use.
#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "platform/base/codepage.h"
#include "tools/editor/item_editor.h"
#include "tools/host/tool_host.h"

// F8 is both the mark and the copy key, and F2 cuts either a line or the marked block, so the key
// code alone doesn't tell the action: whether marking is on has to decide. The wrap mode is read
// once, here.
CItemEditor::CItemEditor()
    : m_wrapMode(tool_host().WrapMode()), m_leaveKey(EDITOR_KEY_F3), m_quitKey(EDITOR_KEY_ESC),
      m_toggleKey(0), m_markKey(EDITOR_KEY_F8), m_copyKey(EDITOR_KEY_F8), m_cutMarkedKey(EDITOR_KEY_F2),
      m_insertKey(EDITOR_KEY_F9), m_goToKey(EDITOR_KEY_F5), m_cutKey(EDITOR_KEY_F2) {}

void CItemEditor::ShowMessage(LONG number) {
    CMessageFile messages;
    message_box_service().Beep(0, BEEP_SOUND_ERROR);
    message_box_service().Show(messages.LoadText(EDITOR_MESSAGE_BOX_TITLE), messages.LoadText(number),
                               BOX_OK | BOX_ICON_WARNING);
}

// Returns the box's own result code, so compare it with BOX_RESULT_YES, as Save does, instead of
// testing it as a bool.
int CItemEditor::AskYesNo(LONG number) {
    CMessageFile messages;
    return message_box_service().Show(messages.LoadText(EDITOR_MESSAGE_BOX_TITLE), messages.LoadText(number),
                                      BOX_YES_NO | BOX_ICON_QUESTION);
}

int CItemEditor::AskCreateUnknown(const std::string& name) {
    CMessageFile messages;
    // Only the name is converted, as it arrives in OEM; it stands on its own line above the
    // question.
    const std::string question =
        to_ansi(OemText(name)).Bytes() + "\n" + messages.LoadText(EDITOR_MESSAGE_UNKNOWN_WORD);
    return message_box_service().Show(messages.LoadText(EDITOR_MESSAGE_BOX_TITLE), question,
                                      BOX_YES_NO | BOX_ICON_QUESTION);
}
