/*
 * Runs the dialog that makes new files in one of four ways: through the field definition dialog,
 * from a description file, from a file item of the vocab, or as an empty vocab. m_nChoice holds
 * the chosen way and steers the layout, the name check, the help topic, the picture and the OK
 * button. The layouts share the same edit controls with different meanings, so choice and layout
 * must change together. The class flag picks the folder of new record files. A new vocab is
 * completed as a scratch file before the program closes its own vocab and swaps the two.
 */
#include "files/dialogs/create_file_dlg.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/base/exit_program.h"
#include "core/base/message_box.h"
#include "core/config/runtime_config.h"
#include "core/messages/message_file.h"
#include "core/records/vdf_engine.h"
#include "core/records/vdf_handle.h"
#include "core/util/helper.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/merge_journal.h"
#include "core/vocab/vocab.h"
#include "files/definitions/des_text.h"
#include "files/definitions/file_replacement.h"
#include "files/definitions/record_file_creation.h"
#include "files/dialogs/dialog_support.h"
#include "files/dialogs/file_definition_dlg.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/devices/help.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"

namespace {

// Numbers of texts in the message file, loaded at run time. Some serve two controls:
// kCreateMessage labels both the choice group and OK, and kDesFileRadio both a radio button and
// the browse button.
constexpr LONG kCaptionMessage = 56601;
constexpr LONG kGeneratorRadio = 56602;
constexpr LONG kCreateMessage = 56603;
constexpr LONG kDesFileRadio = 56604;
constexpr LONG kNamePrompt = 56605;
constexpr LONG kNoDescription = 56606;
constexpr LONG kNoRecordFile = 56607;
constexpr LONG kReplaceQuestion = 56608;
constexpr LONG kVocabNotMade = 56609;
constexpr LONG kVocabNotOpened = 56610;
constexpr LONG kVocabMade = 56611;
constexpr LONG kCreationEnded = 56613;
constexpr LONG kBrowseStatus = 56614;
constexpr LONG kBrowseTitle = 56615;
constexpr LONG kDescriptionMissing = 56616;
constexpr LONG kDescriptionEmpty = 56617;
constexpr LONG kDescriptionRead = 56618;
constexpr LONG kEmptyVocabStatus = 56619;
constexpr LONG kRecordNameLabel = 56620;
constexpr LONG kDescriptionLabel = 56621;
constexpr LONG kMockFileRadio = 56622;
constexpr LONG kEmptyVocabRadio = 56623;
constexpr LONG kClassGroup = 56624;
constexpr LONG kInternalRadio = 56625;
constexpr LONG kExternalRadio = 56626;
constexpr LONG kDesFileLabel = 56628;
constexpr LONG kRecordFileLabel = 56629;
constexpr LONG kGeneratorText = 56630;
constexpr LONG kDesFileText = 56631;
constexpr LONG kMockFileText = 56632;
constexpr LONG kEmptyVocabText = 56634;
constexpr LONG kItemNameLabel = 56635;
constexpr LONG kItemNameStatus = 56636;
constexpr LONG kVocabLabel = 56637;
constexpr LONG kGeneratorStatus = 56638;
// Refused while an editor holds items of the vocab.
constexpr LONG kEditorUsesTerminal = 51109;
constexpr UINT kCancelPicture = 257;
constexpr UINT kBrowsePicture = 299;
constexpr UINT kHelpPicture = 315;
// Twelve characters hold a name such as CUSTOMER.VDF (8 + 1 + 3).
constexpr int kRecordNameLimit = 12;
constexpr int kItemNameLimit = 31;
constexpr const char* kDesFilter = "DES Files (*.des)|*.des|All Files (*.*)|*.*||";
constexpr const char* kVariablesHelp = "ostvar.chm";
constexpr DWORD kDesFileHelp = 1002;
constexpr DWORD kMockFileHelp = 1003;
constexpr const char* kMenuHelp = "ostmenu.chm";
constexpr DWORD kMenuHelpContext = 1605;
// A description file is read whole; none is near this long.
constexpr size_t kDescriptionFileMax = 1 << 20;

// The text a multi-line edit shows for a description: its lines as written.
void show_text(CWnd* dialog, const std::string& text) {
    dialog->SetDlgItemText(IDC_CREATE_TEXT, text.c_str());
}

// Runs one engine operation that takes no data block. An empty path is passed on as a null cell,
// which is how mark_as_vocab closes the file its handle already holds.
int vdf_op(VdfHandle* handle, DWORD op, const std::string& path) {
    ScopedCell cell;
    if (!path.empty()) value_set_text(cell.get(), path);
    return CVdfEngine().Execute(handle, path.empty() ? nullptr : cell.get(), op, 0, nullptr, nullptr, 0);
}

// Gives the new vocab file the application byte of a vocab: it is opened without the type check, its
// header's application byte read and then set to 5 (owner station 0).
bool mark_as_vocab(const std::string& path) {
    VdfHandle handle;
    std::memset(&handle, 0, sizeof handle);
    if (vdf_op(&handle, VDF_OP_OPEN_UNCHECKED, path) != VDF_OK) return false;
    CVdfEngine engine;
    // The engine's block for the open file hangs on the handle, so it can be fetched only after
    // the open has succeeded, and the same handle must serve until the close.
    auto* block = static_cast<VdfFileBlock*>(handle.engineBlock);
    DWORD application = 0;
    bool marked =
        engine.PageOperation(block, VDF_PAGE_GET_APP_BYTE, 0, 0, nullptr, nullptr, &application, 0) == 0;
    application = VOCAB_APPLICATION_BYTE;
    marked = marked && engine.PageOperation(block, VDF_PAGE_SET_UPPER_FLAGS, 0, 0, nullptr, nullptr,
                                            &application, 0) == 0;
    // The close stands first in the expression so that it runs even when marking failed; a failed
    // close makes the result false as well.
    return vdf_op(&handle, VDF_OP_CLOSE, std::string()) == VDF_OK && marked;
}

} // namespace

// The name field is handled in two stages: each change only upper-cases an item name, while
// leaving the field runs the full check, which may look into the vocab and show a warning.
BEGIN_MESSAGE_MAP(CCreateFileDlg, CDialog)
ON_BN_CLICKED(IDC_CREATE_GENERATOR, OnChooseProgramGenerator)
ON_BN_CLICKED(IDC_CREATE_FROM_DES, OnChooseDesFile)
ON_BN_CLICKED(IDC_CREATE_MOCK_FILE, OnChooseMockFlag16)
ON_BN_CLICKED(IDC_CREATE_EMPTY_VOCAB, OnChooseEmptyVocab)
ON_BN_CLICKED(IDC_CREATE_INTERNAL, OnInternal)
ON_BN_CLICKED(IDC_CREATE_EXTERNAL, OnExternal)
ON_EN_KILLFOCUS(IDC_CREATE_RECORD_NAME, OnRecordNameKillFocus)
ON_EN_CHANGE(IDC_CREATE_RECORD_NAME, OnRecordNameChange)
ON_EN_KILLFOCUS(IDC_CREATE_DESCRIPTION, OnDescriptionKillFocus)
ON_BN_CLICKED(IDC_CREATE_BROWSE, OnBrowseDescription)
ON_BN_CLICKED(IDC_CREATE_HELP, OnHelpButton)
ON_WM_HELPINFO()
ON_WM_PAINT()
END_MESSAGE_MAP()

CCreateFileDlg::CCreateFileDlg(CWnd* parent) : CDialog(IDD_CREATE_FILE, parent) {}

std::string CCreateFileDlg::BuildVocabDesText() {
    return vocab_description_text();
}

// Callers append a file name directly, so the configured path has to be empty or end in a
// separator.
std::string CCreateFileDlg::ClassPath() const {
    return m_bClassFlag ? g_runtime_config.internal_file_path : g_runtime_config.external_file_path;
}

// The vocab belongs to the working directory, so the choice between internal and external has no
// effect on it.
std::string CCreateFileDlg::VocabPath() const {
    return tool_host().WorkingDirectory() + VOCAB_FILE_NAME;
}

void CCreateFileDlg::SetStatus(LONG message) {
    tool_host().SetStatusText(CMessageFile().GetText(message));
}

// Needs m_nChoice and m_bClassFlag set before DoModal, as the first layout and the class buttons
// are taken from them.
BOOL CCreateFileDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(kCaptionMessage).c_str());
    set_button_picture(this, IDCANCEL, &m_cancelPicture, kCancelPicture);
    set_button_picture(this, IDC_CREATE_BROWSE, &m_browsePicture, kBrowsePicture);
    set_button_picture(this, IDC_CREATE_HELP, &m_helpPicture, kHelpPicture);
    set_message_text(this, IDC_CREATE_CHOICE_GROUP, kCreateMessage);
    set_message_text(this, IDC_CREATE_GENERATOR, kGeneratorRadio);
    set_message_text(this, IDC_CREATE_FROM_DES, kDesFileRadio);
    set_message_text(this, IDC_CREATE_MOCK_FILE, kMockFileRadio);
    set_message_text(this, IDC_CREATE_EMPTY_VOCAB, kEmptyVocabRadio);
    set_message_text(this, IDC_CREATE_CLASS_GROUP, kClassGroup);
    set_message_text(this, IDC_CREATE_INTERNAL, kInternalRadio);
    set_message_text(this, IDC_CREATE_EXTERNAL, kExternalRadio);
    set_message_text(this, IDC_CREATE_BROWSE, kDesFileRadio);
    set_message_text(this, IDOK, kCreateMessage);
    set_message_text(this, IDC_CREATE_RECORD_NAME_LABEL, kRecordNameLabel);
    set_message_text(this, IDC_CREATE_DESCRIPTION_LABEL, kDescriptionLabel);
    CheckRadioButton(IDC_CREATE_INTERNAL, IDC_CREATE_EXTERNAL,
                     m_bClassFlag ? IDC_CREATE_INTERNAL : IDC_CREATE_EXTERNAL);
    // Has to be read before the first SetStatus below, because OnCancel puts this text back.
    m_strSavedStatus = tool_host().StatusText();
    SetStatus(kNamePrompt);
    static constexpr int kRadios[4] = {IDC_CREATE_GENERATOR, IDC_CREATE_FROM_DES, IDC_CREATE_MOCK_FILE,
                                       IDC_CREATE_EMPTY_VOCAB};
    // A choice outside 0 to 3, such as -1 or 4, falls back to the generator, which also keeps the
    // index into kRadios in range.
    const int choice = m_nChoice >= 0 && m_nChoice < 4 ? m_nChoice : CREATE_CHOICE_GENERATOR;
    CheckRadioButton(IDC_CREATE_GENERATOR, IDC_CREATE_EMPTY_VOCAB, kRadios[choice]);
    // CheckRadioButton only sets the marks and sends no click, so the matching click handler is
    // called directly to lay out the controls.
    switch (choice) {
    case CREATE_CHOICE_DES_FILE:
        OnChooseDesFile();
        break;
    case CREATE_CHOICE_FILE_ITEM:
        OnChooseMockFlag16();
        break;
    case CREATE_CHOICE_EMPTY_VOCAB:
        OnChooseEmptyVocab();
        break;
    default:
        OnChooseProgramGenerator();
        break;
    }
    return TRUE;
}

// The common last step of the four layout handlers. m_nChoice changes here, and the Invalidate
// makes OnPaint draw the picture that belongs to the new choice.
void CCreateFileDlg::LayoutChoice(int choice, LONG explanation, LONG status) {
    m_nChoice = choice;
    set_message_text(this, IDC_CREATE_EXPLANATION, explanation);
    show_controls(this, {IDOK}, true);
    // Every layout offers its action again, also after a failed creation from a description file.
    enable_control(this, IDOK, true);
    Invalidate();
    SetStatus(status);
}

// Only the class matters in this layout: OnOK hands ClassPath to the definition dialog and reads
// none of the edits hidden here.
void CCreateFileDlg::OnChooseProgramGenerator() {
    show_controls(this, {IDC_CREATE_CLASS_GROUP, IDC_CREATE_INTERNAL, IDC_CREATE_EXTERNAL}, true);
    show_controls(this,
                  {IDC_CREATE_DESCRIPTION_LABEL, IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME_LABEL,
                   IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT, IDC_CREATE_BROWSE, IDC_CREATE_HELP},
                  false);
    LayoutChoice(CREATE_CHOICE_GENERATOR, kGeneratorText, kGeneratorStatus);
}

void CCreateFileDlg::OnChooseDesFile() {
    show_controls(this,
                  {IDC_CREATE_CLASS_GROUP, IDC_CREATE_INTERNAL, IDC_CREATE_EXTERNAL,
                   IDC_CREATE_DESCRIPTION_LABEL, IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME_LABEL,
                   IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT, IDC_CREATE_BROWSE, IDC_CREATE_HELP},
                  true);
    set_message_text(this, IDC_CREATE_DESCRIPTION_LABEL, kDesFileLabel);
    set_message_text(this, IDC_CREATE_RECORD_NAME_LABEL, kRecordFileLabel);
    // The edits are shared, and another layout may have left them filled or disabled, as the vocab
    // layout does with the name field. Each is therefore emptied and enabled again.
    for (int id : {IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT}) {
        SetDlgItemText(id, "");
        enable_control(this, id, true);
    }
    limit_edit(this, IDC_CREATE_RECORD_NAME, kRecordNameLimit);
    m_strRecordPath.clear();
    m_strDescriptionPath.clear();
    LayoutChoice(CREATE_CHOICE_DES_FILE, kDesFileText, kNamePrompt);
}

// Here the two edits change their roles: the name field takes the name of a vocab item, and the
// description field, disabled, shows the record path that CheckRecordName derives from it.
void CCreateFileDlg::OnChooseMockFlag16() {
    show_controls(this,
                  {IDC_CREATE_CLASS_GROUP, IDC_CREATE_INTERNAL, IDC_CREATE_EXTERNAL,
                   IDC_CREATE_DESCRIPTION_LABEL, IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME_LABEL,
                   IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT, IDC_CREATE_HELP},
                  true);
    show_controls(this, {IDC_CREATE_BROWSE}, false);
    set_message_text(this, IDC_CREATE_DESCRIPTION_LABEL, kRecordFileLabel);
    set_message_text(this, IDC_CREATE_RECORD_NAME_LABEL, kItemNameLabel);
    for (int id : {IDC_CREATE_DESCRIPTION, IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT})
        SetDlgItemText(id, "");
    enable_control(this, IDC_CREATE_DESCRIPTION, false);
    enable_control(this, IDC_CREATE_RECORD_NAME, true);
    limit_edit(this, IDC_CREATE_RECORD_NAME, kItemNameLimit);
    m_strRecordPath.clear();
    m_strDescriptionPath.clear();
    LayoutChoice(CREATE_CHOICE_FILE_ITEM, kMockFileText, kItemNameStatus);
}

// Nothing has to be typed in this layout. The path and the description are worked out here for
// display, and CreateEmptyVocab works both out again instead of reading them from the controls.
void CCreateFileDlg::OnChooseEmptyVocab() {
    show_controls(this, {IDC_CREATE_RECORD_NAME_LABEL, IDC_CREATE_RECORD_NAME, IDC_CREATE_TEXT}, true);
    show_controls(this,
                  {IDC_CREATE_CLASS_GROUP, IDC_CREATE_INTERNAL, IDC_CREATE_EXTERNAL,
                   IDC_CREATE_DESCRIPTION_LABEL, IDC_CREATE_DESCRIPTION, IDC_CREATE_BROWSE, IDC_CREATE_HELP},
                  false);
    set_message_text(this, IDC_CREATE_RECORD_NAME_LABEL, kVocabLabel);
    limit_edit(this, IDC_CREATE_RECORD_NAME, kItemNameLimit);
    m_strRecordPath = VocabPath();
    SetDlgItemText(IDC_CREATE_RECORD_NAME, m_strRecordPath.c_str());
    enable_control(this, IDC_CREATE_RECORD_NAME, false);
    m_strVocabDescriptionText = BuildVocabDesText();
    show_text(this, m_strVocabDescriptionText);
    LayoutChoice(CREATE_CHOICE_EMPTY_VOCAB, kEmptyVocabText, kEmptyVocabStatus);
}

void CCreateFileDlg::OnInternal() {
    m_bClassFlag = 1;
    // The shown path begins with the folder of the former class, so the check runs again to
    // rebuild it. The other two choices show no path made from ClassPath.
    if (m_nChoice == CREATE_CHOICE_DES_FILE || m_nChoice == CREATE_CHOICE_FILE_ITEM) CheckRecordName();
}

void CCreateFileDlg::OnExternal() {
    m_bClassFlag = 0;
    if (m_nChoice == CREATE_CHOICE_DES_FILE || m_nChoice == CREATE_CHOICE_FILE_ITEM) CheckRecordName();
}

void CCreateFileDlg::OnRecordNameKillFocus() {
    CheckRecordName();
}

void CCreateFileDlg::OnRecordNameChange() {
    if (m_nChoice == CREATE_CHOICE_FILE_ITEM) CHelper().UpperCaseEdit(this, IDC_CREATE_RECORD_NAME);
}

// Turns the content of the name field into the path of the record file, for the two choices in
// which a name is typed. It runs when the field is left, when the class changes and before a
// creation from a description file, so it has to accept its own earlier result as input.
void CCreateFileDlg::CheckRecordName() {
    const std::string typed = control_text(this, IDC_CREATE_RECORD_NAME);
    if (typed.empty()) return;
    if (m_nChoice == CREATE_CHOICE_DES_FILE) {
        // Any folder is cut off and the class folder put in its place: with the class path DATA\,
        // both CUST.VDF and OLD\CUST.VDF become DATA\CUST.VDF. A path expanded before thus stays
        // the same, or moves to the other folder after a class change.
        const size_t cut = typed.find_last_of("\\/");
        m_strRecordPath = ClassPath() + (cut == std::string::npos ? typed : typed.substr(cut + 1));
        SetDlgItemText(IDC_CREATE_RECORD_NAME, m_strRecordPath.c_str());
        SetStatus(kNamePrompt);
        return;
    }
    if (m_nChoice != CREATE_CHOICE_FILE_ITEM) return;
    m_strItemName = typed;
    std::string shortName;
    const std::string text = BuildDesTextForItem(vocab_handle(), to_oem(AnsiText(typed)), &shortName);
    // The warning has been shown by BuildDesTextForItem. Emptying the field makes the next check
    // return at once instead of warning again about the same name.
    if (text.empty()) {
        SetDlgItemText(IDC_CREATE_RECORD_NAME, "");
        m_strItemName.clear();
        return;
    }
    show_text(this, text);
    // CreateRecordFileForItem builds the real path on its own from the same parts (class path,
    // short name, extension), so a change to this rule must be made in both places.
    m_strRecordPath = ClassPath() + to_ansi(OemText(shortName)).Bytes() + RECORD_FILE_EXTENSION;
    SetDlgItemText(IDC_CREATE_DESCRIPTION, m_strRecordPath.c_str());
}

void CCreateFileDlg::OnDescriptionKillFocus() {
    CheckDescription();
}

// Loads the description file for display only: at creation the engine reads the file itself by its
// path, not the text shown here. An empty field passes quietly, and OK is what warns about it.
void CCreateFileDlg::CheckDescription() {
    m_strDescriptionPath = control_text(this, IDC_CREATE_DESCRIPTION);
    if (m_strDescriptionPath.empty()) return;
    CMessageFile messages;
    if (!file_exists(m_strDescriptionPath.c_str())) {
        messages.ShowWarning(0, m_strDescriptionPath + messages.LoadText(kDescriptionMissing));
        return;
    }
    std::string text;
    // A file that cannot be read and a file without content share one message; a missing file has
    // been told apart above.
    if (read_whole_file(map_path(m_strDescriptionPath), &text, kDescriptionFileMax) != 0 || text.empty()) {
        messages.ShowWarning(0, m_strDescriptionPath + messages.LoadText(kDescriptionEmpty));
        return;
    }
    m_strDescriptionText = text;
    show_text(this, text);
    SetStatus(kDescriptionRead);
}

void CCreateFileDlg::OnBrowseDescription() {
    SetStatus(kBrowseStatus);
    const std::string path =
        browse_for_file(this, "*.des", kDesFilter, CMessageFile().LoadText(kBrowseTitle));
    // A cancelled browse leaves both the field and the stored path as they were.
    if (path.empty()) return;
    m_strDescriptionPath = path;
    // The field must be filled before the check, which takes the path from the control. Setting
    // the text moves no focus, so the kill-focus handler would not run the check by itself.
    SetDlgItemText(IDC_CREATE_DESCRIPTION, path.c_str());
    CheckDescription();
}

// The button is visible only in the two layouts tested here, so the other choices need no topic.
void CCreateFileDlg::OnHelpButton() {
    if (m_nChoice == CREATE_CHOICE_DES_FILE)
        HtmlHelpA(nullptr, kVariablesHelp, HH_HELP_CONTEXT, kDesFileHelp);
    if (m_nChoice == CREATE_CHOICE_FILE_ITEM)
        HtmlHelpA(nullptr, kVariablesHelp, HH_HELP_CONTEXT, kMockFileHelp);
}

BOOL CCreateFileDlg::OnHelpInfo(HELPINFO* info) {
    // Only a request for a window or control opens this topic, not one for a menu item; the base
    // class gets the request in both cases.
    if (info && info->iContextType == HELPINFO_WINDOW)
        HtmlHelpA(nullptr, kMenuHelp, HH_HELP_CONTEXT, kMenuHelpContext);
    return CDialog::OnHelpInfo(info);
}

void CCreateFileDlg::OnPaint() {
    // Made before the early return below, because its constructor validates the update region;
    // without that Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    CBitmap picture;
    if (m_nChoice < 0 || m_nChoice > 3 || !picture.LoadBitmap(CREATE_CHOICE_PICTURES[m_nChoice])) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    dc.BitBlt(CREATE_PICTURE_X, CREATE_PICTURE_Y, CREATE_PICTURE_SIZE, CREATE_PICTURE_SIZE, &memory, 0, 0,
              SRCCOPY);
    // GDI wants the DC's own bitmap selected back before the picture and the DC are destroyed.
    memory.SelectObject(old);
}

// CDialog::OnOK is not called on any path, so the dialog stays open and more files can be made one
// after another. It is left through OnCancel, which restores the status text.
void CCreateFileDlg::OnOK() {
    switch (m_nChoice) {
    case CREATE_CHOICE_GENERATOR: {
        CFileDefinitionDlg definition(this);
        definition.m_strClassPath = ClassPath();
        definition.DoModal();
        return;
    }
    case CREATE_CHOICE_DES_FILE:
        CreateFromDesFile();
        return;
    case CREATE_CHOICE_FILE_ITEM:
        CreateForFileItem();
        return;
    case CREATE_CHOICE_EMPTY_VOCAB:
        CreateEmptyVocab();
        return;
    default:
        return;
    }
}

void CCreateFileDlg::OnCancel() {
    tool_host().SetStatusText(m_strSavedStatus);
    CDialog::OnCancel();
}

// The second button, Cancel, is the default, so a Return pressed out of habit keeps the old file.
bool CCreateFileDlg::MayReplace(const std::string& path) {
    CMessageFile messages;
    return message_box_service().Show(
               messages.LoadText(kCaptionMessage), shown_path(path) + messages.LoadText(kReplaceQuestion),
               BOX_ICON_QUESTION | BOX_OK_CANCEL | BOX_DEFAULT_BUTTON2) == BOX_RESULT_OK;
}

void CCreateFileDlg::CreateFromDesFile() {
    m_strDescriptionPath = control_text(this, IDC_CREATE_DESCRIPTION);
    if (m_strDescriptionPath.empty()) {
        CMessageFile().ShowWarning(kNoDescription);
        return;
    }
    // A name typed and confirmed with Return has not had its check yet.
    CheckRecordName();
    // Read back after the check, the field holds the full path in the class folder. An empty field
    // passes through the check unchanged and is caught here.
    m_strRecordPath = control_text(this, IDC_CREATE_RECORD_NAME);
    if (m_strRecordPath.empty()) {
        CMessageFile().ShowWarning(kNoRecordFile);
        return;
    }
    // CreateRecordFileFromDes replaces without asking, so the question has to come before it.
    if (file_exists(m_strRecordPath.c_str()) && !MayReplace(m_strRecordPath)) return;
    const int status = CreateRecordFileFromDes(m_strDescriptionPath, m_strRecordPath);
    if (status == VDF_LOCKED) {
        CMessageFile().ShowWarning(0, replacement_refused_text(m_strRecordPath, EBUSY));
        return;
    }
    if (status != VDF_OK) {
        CMessageFile().ShowWarning(kCreationEnded);
        // Only LayoutChoice enables OK again, so after such a failure the user has to click one of
        // the four choices. After VDF_LOCKED above, OK stays enabled and the same creation can be
        // tried again once the other program has closed the file.
        enable_control(this, IDOK, false);
        return;
    }
    SetStatus(kCreationEnded);
}

// CreateRecordFileForItem looks the item up anew, asks before replacing and shows its own
// warnings, so neither CheckRecordName nor MayReplace is called first.
void CCreateFileDlg::CreateForFileItem() {
    m_strItemName = control_text(this, IDC_CREATE_RECORD_NAME);
    if (!m_strItemName.empty())
        CreateRecordFileForItem(vocab_handle(), ClassPath(), to_oem(AnsiText(m_strItemName)));
    SetStatus(kCreationEnded);
}

// Builds a complete vocab in the scratch file of `vocab` and leaves the target alone; the caller
// still has to put it in place with replace_files.
bool CCreateFileDlg::MakeNewVocab(ReplacementFile* vocab) {
    // The description is a scratch file of its own, never put in place.
    ReplacementFile des(vocab->Target() + DES_FILE_EXTENSION);
    std::vector<BYTE> block(DES_HEADER_BLOCK_SIZE);
    // The order in this chain matters: the header can be read only from a written description, and
    // vocab->Path() is empty until create_reserved_record_file has reserved the file that
    // mark_as_vocab then opens. The first failure skips the remaining steps.
    return des.Reserve() && des.Write(BuildVocabDesText()) && read_des_header(des.Path(), &block) == VDF_OK &&
           create_reserved_record_file(&block, vocab) == VDF_OK && mark_as_vocab(vocab->Path());
}

// Swaps the program's vocab for an empty one. The new file is finished while the old vocab is
// still open, so a refusal or failure up to that point leaves the session as it was. From the
// close onwards a vocab must be opened again, whatever became of the swap.
void CCreateFileDlg::CreateEmptyVocab() {
    // The editors write their items back when they are left: into the new vocab, were it made now.
    if (tool_host().EditorActive()) {
        CMessageFile().ShowInformation(kEditorUsesTerminal);
        return;
    }
    const std::string path = VocabPath();
    if (file_exists(path.c_str()) && !MayReplace(path)) return;
    // While this program holds the vocab itself, the early refusal is skipped. Its handle is
    // closed further down, and replace_files then reports a hold by another program as EBUSY.
    if (record_file_open_by_another(path) && !vocab_handle()) {
        CMessageFile().ShowWarning(0, replacement_refused_text(path, EBUSY));
        return;
    }
    ReplacementFile vocab(path);
    if (!MakeNewVocab(&vocab)) {
        CMessageFile().ShowWarning(kVocabNotMade);
        return;
    }
    // The program's own handle belongs to the old file and has to be closed before the swap. The
    // shared handle is cleared too, so that nobody uses the closed one until open_program_vocab
    // has run.
    if (FileHandle* open = vocab_handle()) {
        CloseVocab(open);
        set_vocab_handle(nullptr);
    }
    // A merge journal of the old vocab (left by a merge that was cut short) goes with it.
    const int err = replace_files({&vocab}, nullptr, {merge_journal_path(path)});
    // This comes before the look at `err` because the program needs an open vocab in either case:
    // `path` names the new file after a successful swap and the old one after a failed one. If it
    // cannot be opened, the program ends with its own exit code.
    if (!open_program_vocab(path)) {
        CMessageFile().ShowWarning(kVocabNotOpened);
        ExitProgramWithCode(CREATE_VOCAB_EXIT_CODE);
    }
    if (err != 0) {
        // The old vocab is open again and in use.
        if (err == EBUSY)
            CMessageFile().ShowWarning(0, replacement_refused_text(path, err));
        else
            CMessageFile().ShowWarning(kVocabNotMade);
        return;
    }
    SetStatus(kVocabMade);
}

// Both members are set between construction and DoModal, since OnInitDialog reads them to choose
// the first layout and the class.
void RunCreateFileDialog(CWnd* parent, int choice, BYTE classFlag) {
    CCreateFileDlg dialog(parent);
    dialog.m_nChoice = choice;
    dialog.m_bClassFlag = classFlag;
    dialog.DoModal();
}
