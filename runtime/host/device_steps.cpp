// The output device's steps of a reset and of a run by name, as the interpreter's host carries them out.
#include "runtime/device/output_device.h"
#include "runtime/host/interp_services.h"

void InterpreterHost::CloseOutputFile() {
    COutputDevice().OpenOutputFile(std::string());
}

void InterpreterHost::OpenScreenDevice() {
    COutputDevice().Open(std::string(), 0);
    output_device_state().selector = OUTPUT_SCREEN;
}

void InterpreterHost::SelectScreenOutput() {
    output_device_state().selector = OUTPUT_SCREEN;
}
