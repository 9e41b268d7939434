/*
 * Implements the Win32 registry calls on top of hive_load and hive_update. A handle is a number
 * that maps to a hive, a key path and the access asked for; it holds no hive data, so each value
 * call looks the key up again by path. Calls resolve the handle, check rights and arguments, then
 * load the shared hive to read it or pass a lambda to hive_update to change it. The table lock is
 * held only while the table is touched, not during file work.
 */
#include "platform/registry/registry.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct OpenKey {
    HiveId hive;
    std::string path;
    REGSAM access;
};

// The keys opened through the interface, by handle, with the handle the next one gets; the lock guards both.
struct RegistryState {
    std::mutex lock;
    std::map<uintptr_t, OpenKey> keys;
    uintptr_t nextHandle = 0x100;
};
RegistryState g_registry;

// Rights that need a writable file. KEY_WRITE (0x20006) shares the bits 0x0006 with this mask of
// 0x0026, while KEY_READ (0x20019) shares none.
constexpr REGSAM write_rights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK;

// The hive and path a handle stands for; false for a handle that is not open.
bool resolve(HKEY key, OpenKey* out) {
    // The predefined keys are not in the table: they stand for a hive's root, the empty path, with
    // full access. Other entries are copied out under the lock, so a RegCloseKey on another thread
    // cannot pull the entry away from a call in progress.
    if (key == HKEY_CURRENT_USER) {
        *out = OpenKey{HiveId::current_user, "", KEY_ALL_ACCESS};
        return true;
    }
    if (key == HKEY_LOCAL_MACHINE) {
        *out = OpenKey{HiveId::local_machine, "", KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> lock(g_registry.lock);
    auto it = g_registry.keys.find(reinterpret_cast<uintptr_t>(key));
    if (it == g_registry.keys.end()) return false;
    *out = it->second;
    return true;
}

HKEY add_handle(const OpenKey& k) {
    std::lock_guard<std::mutex> lock(g_registry.lock);
    uintptr_t h = g_registry.nextHandle;
    g_registry.nextHandle += 4; // never reused, so a closed handle stays invalid
    g_registry.keys[h] = k;
    return reinterpret_cast<HKEY>(h);
}

// At a root no separator is put in front: join("", "A") gives "A". A null or empty sub-key names
// the base key itself.
std::string join(const std::string& base, LPCSTR sub) {
    if (!sub || !*sub) return base;
    if (base.empty()) return sub;
    return base + "\\" + sub;
}

// A hive that cannot be loaded counts as not having the key. RegCreateKeyEx then goes on to
// hive_update, which reports the error.
bool key_exists(HiveId hive, const std::string& path) {
    if (path.empty()) return true;
    std::shared_ptr<const Hive> h;
    if (hive_load(hive, &h) != ERROR_SUCCESS) return false;
    return hive_find_key(*h, path) != nullptr;
}

std::string name_of(LPCSTR name) {
    return name ? name : "";
}

} // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    OpenKey base;
    if (!resolve(hKey, &base)) return ERROR_INVALID_HANDLE;
    std::string path = join(base.path, lpSubKey);
    if (!hive_valid_key_path(path)) return ERROR_FILE_NOT_FOUND;
    std::shared_ptr<const Hive> hive;
    LONG rc = hive_load(base.hive, &hive);
    if (rc != ERROR_SUCCESS) return rc;
    const HiveKey* found = hive_find_key(*hive, path);
    if (!found) return ERROR_FILE_NOT_FOUND;
    if ((samDesired & write_rights) && !hive_writable(base.hive)) return ERROR_ACCESS_DENIED;
    *phkResult = add_handle(OpenKey{base.hive, hive_key_path(*found), samDesired});
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions, REGSAM samDesired,
                    LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (dwOptions & REG_OPTION_VOLATILE) return ERROR_INVALID_PARAMETER;
    OpenKey base;
    if (!resolve(hKey, &base)) return ERROR_INVALID_HANDLE;
    std::string path = join(base.path, lpSubKey);
    if (!hive_valid_key_path(path)) return ERROR_INVALID_PARAMETER;

    // Stays at opened-existing if another program makes the key between the check and the locked
    // update: created is then false and the file is left alone.
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    if (key_exists(base.hive, path)) {
        if ((samDesired & write_rights) && !hive_writable(base.hive)) return ERROR_ACCESS_DENIED;
    } else {
        LONG rc = hive_update(base.hive, [&](Hive& hive, bool* changed) {
            bool created = false;
            hive_create_key(hive, path, &created);
            if (created) disposition = REG_CREATED_NEW_KEY;
            *changed = created;
            return static_cast<LONG>(ERROR_SUCCESS);
        });
        if (rc != ERROR_SUCCESS) return rc;
    }
    if (lpdwDisposition) *lpdwDisposition = disposition;
    *phkResult = add_handle(OpenKey{base.hive, path, samDesired});
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData) {
    OpenKey k;
    if (!resolve(hKey, &k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const Hive> hive;
    LONG rc = hive_load(k.hive, &hive);
    if (rc != ERROR_SUCCESS) return rc;
    const HiveKey* key = hive_find_key(*hive, k.path);
    // The key may have vanished since the handle was opened, as the handle holds only its path.
    if (!key) return ERROR_FILE_NOT_FOUND;
    const HiveValue* v = hive_find_value(*key, name_of(lpValueName));
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = v->type;
    DWORD size = static_cast<DWORD>(v->data.size());
    if (lpData) {
        // For 10 stored bytes and a buffer of 4, *lpcbData becomes 10 and nothing is copied,
        // though the type has already been set.
        if (*lpcbData < size) {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(lpData, v->data.data(), size);
    }
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    OpenKey k;
    if (!resolve(hKey, &k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!lpData && cbData) return ERROR_INVALID_PARAMETER;
    std::string name = name_of(lpValueName);
    if (!hive_valid_value_name(name)) return ERROR_INVALID_PARAMETER;
    std::string data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
    return hive_update(k.hive, [&](Hive& hive, bool* changed) {
        HiveKey& key = hive_create_key(hive, k.path, nullptr);
        // The comparison must come before hive_set_value, because old points at the value about to
        // be replaced. Storing an identical value leaves *changed false and the file untouched.
        const HiveValue* old = hive_find_value(key, name);
        *changed = !old || old->type != dwType || old->data != data;
        hive_set_value(key, name, dwType, data);
        return static_cast<LONG>(ERROR_SUCCESS);
    });
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
    OpenKey k;
    if (!resolve(hKey, &k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    std::string name = name_of(lpValueName);
    return hive_update(k.hive, [&](Hive& hive, bool* changed) {
        // A missing key and a missing value end alike: *changed is false, the callback returns
        // ERROR_FILE_NOT_FOUND and nothing is written.
        HiveKey* key = hive_find_key(hive, k.path);
        *changed = key && hive_delete_value(*key, name);
        return static_cast<LONG>(*changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    });
}

LONG RegCloseKey(HKEY hKey) {
    // Predefined keys have no table entry, so closing them just succeeds and they stay usable.
    if (hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(g_registry.lock);
    return g_registry.keys.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
