// CSetupApp: the setup program's application object, which runs the setup dialog and ends when it closes.
#pragma once

#include "platform/framework/winapp.h"

class CSetupApp : public CWinApp {
public:
    CSetupApp();
    BOOL InitInstance() override;
};
