// CObject, the root of the framework's classes, and the run-time class records that identify a class at run
// time (GetRuntimeClass, IsKindOf) and create an object of it by its record (CreateObject).
//
// A class that declares DECLARE_DYNAMIC has one constant record, built before any code runs (constant
// initialisation), naming the class, its size and its base class. DECLARE_DYNCREATE adds a creator, so that
// `RUNTIME_CLASS(CDOSWindow)->CreateObject()` gives a new object of the class made by its default
// constructor.
#pragma once

#include "platform/base/types.h"

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* (*m_pfnGetBaseClass)();

    // A new object of the class, or null when the class has no creator.
    CObject* CreateObject() const;
    // True when the class is this class or derives from `base`.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
    static CRuntimeClass* _GetBaseClass() { return nullptr; }
    static CRuntimeClass* GetThisClass() { return const_cast<CRuntimeClass*>(&classCObject); }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    static CRuntimeClass* _GetBaseClass();                                                                   \
    static CRuntimeClass* GetThisClass() {                                                                   \
        return RUNTIME_CLASS(class_name);                                                                    \
    }                                                                                                        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, creator)                                     \
    CRuntimeClass* class_name::_GetBaseClass() {                                                             \
        return RUNTIME_CLASS(base_class_name);                                                               \
    }                                                                                                        \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),  \
                                                         0xFFFF, creator, &class_name::_GetBaseClass};       \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

// `p` as a pointer to `class_name` when the object is of that class or derives from it, else null.
#define DYNAMIC_DOWNCAST(class_name, p)                                                                      \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (p))))
CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object);

// A fault of the program itself (an index out of range, a stale object): the message goes to standard error
// and the process ends, instead of going on with memory that is not there.
[[noreturn]] void AfxProgramFault(const char* what);
