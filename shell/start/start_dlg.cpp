// The START window: its set-up, its seven lines and their scrolling, and what Return does in each mode.
#include "shell/start/start_dlg.h"

#include <string>

#include "core/messages/message_file.h"
#include "core/standards/standard_lookup.h"
#include "core/util/helper.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "platform/base/codepage.h"
#include "platform/controls/rich_edit.h"
#include "platform/devices/help.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/message_map.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/terminal.h"
#include "shell/app/editors_closed.h"
#include "shell/app/ide_commands.h"
#include "shell/app/k5_app.h"
#include "tools/editor/item_editor.h"

BEGIN_MESSAGE_MAP(CStartDlg, CDialog)
ON_BN_CLICKED(IDC_START_RETURN, OnReturn)
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_SHOWWINDOW()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CStartDlg::CStartDlg() {
    // Create sends WM_INITDIALOG before it returns, so OnInitDialog runs inside this constructor
    // and whatever it reads must be ready before that call.
    m_lineTexts.SetSize(START_LINES);
    m_lineModes.SetSize(START_LINES);
    Create(IDD_START, nullptr);
}

CStartDlg::~CStartDlg() {
    // The window goes before the pictures its controls show.
    if (m_hWnd) DestroyWindow();
    // Clearing the flag makes open_start_window build a new window next time. The pointer in the
    // application object is not cleared here, so the flag is what keeps it from being used again.
    if (CK5App* app = K5App()) app->m_bStartCreated = 0;
}

BOOL CStartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Centred over the main frame's client area, size unchanged.
    if (CWnd* frame = AfxGetMainWnd()) {
        CRect client, window;
        frame->GetClientRect(&client);
        GetWindowRect(&window);
        SetWindowPos(nullptr, (client.Width() - window.Width()) / 2, (client.Height() - window.Height()) / 2,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CK5App* app = K5App();
    // Chooses one of two label sets for the whole life of the window: pictures for language 0 or
    // without an application object, texts otherwise. Only the chosen set is loaded below, so
    // PlaceControls and SetLineMode must go by this same flag.
    m_bPictureLabels = !app || app->m_nLanguage == 0;
    for (int mode = 0; mode < 4; ++mode)
        if (m_bPictureLabels)
            m_labelPictures[mode].LoadBitmap(START_MODE_LABEL_BITMAPS[mode]);
        else
            m_modeLabels[mode] = CMessageFile().LoadText(START_MODE_LABEL_MESSAGES[mode]).c_str();

    m_lineTexts.RemoveAll();
    m_lineModes.RemoveAll();
    // Emptying first and then growing gives blank texts and mode 0 in each entry. Mode 0 is no
    // valid argument for SetLineMode; an entry gets its real mode from PutLine.
    m_lineTexts.SetSize(START_LINES);
    m_lineModes.SetSize(START_LINES);
    SetWindowText(CMessageFile().LoadText(START_CAPTION_MESSAGE).c_str());
    if (CWnd* cancel = GetDlgItem(IDCANCEL); cancel && m_cancelPicture.LoadBitmap(IDB_START_CANCEL))
        cancel->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_cancelPicture.m_hObject));
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->ShowWindow(SW_HIDE);
        ok->SetWindowText("OK");
    }
    PlaceControls();

    m_nCurrentLine = 1;
    m_nWindowMode = START_MODE_LOOKUP;
    m_strOwnStatus = CMessageFile().GetText(START_STATUS_MESSAGE).c_str();
    SetLineMode(START_MODE_LOOKUP, "");
    // FALSE tells the dialog manager that the focus is already set, here by SetLineMode; TRUE
    // would move it to the first control of the template.
    return FALSE;
}

void CStartDlg::PlaceControls() {
    for (int i = 0; i < START_LINES; ++i) {
        // Lines stand 40 apart: the first at 15, the seventh at 15 + 40 * 6 = 255.
        const int y = 15 + 40 * i;
        CWnd* text = GetDlgItem(START_LINE_TEXT_LABELS[i]);
        CWnd* picture = GetDlgItem(START_LINE_PICTURE_LABELS[i]);
        if (m_bPictureLabels) {
            if (text) text->ShowWindow(SW_HIDE);
            if (picture) {
                picture->MoveWindow(20, y, 50, 50);
                picture->ShowWindow(SW_SHOW);
            }
        } else {
            if (text) {
                text->MoveWindow(20, y, 270, 20);
                text->SetWindowText("");
                text->ShowWindow(SW_SHOW);
            }
            if (picture) picture->ShowWindow(SW_HIDE);
        }
        if (CWnd* input = GetDlgItem(START_LINE_INPUTS[i])) {
            // A rich edit control sends EN_CHANGE only when its event mask asks for it, and the
            // upper-casing in OnCommand depends on that notice.
            input->SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE);
            input->SendMessage(EM_EXLIMITTEXT, 0, START_LINE_LIMIT);
            input->MoveWindow(300, y, 250, 20);
        }
    }
}

// Changes only the controls of the current line. It records nothing in m_lineTexts, m_lineModes or
// m_nWindowMode, so callers keep those in step themselves. `mode` must be 1 to 4, as it indexes
// the label arrays at mode - 1.
void CStartDlg::SetLineMode(int mode, const std::string& text) {
    const int index = m_nCurrentLine - 1;
    if (m_bPictureLabels) {
        if (CWnd* picture = GetDlgItem(START_LINE_PICTURE_LABELS[index]))
            picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                                 reinterpret_cast<LPARAM>(m_labelPictures[mode - 1].m_hObject));
    } else if (CWnd* label = GetDlgItem(START_LINE_TEXT_LABELS[index])) {
        label->SetWindowText(m_modeLabels[mode - 1]);
    }
    if (CWnd* input = GetDlgItem(START_LINE_INPUTS[index])) {
        input->SetWindowText(text.c_str());
        input->SetFocus();
    }
}

// Records the line as it was confirmed, then opens the next one in lookup mode. The name arrives
// in the OEM code page, while the controls and the stored history hold ANSI. The label is not
// touched here, because the line already carries the one of its mode.
void CStartDlg::PutLine(int mode, const OemText& name) {
    const AnsiText text = to_ansi(name);
    if (CWnd* input = GetDlgItem(START_LINE_INPUTS[m_nCurrentLine - 1])) input->SetWindowText(text.c_str());
    m_lineTexts.SetAt(m_nCurrentLine - 1, text.c_str());
    m_lineModes.SetAt(m_nCurrentLine - 1, static_cast<DWORD>(mode));
    if (++m_nCurrentLine > START_LINES) {
        m_lineTexts.RemoveAt(0);
        m_lineModes.RemoveAt(0);
        m_lineTexts.SetSize(START_LINES);
        m_lineModes.SetSize(START_LINES);
        for (int line = 1; line < START_LINES; ++line) {
            // SetLineMode works on the current line alone, so the loop moves the counter from line
            // to line and puts it back afterwards.
            m_nCurrentLine = line;
            SetLineMode(static_cast<int>(m_lineModes[line - 1]), static_cast<LPCSTR>(m_lineTexts[line - 1]));
        }
        m_nCurrentLine = START_LINES;
    }
    SetLineMode(START_MODE_LOOKUP, "");
}

// Hiding and showing both pass through OnShowWindow. The action therefore runs with the earlier
// status text in place, and afterwards the window's prompt and the focus on the current line come
// back.
template <typename Action> void CStartDlg::Hidden(Action action) {
    ShowWindow(SW_HIDE);
    action();
    ShowWindow(SW_SHOW);
}

// The base version is not called, because it would end the dialog, while a confirmed line has to
// leave the window open for the next.
void CStartDlg::OnOK() {
    OnReturn();
}

void CStartDlg::OnReturn() {
    CString typed;
    if (CWnd* input = GetDlgItem(START_LINE_INPUTS[m_nCurrentLine - 1])) input->GetWindowText(typed);
    typed.TrimLeft();
    typed.TrimRight();
    const OemText name = to_oem(AnsiText(static_cast<LPCSTR>(typed)));
    // An empty line cancels a pending one-shot mode and leaves no entry in the history.
    if (name.empty()) {
        SetLineMode(START_MODE_LOOKUP, "");
        m_nWindowMode = START_MODE_LOOKUP;
        return;
    }
    const int mode = m_nWindowMode;
    // Reset before the action, so that each path leaves a one-shot mode after one line. The lookup
    // path may set a new mode through ActOnStandard, which a reset after the switch would wipe
    // out.
    m_nWindowMode = START_MODE_LOOKUP;
    switch (mode) {
    case START_MODE_LOOKUP:
        LookUpAndAct(name);
        return;
    // The text-mode editor of user verbs and files, which also makes new ones.
    case START_MODE_EDIT: {
        EditorsClosed editors;
        // The window stays out of the editor's way, as on the paths that make a new item.
        Hidden([&] { CItemEditor().EditItem(to_ansi(name)); });
        PutLine(START_MODE_EDIT, name);
        editors.Reopen();
        BringWindowToTop();
        return;
    }
    case START_MODE_NEW_FILE:
        // When the name check fails nothing is made, yet the line still goes into the history with
        // its label. New verbs below are handled the same way.
        if (CheckFileNameFree(vocab_handle(), name.Bytes())) Hidden([&] { CreateAndEditFile(name); });
        PutLine(START_MODE_NEW_FILE, name);
        return;
    case START_MODE_NEW_VERB:
        if (CheckVerbNameFree(vocab_handle(), name.Bytes())) Hidden([&] { CreateAndEditVerb(name); });
        PutLine(START_MODE_NEW_VERB, name);
        return;
    }
}

// The user's vocabulary is asked first, so a user item hides a standard word of the same name.
// Without a vocabulary context only the standard words are searched.
void CStartDlg::LookUpAndAct(const OemText& name) {
    VocabContext* context = program_vocab_context();
    DWORD key = 0, kindWord = 0;
    if (context && context->SearchItem(name, &key, &kindWord)) {
        // An item that was found but does not run as a program ends the search too: the text stays
        // on the current line and nothing enters the history.
        if (CVerbInterpreter().RunsAsProgram(context, key, kindWord)) RunItem(name, key, kindWord);
        return;
    }
    CStandardLookup standard;
    if (!standard.SearchByName(name.Bytes())) {
        CMessageFile().ShowWarning(START_UNKNOWN_NAME_MESSAGE);
        PutLine(START_MODE_LOOKUP, name);
        return;
    }
    // The history gets the name from the standard table, not the text as typed.
    ActOnStandard(standard.m_number, OemText(standard.m_name));
}

void CStartDlg::RunItem(const OemText& name, DWORD key, DWORD kindWord) {
    CK5App* app = K5App();
    ShowWindow(SW_HIDE);
    EditorsClosed editors;
    // Put while the window is hidden, so that showing it again gives the focus to the fresh line.
    PutLine(START_MODE_LOOKUP, name);
    if (app) {
        app->ShowDosWindowForRun();
        app->SetMainTitle(static_cast<LPCSTR>(app->m_strDevelopmentTitle));
        // Hiding the window has just restored the earlier status text, so the clearing works only
        // after the hide.
        app->SetStatusText("");
    }
    // Only verbs start on a cleared screen, and only if the terminal exists by now.
    if ((kindWord & INSTRUCTION_KIND_MASK) == KindVerb && TerminalIsCreated()) TerminalClearScreen();
    if (app) app->ClearListViewBindings();
    // The run's resets close the print file and open the screen device before and after the item.
    CVerbInterpreter().RunItem(program_vocab_context(), key, kindWord);
    if (app) app->HideDosWindowAfterRun();
    ShowWindow(SW_SHOW);
    editors.Reopen();
    BringWindowToTop();
}

void CStartDlg::ActOnStandard(LONG number, const OemText& name) {
    switch (number) {
    case START_NEW_VERB_STANDARD:
    case START_NEW_FILE_STANDARD:
    case START_EDIT_STANDARD: {
        const int mode = number == START_NEW_VERB_STANDARD   ? START_MODE_NEW_VERB
                         : number == START_NEW_FILE_STANDARD ? START_MODE_NEW_FILE
                                                             : START_MODE_EDIT;
        // The word itself is not recorded: the current line is emptied and relabelled in place.
        // Confirming standard 133 gives the line the label of mode 2; the name typed next opens
        // the editor, and that name is what the history keeps.
        SetLineMode(mode, "");
        m_nWindowMode = mode;
        return;
    }
    default:
        break;
    }
    // The line is put once the tool has returned, also when CarryOutStandard only gave a warning.
    Hidden([&] { CarryOutStandard(number); });
    PutLine(START_MODE_LOOKUP, name);
}

// The standard words' tools are the menu's own handlers, with their guards.
void CStartDlg::CarryOutStandard(LONG number) {
    CK5App* app = K5App();
    if (!app) {
        CMessageFile().ShowWarning(START_NO_ACTION_MESSAGE);
        return;
    }
    auto modalList = [app](int type) {
        // The list type is handed over in a member of the application object, so it must be set
        // before the handler runs.
        app->m_nRequestedListType = type;
        app->OnListItems();
    };
    // The list-references and create-file dialogs start on the external path.
    auto externalPath = [app](void (CK5App::*handler)()) {
        // The earlier value is kept and put back, so the menu commands find the path setting
        // unchanged afterwards.
        const BYTE internal = app->m_bInternalPath;
        app->m_bInternalPath = 0;
        (app->*handler)();
        app->m_bInternalPath = internal;
    };
    switch (number) {
    case 134:
        app->OnForget();
        break;
    case 135:
        app->OnRenameItem();
        break;
    case 136:
    case 137:
        app->OnExchange();
        break;
    case 138:
        modalList(LIST_TYPE_VERBS);
        break;
    case 139:
        modalList(LIST_TYPE_FILES);
        break;
    case 140:
        modalList(LIST_TYPE_NOUNS);
        break;
    case 141:
        app->OnListReferences();
        break;
    case 142:
        modalList(LIST_TYPE_UNDEFINED);
        break;
    case 143:
        app->OnTrace();
        break;
    case 144:
        break;
    case 145:
        app->m_bModalRecap = 1;
        app->OnRecap();
        break;
    case 146:
    case 155:
        CMessageFile().ShowWarning(START_NOT_HERE_MESSAGE);
        break;
    case 147:
        app->OnListStandards();
        break;
    case 148:
        externalPath(&CK5App::OnListReferences);
        break;
    case 153:
        app->OnSelectiveSave();
        break;
    case 213:
        app->OnRemoveNames();
        break;
    case 215:
        app->OnCreateMockFile();
        break;
    case 220:
        app->OnMerge();
        break;
    case 274:
        externalPath(&CK5App::OnCreateExternalMockFile);
        break;
    default:
        CMessageFile().ShowWarning(START_NO_ACTION_MESSAGE);
        break;
    }
}

BOOL CStartDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == EN_CHANGE)
        for (UINT id : START_LINE_INPUTS)
            if (LOWORD(wParam) == id) {
                // Runs on any change of a line's text, including texts set by SetLineMode and
                // PutLine, not just on typing.
                CHelper().UpperCaseRichEdit(this, static_cast<int>(id));
                return TRUE;
            }
    return CDialog::OnCommand(wParam, lParam);
}

void CStartDlg::OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    CK5App* app = K5App();
    if (!show) {
        // The status line goes back to what it said before the window came up, so the window's own prompt
        // does not outlive it.
        if (app) app->SetStatusText(static_cast<LPCSTR>(m_strSavedStatus));
        return;
    }
    // Through the dialog, so that the window's activation, which follows, gives the focus to the current line
    // and not to the control that had it when the window was hidden.
    GotoDlgCtrl(GetDlgItem(START_LINE_INPUTS[m_nCurrentLine - 1]));
    if (app) {
        // The old text must be read before the prompt replaces it, or the next hide would restore
        // the prompt itself.
        m_strSavedStatus = app->GetStatusText().c_str();
        app->SetStatusText(static_cast<LPCSTR>(m_strOwnStatus));
    }
}

// Hides in place of the base version, so the lines and their history are still there when the
// window is opened again.
void CStartDlg::OnCancel() {
    ShowWindow(SW_HIDE);
}

void CStartDlg::OnClose() {
    OnCancel();
}

void CStartDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // With a client height of 360 the white area ends at 295 and the buttons below keep the
    // dialog's background.
    client.bottom -= START_BUTTON_STRIP;
    CGdiObject* oldBrush = dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(&client);
    if (oldBrush) dc.SelectObject(oldBrush);
}

BOOL CStartDlg::OnHelpInfo(HELPINFO* info) {
    // Only help asked for a window or control opens the topic; help on a menu item goes straight
    // to the base class.
    if (info && info->iContextType == HELPINFO_WINDOW)
        HtmlHelpA(nullptr, START_HELP_FILE, HH_HELP_CONTEXT, START_HELP_CONTEXT);
    return CDialog::OnHelpInfo(info);
}

void open_start_window(CK5App& app) {
    // The pointer is null before the first use, and after a destruction only the flag tells that
    // the window is gone, so both are tested.
    if (!app.m_bStartCreated || !app.m_pStartWnd) {
        app.m_pStartWnd = new CStartDlg;
        app.m_bStartCreated = 1;
    }
    app.m_pStartWnd->ShowWindow(SW_SHOW);
    app.m_pStartWnd->BringWindowToTop();
}
