// CVerbObjectsDlg: dialog 301, the objects of a verb (its parameters): their count, names and prompts,
// opened from the item editor by Up or PgUp on the first line. Every change goes into the verb as the user
// leaves a field, so nothing is undone by closing.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/common_control_wrappers.h"
#include "platform/framework/gdi_wrappers.h"

struct ValueCell;
struct VocabItem;

constexpr UINT IDD_VERB_OBJECTS = 301;
constexpr int IDC_OBJECTS_EXPLANATION = 755;
constexpr int IDC_OBJECTS_COUNT = 756;
constexpr int IDC_OBJECTS_LIST = 757;
constexpr int IDC_OBJECTS_NAME = 758;
constexpr int IDC_OBJECTS_PROMPT = 759;
constexpr int IDC_OBJECTS_INSTRUCTION = 178;
constexpr int IDC_OBJECTS_NUMBER = 200;
constexpr UINT IDB_OBJECTS_CANCEL = 257;
// A verb has at most this many objects.
constexpr int VERB_OBJECTS_MAX = 19;
constexpr LONG OBJECTS_MESSAGE_IN_USE = 393;

// What the objects of a verb and of a form share: the name and prompt a new object gets (message 326 and its
// number; message 328, its number and message 329; ANSI), and the resizing of a pair of object cell arrays,
// which keeps the first cells and frees those cut off.
std::string NewObjectName(int number);
std::string NewObjectPrompt(int number);
void ResizeObjectCells(ValueCell** names, ValueCell** prompts, DWORD oldCount, DWORD newCount);

class CVerbObjectsDlg : public CDialog {
public:
    explicit CVerbObjectsDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    BOOL OnHelpInfo(HELPINFO* info);
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnNameKillFocus();
    void OnNameChange();
    void OnPromptKillFocus();
    void OnCountKillFocus();

    // True when an operand of the verb names object `n` or a later one.
    bool IsObjectInUse(int n) const;

    std::string m_strCaption; // ANSI
    VocabItem* m_pVerb = nullptr;
    int m_nCount = 0;
    int m_nNewCount = 0;
    std::string m_strName;   // the clicked object's name as shown (ANSI)
    std::string m_strPrompt; // and its prompt
    CListCtrl m_list;
    CBitmap m_cancelBitmap;

    DECLARE_MESSAGE_MAP()

private:
    void AddRow(int object);
    void SetEditable(bool editable);
    // The number of the object being edited (from edit 200), or -1.
    int EditedObject();
    void SetObjectCount(int count);
};
