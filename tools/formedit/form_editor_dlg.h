// CFormEditorDlg: the list-based editor of user forms (modeless dialog 114). The developer picks a form of
// the vocab in the forms combo; the editor unpacks it and shows its objects, its elements (with one row for
// the form itself), the properties and events the selected element's kind offers, and the selected
// object's prompt. Values typed into the value field and the prompt field are taken into the held form when
// the selection moves on; the form is written back by packing it and rewriting its record in place.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "tools/host/edited_record.h"

struct FileHandle;
struct FormDefinition;
struct ValueCell;
struct VocabItem;

constexpr UINT IDD_FORM_EDITOR = 114;
constexpr int IDC_FORMED_FORMS = 125;
constexpr int IDC_FORMED_VALUE = 128;
constexpr int IDC_FORMED_EVENTS = 127;
constexpr int IDC_FORMED_PROMPT = 131;
constexpr int IDC_FORMED_ELEMENTS = 132;
constexpr int IDC_FORMED_OBJECTS = 133;
constexpr int IDC_FORMED_ADD = 134;
constexpr int IDC_FORMED_DELETE = 135;
constexpr int IDC_FORMED_RENAME = 136;
constexpr int IDC_FORMED_KINDS = 138;
constexpr int IDC_FORMED_PROPERTIES = 149;
constexpr int IDC_FORMED_SAVE = 153;
constexpr int IDC_FORMED_PRINT = 156;
constexpr int IDC_FORMED_GO_TO_START = 157;
constexpr int IDC_FORMED_RUN = 158;
constexpr int IDC_FORMED_KIND_TEXT = 168;
constexpr int IDC_FORMED_GRAPHED = 260;
constexpr int IDC_FORMED_ENTER = 261;

// The elements list's item data of the form's own row.
constexpr LONG FORM_ROW_MARKER = 0x7FFFFFFF;
// The settings keys of the remembered rows.
constexpr const char* OBJECT_INDEX_KEY = "Object index";
constexpr const char* ELEMENT_INDEX_KEY = "Element index";
constexpr const char* PROPERTY_INDEX_KEY = "Property index";
// The most objects a form holds.
constexpr DWORD FORM_OBJECT_LIMIT = 19;

// Messages of the editor.
constexpr LONG MESSAGE_RUN_WITHOUT_NAME = 55350;
constexpr LONG MESSAGE_PRINT_WITHOUT_FORM = 55351;
constexpr LONG MESSAGE_DELETE_WITHOUT_FORM = 55352;
constexpr LONG MESSAGE_NAME_IN_USE = 55353;
constexpr LONG MESSAGE_DUPLICATE_NOT_FOUND = 55354;
constexpr LONG MESSAGE_DELETE_WITHOUT_ELEMENT = 55355;
constexpr LONG MESSAGE_DELETE_FORM_ROW = 55356;
constexpr LONG MESSAGE_FORMS_COMBO_FULL = 55357;
constexpr LONG MESSAGE_DELETE_QUESTION = 55358;
constexpr LONG MESSAGE_DELETE_CAPTION = 55359;
constexpr LONG MESSAGE_LIST_MAXIMUM = 51212;
constexpr LONG MESSAGE_SECOND_GRID = 52102;
constexpr LONG MESSAGE_ERROR_TITLE = 51204;
constexpr DWORD HELP_CONTEXT_FORM_EDITOR = 1002;

// The texts of the boxes that refuse a form the other editor holds.
constexpr const char* FORM_HELD_ELSEWHERE_TEXT =
    "The form is open in the graphical form editor. Close it there first.";
constexpr const char* FORM_HELD_BY_FORM_EDITOR_TEXT =
    "The form is open in the form editor. Close it there first.";
// The text of the warning that refuses one object too many.
constexpr const char* TOO_MANY_OBJECTS_TEXT = "A form holds at most 19 objects.";

class CFormEditorDlg : public CDialog {
public:
    // Creates the modeless window and makes the editor the application's form editor.
    CFormEditorDlg();
    ~CFormEditorDlg() override;

    void RestoreSelections();
    void CommitForm();
    void OnFormSelChange();
    void OnObjectSelChange();
    void OnElementSelChange();
    void OnPropertySelChange();
    void OnCancel() override;

    // The form being edited (nullptr when none), as the tests and the other editor see it.
    const VocabItem* FormItem() const { return m_formItem; }
    // Whether the editor holds the form of that name (ANSI).
    bool HoldsForm(const std::string& ansiName) const;

    CString m_formName;
    CString m_kindText;
    ValueCell* m_listKey;
    DWORD m_listCommand = 0;
    VocabItem* m_formItem = nullptr;
    DWORD m_modified = 0;
    LONG m_selectedObject = -1;
    LONG m_selectedElement = -1;
    LONG m_shownProperty = -1;
    LONG m_itemMode = -1;
    DWORD m_formPosition = 0xFFFFFFFF;
    // The held form's record as this editor last read or wrote it.
    EditedRecord m_edited;
    // Set when the last write-back waited because the user chose to go on editing (or gave no name for a
    // copy).
    BYTE m_goOnEditing = 0;
    DWORD m_listMaximum = 0;
    CString m_shownPrompt;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void PostNcDestroy() override;
    void OnFormsDropDown();
    void OnPromptKillFocus();
    void OnEventDblClk();
    void OnAdd();
    void OnRename();
    void OnSave();
    void OnPrint();
    void OnDelete();
    void OnRun();
    void OnGoToStart();
    void OnGraphed();
    void OnNothing();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Packs the held form, rewrites its record and unpacks it again; Save is disabled afterwards. When
    // another program changed the record since the editor read or wrote it, nothing is written without the
    // user's word (edited_record.h): a copy under a new name may be saved instead, or the editing goes on.
    void WriteBack();
    // Whether the held form may be written over its record now; false when the user chose otherwise (and,
    // for a copy, it was saved under a new name).
    bool MayWriteBack();
    // The record of the held form, as the editor reads or writes it, for the next write-back to compare.
    void TakeFormRecord();
    // Whether the held form has changes that the last write-back left unwritten because the user chose to go
    // on editing (or gave no name for a copy): they stay until written or the user says otherwise.
    bool ChangesWait() const;
    // Takes the editor's pending texts into the held form and frees it, writing it first when modified;
    // false, the form still held, when its changes wait (ChangesWait).
    bool ReleaseForm();
    // Shows the held form alone in the forms box, selected.
    void ShowHeldForm();
    void EmptyLists();
    void LoadForm(const std::string& ansiName);
    // Shows the held form under that name (ANSI): the form row of the elements list and the forms box.
    void ShowFormName(const std::string& ansiName);
    void SetModified(bool on);
    // Whether a row of the objects or elements list shows that name.
    bool NameInLists(const std::string& ansiName);
    void AddForm(const std::string& ansiName, bool duplicate);
    void AddObject(const std::string& ansiName);
    void AddElement(const std::string& ansiName, LONG kind);
    // Makes the held form a copy under the new name, with copies of its event verbs.
    void DuplicateForm(const std::string& oemName);
    // Drops the forms combo's list to that one name, selects it and loads the form.
    void SelectForm(const std::string& ansiName);
    void RenameObject(const std::string& ansiName);
    void RenameElement(const std::string& ansiName);
    void RenameForm(const std::string& ansiName);

    FileHandle* Vocab() const;
    std::string SettingsPath() const;
};
