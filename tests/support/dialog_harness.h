// A headless desktop for dialog and control tests: compiles resource texts into a module, runs message loops,
// delivers keys, characters and clicks, and scripts the steps that run while a modal loop waits.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/controls/controls.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/resources/resource_script.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "platform/window/input.h"
#include "tests/support/test_paths.h"

class DialogDesktop {
public:
    DialogDesktop() : desktop_(1024, 768) {}
    ~DialogDesktop() {
        set_message_box_responder(nullptr);
        if (module_) unregister_resource_module(module_);
    }
    DialogDesktop(const DialogDesktop&) = delete;
    DialogDesktop& operator=(const DialogDesktop&) = delete;

    // Compiles a resource text into this test's module (replacing an earlier one).
    HMODULE resources(const std::string& text, const std::string& base_dir = ".") {
        if (module_) unregister_resource_module(module_);
        ResourceBuild build;
        std::string error;
        EXPECT_EQ(resource_build_add(&build, text, "test.rct", base_dir, &error), 0) << error;
        module_ = register_resource_module("dialog-test", resource_build_finish(build));
        return module_;
    }
    // The same with resource texts of the program's own (resources/k5, by their file names), one after
    // another as one text.
    HMODULE ProgramResources(std::initializer_list<std::string> names) {
        const std::string dir = test_source_dir() + "/resources/k5";
        std::stringstream text;
        for (const std::string& name : names) {
            std::ifstream in(dir + "/" + name);
            text << in.rdbuf() << "\n";
        }
        return resources(text.str(), dir);
    }
    HMODULE ProgramResources(const std::string& name) { return ProgramResources({name}); }

    // Delivers everything waiting, through the dialog's keyboard interface when a dialog is given.
    void pump(HWND dialog = nullptr) {
        MSG m;
        for (int guard = 0; guard < 100000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
            if (m.message == WM_QUIT) break;
            if (dialog && IsWindow(dialog) && IsDialogMessage(dialog, &m)) continue;
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }

    // Input queued for whichever message loop runs next (scripted steps of a modal run use these).
    static void queue_key(UINT vk, bool shift = false) {
        if (shift) input_vk(VK_SHIFT, true);
        input_vk(vk, true);
        input_vk(vk, false);
        if (shift) input_vk(VK_SHIFT, false);
    }
    static void queue_ctrl_key(UINT vk) {
        input_vk(VK_CONTROL, true);
        input_vk(vk, true);
        input_vk(vk, false);
        input_vk(VK_CONTROL, false);
    }
    static void queue_text(const std::string& text) {
        for (char c : text)
            input_char(static_cast<BYTE>(c));
    }
    // A left click at the centre of a window (or at a point of its client area).
    static void queue_click(HWND hwnd, int x = -1, int y = -1, bool dbl = false) {
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{x >= 0 ? x : (r.right - r.left) / 2, y >= 0 ? y : (r.bottom - r.top) / 2};
        ClientToScreen(hwnd, &p);
        input_reset_double_click();
        input_mouse_move(p.x, p.y);
        for (int i = 0; i < (dbl ? 2 : 1); ++i) {
            input_mouse_button(MouseButton::Left, true, p.x, p.y);
            input_mouse_button(MouseButton::Left, false, p.x, p.y);
        }
    }

    // The same, delivered at once through `dialog`'s keyboard interface (or plain dispatching).
    void key(UINT vk, bool shift = false, HWND dialog = nullptr) {
        queue_key(vk, shift);
        pump(dialog);
    }
    void ctrl_key(UINT vk, HWND dialog = nullptr) {
        queue_ctrl_key(vk);
        pump(dialog);
    }
    void type(const std::string& text, HWND dialog = nullptr) {
        for (char c : text) {
            input_char(static_cast<BYTE>(c));
            pump(dialog);
        }
    }
    void click(HWND hwnd, HWND dialog = nullptr, int x = -1, int y = -1) {
        queue_click(hwnd, x, y);
        pump(dialog);
    }
    void double_click(HWND hwnd, HWND dialog = nullptr, int x = -1, int y = -1) {
        queue_click(hwnd, x, y, true);
        pump(dialog);
    }

    // Steps run one at a time whenever a message loop has nothing to do (inside a modal loop, for example);
    // input they queue is taken by that loop.
    void script(std::function<void()> step) { ui_when_idle(std::move(step)); }
    bool steps_left() const { return ui_idle_steps_left() != 0; }
    VirtualClock& clock() { return desktop_.clock(); }

private:
    TestDesktop desktop_;
    HMODULE module_ = nullptr;
};

// The id of the window with the focus, or 0.
inline int focus_id() {
    HWND f = GetFocus();
    return f ? GetDlgCtrlID(f) : 0;
}
