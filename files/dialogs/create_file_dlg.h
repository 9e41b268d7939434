// CCreateFileDlg: the one place where new record files are made, in four ways: a file defined field by
// field (the file definition dialog), a record file from an existing description file, the record file of
// an existing user file item, and a new, empty vocab file in place of the one in use. The dialog stays open
// after each action; Cancel ends it.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_CREATE_FILE = 287;

// Controls.
constexpr int IDC_CREATE_RECORD_NAME = 200;
constexpr int IDC_CREATE_TEXT = 346;
constexpr int IDC_CREATE_INTERNAL = 369;
constexpr int IDC_CREATE_EXTERNAL = 370;
constexpr int IDC_CREATE_HELP = 392;
constexpr int IDC_CREATE_CLASS_GROUP = 593;
constexpr int IDC_CREATE_BROWSE = 597;
constexpr int IDC_CREATE_DESCRIPTION_LABEL = 726;
constexpr int IDC_CREATE_DESCRIPTION = 727;
constexpr int IDC_CREATE_RECORD_NAME_LABEL = 728;
constexpr int IDC_CREATE_CHOICE_GROUP = 763;
constexpr int IDC_CREATE_GENERATOR = 764;
constexpr int IDC_CREATE_FROM_DES = 765;
constexpr int IDC_CREATE_MOCK_FILE = 766;
constexpr int IDC_CREATE_EMPTY_VOCAB = 768;
constexpr int IDC_CREATE_EXPLANATION = 769;
constexpr int IDC_CREATE_PICTURE = 770;

// The choices.
constexpr int CREATE_CHOICE_GENERATOR = 0;
constexpr int CREATE_CHOICE_DES_FILE = 1;
constexpr int CREATE_CHOICE_FILE_ITEM = 2;
constexpr int CREATE_CHOICE_EMPTY_VOCAB = 3;

// The pictures of the choices and where they are painted.
constexpr UINT CREATE_CHOICE_PICTURES[4] = {253, 253, 314, 211};
constexpr int CREATE_PICTURE_X = 240;
constexpr int CREATE_PICTURE_Y = 30;
constexpr int CREATE_PICTURE_SIZE = 30;

// The exit code when the new vocab cannot be opened.
constexpr int CREATE_VOCAB_EXIT_CODE = 21;

class CCreateFileDlg : public CDialog {
public:
    explicit CCreateFileDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // Runs the action of the current choice; the dialog stays open.
    void OnOK() override;
    void OnCancel() override;

    void CreateFromDesFile();
    void CreateForFileItem();
    // Replaces the vocab file of the working directory by a new, empty one and goes on with it.
    void CreateEmptyVocab();
    // The description of the vocab file.
    static std::string BuildVocabDesText();

    // Set by the caller: 1 the internal class path, 0 the external one; the choice to start with.
    BYTE m_bClassFlag = 1;
    int m_nChoice = CREATE_CHOICE_GENERATOR;

    std::string m_strDescriptionPath;
    std::string m_strRecordPath;
    std::string m_strItemName;
    std::string m_strDescriptionText;
    std::string m_strVocabDescriptionText;
    std::string m_strSavedStatus;

protected:
    void OnChooseProgramGenerator();
    void OnChooseDesFile();
    void OnChooseMockFlag16();
    void OnChooseEmptyVocab();
    void OnInternal();
    void OnExternal();
    void OnRecordNameKillFocus();
    void OnRecordNameChange();
    void OnDescriptionKillFocus();
    void OnBrowseDescription();
    void OnHelpButton();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::string ClassPath() const;
    std::string VocabPath() const;
    // Sets the choice, its explanation and status text, shows OK and repaints the picture.
    void LayoutChoice(int choice, LONG explanation, LONG status);
    void CheckRecordName();
    void CheckDescription();
    // Asks whether `path` may be replaced (the path and message 56608, OK and Cancel): true for OK.
    bool MayReplace(const std::string& path);
    // The new vocab made whole beside the old one; false (nothing changed) when it could not be.
    bool MakeNewVocab(class ReplacementFile* vocab);
    void SetStatus(LONG message);

    CBitmap m_cancelPicture;
    CBitmap m_browsePicture;
    CBitmap m_helpPicture;
};

// Opens the Create dialog modally with a choice and a class path (1 internal, 0 external), as the menu
// commands and the START window do.
void RunCreateFileDialog(CWnd* parent, int choice, BYTE classFlag);
