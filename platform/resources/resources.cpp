/*
 * Keeps one process-wide list of resource modules in registration order and looks resources up in
 * it by type and number. A module handle is the address of its Module, and a resource handle and a
 * data handle are both the address of a ResourceEntry, so finding, loading and locking hand the
 * same pointer along until LockResource gives out the bytes. Functions that touch the list take
 * its lock themselves, while the helpers in the unnamed namespace expect it to be held. The string
 * functions hold no lock and go through the public calls, because the mutex is not recursive.
 */
#include "platform/resources/resources.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <strings.h>

#include "platform/base/byte_order.h"
#include "platform/resources/dialog_template.h"

namespace {

struct Module {
    std::string name;
    // Resource handles point into this vector, so it must not grow or be reordered once the module
    // is registered.
    std::vector<ResourceEntry> entries;
    // Storage of resources the module owns (run-time registrations); entries point into it.
    std::vector<CompiledResource> owned;
};

struct Store {
    std::mutex lock;
    // Modules are held by pointer so that their addresses, which serve as handles, stay the same
    // when the list grows.
    std::vector<std::unique_ptr<Module>> modules;
};

Store& store() {
    static Store s;
    return s;
}

Module* module_of(Store& s, HMODULE h) {
    // Only addresses are compared and `h` is never read through, so an unknown handle gives null.
    for (auto& m : s.modules)
        if (m.get() == static_cast<void*>(h)) return m.get();
    return nullptr;
}

// A resource handle points at its entry; it is valid while the entry belongs to a registered module.
const ResourceEntry* entry_of(Store& s, const void* p) {
    for (auto& m : s.modules) {
        if (m->entries.empty()) continue;
        const ResourceEntry* first = m->entries.data();
        const ResourceEntry* e = static_cast<const ResourceEntry*>(p);
        if (e >= first && e < first + m->entries.size()) return e;
    }
    return nullptr;
}

// The number a resource name stands for: MAKEINTRESOURCE(n), or a text "#n". -1 for anything else.
long name_number(LPCSTR name) {
    if (!name) return -1;
    if (IS_INTRESOURCE(name)) return static_cast<long>(reinterpret_cast<UINT_PTR>(name));
    // "#123" gives 123, while "#", "#12x" and "#70000" give -1.
    if (name[0] != '#' || name[1] == 0) return -1;
    char* end = nullptr;
    long v = std::strtol(name + 1, &end, 10);
    if (*end != 0 || v < 0 || v > 0xFFFF) return -1;
    return v;
}

// The number of a resource type: as for names, and the types named by a text.
long type_number(LPCSTR type) {
    // The number test must come before the comparison, since a MAKEINTRESOURCE value is not a
    // readable address.
    if (type && !IS_INTRESOURCE(type) && strcasecmp(type, "WAVE") == 0) return RT_WAVE_ID;
    return name_number(type);
}

HMODULE add_module(Store& s, std::unique_ptr<Module> m) {
    HMODULE h = static_cast<HMODULE>(m.get());
    s.modules.push_back(std::move(m));
    return h;
}

} // namespace

HMODULE register_resource_module(const char* name, const ResourceEntry* entries, size_t count) {
    auto m = std::make_unique<Module>();
    m->name = name ? name : "";
    // The entries are copied but the bytes they point at are not, so the caller's data must stay
    // in place.
    m->entries.assign(entries, entries + count);
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    return add_module(s, std::move(m));
}

HMODULE register_resource_module(const char* name, std::vector<CompiledResource> resources) {
    auto m = std::make_unique<Module>();
    m->name = name ? name : "";
    m->owned = std::move(resources);
    // The entries are made after the move because they point into the byte buffers of `owned`,
    // which must not change from here on.
    for (const CompiledResource& r : m->owned)
        m->entries.push_back({r.type, r.id, r.data.data(), static_cast<DWORD>(r.data.size())});
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    return add_module(s, std::move(m));
}

BOOL unregister_resource_module(HMODULE module) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    for (auto it = s.modules.begin(); it != s.modules.end(); ++it) {
        if (it->get() == static_cast<void*>(module)) {
            // This frees the module's entries and owned bytes, so pointers that LockResource gave
            // into those bytes dangle afterwards.
            s.modules.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

HMODULE find_resource_module(const char* name) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    // With duplicate names the module registered first is found.
    for (auto& m : s.modules)
        if (name && m->name == name) return static_cast<HMODULE>(m.get());
    return nullptr;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    // An unusable name or type becomes -1, which no entry's unsigned 16-bit number equals, so the
    // search fails with an ordinary "not found" error.
    long id = name_number(name);
    long kind = type_number(type);
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    if (module && !module_of(s, module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Tells the two failures apart: the type is absent from the modules searched, or it is there
    // without this number.
    bool type_seen = false;
    for (auto& m : s.modules) {
        if (module && m.get() != static_cast<void*>(module)) continue;
        for (const ResourceEntry& e : m->entries) {
            if (e.type != kind) continue;
            type_seen = true;
            if (e.id == id) return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&e));
        }
    }
    SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC res) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    if (!res || !entry_of(s, res)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<HGLOBAL>(res);
}

LPVOID LockResource(HGLOBAL data) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    const ResourceEntry* e = data ? entry_of(s, data) : nullptr;
    return e ? const_cast<BYTE*>(e->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC res) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    const ResourceEntry* e = res ? entry_of(s, res) : nullptr;
    return e ? e->size : 0;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

BOOL load_string(HINSTANCE instance, UINT id, std::string* out) {
    out->clear();
    if (id > 0xFFFF) return FALSE;
    // String 35 lies in block (35 >> 4) + 1 = 3, at slot 35 & 15 = 3.
    HRSRC r = FindResourceA(static_cast<HMODULE>(instance), MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
    if (!r) return FALSE;
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(static_cast<HMODULE>(instance), r)));
    size_t size = SizeofResource(static_cast<HMODULE>(instance), r);
    size_t pos = 0;
    for (UINT i = 0; i < 16; ++i) {
        // `pos` never passes `size`, so the subtraction cannot wrap; a block that could not be
        // locked has size 0 and ends here.
        if (size - pos < 2) return FALSE;
        size_t len = read_le16(p + pos);
        pos += 2;
        if ((size - pos) / 2 < len) return FALSE;
        if (i == (id & 15)) {
            // An empty slot counts as no string.
            if (len == 0) return FALSE;
            std::u16string text;
            for (size_t k = 0; k < len; ++k)
                text.push_back(static_cast<char16_t>(read_le16(p + pos + 2 * k)));
            *out = template_text_to_ansi(text);
            return TRUE;
        }
        pos += 2 * len;
    }
    return FALSE;
}

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int max) {
    if (!buffer || max <= 0) return 0;
    std::string text;
    if (!load_string(instance, id, &text)) {
        buffer[0] = 0;
        return 0;
    }
    // One byte is kept for the NUL: ten characters into a buffer of 5 copy 4.
    size_t n = text.size() < static_cast<size_t>(max - 1) ? text.size() : static_cast<size_t>(max - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
