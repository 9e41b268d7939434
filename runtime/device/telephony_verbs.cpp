// The telephony verbs: the library is loaded on first use and each of its two functions looked up once. When
// the library or a function cannot be found, the call fails with 0x80000049 the first time and with "Request
// failed" (-16) every later time.
#include <cstring>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "platform/devices/libraries.h"
#include "runtime/device/device_verbs.h"
#include "runtime/device/output_device.h"

namespace {

constexpr LONG kFunctionNotFound = static_cast<LONG>(0x80000049);
constexpr LONG kRequestFailed = -16;
constexpr DWORD kLocationCodeSize = 8;

using MakeCallFn = LONG (*)(LPCSTR address, LPCSTR application, LPCSTR calledParty, LPCSTR comment);
using LocationFn = LONG (*)(LPSTR countryCode, LPSTR cityCode);

// A function of the library as the type it is called with (through the generic function type, which any
// function pointer may pass through).
template <typename F> F as_function(FARPROC f) {
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(f));
}

// The function's address, or nullptr with the status its call fails with.
FARPROC find(TelephonyFunction& f, LONG* failure) {
    TelephonyLibrary& library = output_device_state().telephony;
    if (!library.loaded) {
        library.loaded = true;
        library.module = LoadLibraryA("TAPI32.DLL");
    }
    const bool first = !f.looked;
    if (first) {
        f.looked = true;
        f.address = library.module ? GetProcAddress(library.module, f.name) : nullptr;
    }
    if (!f.address) *failure = first ? kFunctionNotFound : kRequestFailed;
    return f.address;
}

void report(LONG status) {
    CMessageFile().ErrorText(static_cast<int>(status), ERROR_CLASS_TELEPHONY);
}

std::string ansi_text_of(ValueCell* cell) {
    return oem_to_ansi(name_text_of(cell));
}

} // namespace

void telephony_unload() {
    TelephonyLibrary& library = output_device_state().telephony;
    if (library.module) FreeLibrary(library.module);
    library = TelephonyLibrary();
}

int verb_dial(ValueCell* number, ValueCell* application, ValueCell* calledParty, ValueCell* comment) {
    LONG status = 0;
    if (FARPROC f = find(output_device_state().telephony.makeCall, &status)) {
        const std::string address = name_text_of(number);
        const std::string app = ansi_text_of(application);
        const std::string party = ansi_text_of(calledParty);
        const std::string note = ansi_text_of(comment);
        status = as_function<MakeCallFn>(f)(address.c_str(), app.c_str(), party.c_str(), note.c_str());
    }
    report(status);
    return 0;
}

int verb_telephony_location(ValueCell* countryCode, ValueCell* cityCode) {
    char country[kLocationCodeSize] = {};
    char city[kLocationCodeSize] = {};
    LONG status = 0;
    if (FARPROC f = find(output_device_state().telephony.location, &status))
        status = as_function<LocationFn>(f)(country, city);
    CConvert().TextToValue(countryCode, std::string(country, strnlen(country, kLocationCodeSize)));
    CConvert().TextToValue(cityCode, std::string(city, strnlen(city, kLocationCodeSize)));
    report(status);
    return 0;
}
