// The maps from platform handles to the framework objects that stand for them. A permanent entry is an object
// the program made and attached (a CWnd it created or subclassed); a temporary one is made by FromHandle for
// a handle nobody attached, of the class asked for, and deleted at idle time when nothing holds the maps
// locked. FromHandle gives the same object for the same handle (and class) until then.
#pragma once

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/framework/object.h"

template <class T, class H> class CHandleMap {
public:
    // How an object is given a handle (or loses it, with null) without touching the platform's object.
    using SetHandle = void (*)(T*, H);
    explicit CHandleMap(SetHandle set_handle) : m_set_handle(set_handle) {}

    T* LookupPermanent(H h) const {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    void SetPermanent(H h, T* object) { m_permanent[h] = object; }
    void RemoveHandle(H h) { m_permanent.erase(h); }

    // The permanent object of `h` when it is of class `cls`, else the temporary one of that class (made when
    // there is none); null for a null handle.
    T* FromHandle(H h, const CRuntimeClass* cls) {
        if (!h) return nullptr;
        if (T* p = LookupPermanent(h); p && p->IsKindOf(cls)) return p;
        auto key = std::make_pair(h, cls);
        auto it = m_temporary.find(key);
        if (it != m_temporary.end()) return it->second;
        T* object = static_cast<T*>(AfxDynamicDownCast(cls, cls->CreateObject()));
        if (!object) AfxProgramFault("a temporary object of a class without a creator");
        m_set_handle(object, h);
        m_temporary[key] = object;
        return object;
    }
    bool IsTemporary(const T* object) const {
        for (const auto& [key, p] : m_temporary)
            if (p == object) return true;
        return false;
    }
    size_t TemporaryCount() const { return m_temporary.size(); }

    // Deletes every temporary object; the handles they stood for are left as they are.
    void DeleteTemp() {
        auto all = std::move(m_temporary);
        m_temporary.clear();
        for (auto& [key, p] : all) {
            m_set_handle(p, H());
            delete p;
        }
    }

private:
    SetHandle m_set_handle;
    std::unordered_map<H, T*> m_permanent;
    std::map<std::pair<H, const CRuntimeClass*>, T*, std::less<>> m_temporary;
};
