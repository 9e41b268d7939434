/*
 * Thin helpers over the controls of a dialog, found by id. Those that look a control up with
 * GetDlgItem test the result first, so an id the dialog lacks is passed over, and reading it gives
 * an empty text or 0. Message texts are fetched by number through CMessageFile at each call.
 */
#include "files/dialogs/dialog_support.h"

#include "core/messages/message_file.h"
#include "core/records/vdf_description.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/control_wrappers.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/gdi_wrappers.h"

std::string control_text(const CWnd* dialog, int id) {
    CWnd* control = dialog->GetDlgItem(id);
    if (!control) return std::string();
    CString text;
    control->GetWindowText(text);
    return static_cast<LPCSTR>(text);
}

void set_message_text(CWnd* dialog, int id, LONG message) {
    dialog->SetDlgItemText(id, CMessageFile().LoadText(message).c_str());
}

void show_controls(CWnd* dialog, std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (CWnd* control = dialog->GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void limit_edit(CWnd* dialog, int id, int chars) {
    if (CWnd* edit = dialog->GetDlgItem(id)) edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars));
}

// BM_SETIMAGE gives the button a handle, not ownership, so `picture` has to live as long as the
// button shows it.
void set_button_picture(CWnd* dialog, int id, CBitmap* picture, UINT resource) {
    if (CWnd* button = dialog->GetDlgItem(id); button && picture->LoadBitmap(resource))
        button->SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture->m_hObject));
}

ButtonPictures::ButtonPictures() = default;
ButtonPictures::~ButtonPictures() = default;

void ButtonPictures::Put(CWnd* dialog, std::initializer_list<std::pair<int, UINT>> buttons) {
    for (const auto& [id, resource] : buttons) {
        // Each bitmap is its own heap object: when the vector grows, only pointers move and the
        // pictures already on buttons stay valid.
        pictures_.push_back(std::make_unique<CBitmap>());
        set_button_picture(dialog, id, pictures_.back().get(), resource);
    }
}

void enable_control(CWnd* dialog, int id, bool enable) {
    if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

int text_to_int(const std::string& text) {
    return vdf_text_to_long(text.data(), text.size());
}

int control_int(const CWnd* dialog, int id) {
    return text_to_int(control_text(dialog, id));
}

std::string browse_for_file(CWnd* parent, const char* fileName, const char* filter,
                            const std::string& title) {
    CFileDialog dialog(TRUE, nullptr, fileName,
                       OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR, filter, parent);
    // m_ofn holds bare pointers; `title` belongs to the caller and outlives DoModal.
    dialog.m_ofn.lpstrTitle = title.c_str();
    dialog.m_ofn.lpstrInitialDir = ".";
    if (dialog.DoModal() != IDOK) return std::string();
    return static_cast<LPCSTR>(dialog.GetPathName());
}
