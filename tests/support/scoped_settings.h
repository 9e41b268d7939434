// The product's settings for the length of a test: the application settings (core/config/app_settings.h), the
// runtime configuration (core/config/runtime_config.h) and the serial line's characters
// (core/config/serial_chars.h) as they were when the object was made come back when it goes, whatever the
// test changed in between. A fixture holds one as a member, made before it changes a setting; a test that
// changes settings on its own holds one in its body.
#pragma once

#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/config/serial_chars.h"

class ScopedSettings {
public:
    ScopedSettings() = default;
    ~ScopedSettings() {
        g_app_settings = settings_;
        g_runtime_config = config_;
        send_term_char = serial_[0];
        receive_preceed_char = serial_[1];
        receive_term_char = serial_[2];
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    AppSettings settings_ = g_app_settings;
    RuntimeConfiguration config_ = g_runtime_config;
    SerialChar serial_[3] = {send_term_char, receive_preceed_char, receive_term_char};
};
