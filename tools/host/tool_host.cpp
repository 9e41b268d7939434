/*
 * Picks the host in force and answers the base class's settings calls from the application's
 * global settings.
 */
#include "tools/host/tool_host.h"

#include "core/config/app_settings.h"
#include "tools/host/tool_services.h"

ToolHost& tool_host() {
    static ToolHost standIn;
    // Looked up at each call, so callers see a newly placed host at their next call.
    ToolHost* host = tool_services().toolHost;
    return host != nullptr ? *host : standIn;
}

std::string ToolHost::SettingsPath() const {
    return g_app_settings.settingsPath;
}

bool ToolHost::ImportStepThrough() const {
    return g_app_settings.importStepThrough != 0;
}

void ToolHost::SetImportStepThrough(bool on) {
    g_app_settings.importStepThrough = on ? 1 : 0;
}

bool ToolHost::LowerToUpperCase() const {
    return g_app_settings.lowerToUpper != 0;
}
