// Dialog data exchange: the DDX_ functions move values between a dialog's controls and its members (into the
// controls when the exchange is not saving, out of them when it is), and the DDV_ functions check what was
// read. A value that cannot be read or is outside its range shows the framework's message box, puts the focus
// back on the field (with its text selected) and ends the exchange (CDataExchange::Fail), so UpdateData
// answers FALSE and OnOK keeps the dialog open. DDV_MaxChars also limits the field to that many characters
// when the values go into the controls.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/cwnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate)
        : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}

    // The control `id` of the dialog (a fault of the program when there is none); it becomes the last
    // control.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Puts the focus back on the last control and ends the exchange.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// `id` is the first radio button of its group; the value is the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// Subclasses the control with `control` the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MaxChars(CDataExchange* dx, const CString& value, int count);
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max);
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD min, DWORD max);
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE min, BYTE max);
void DDV_MinMaxFloat(CDataExchange* dx, float value, float min, float max);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max);
