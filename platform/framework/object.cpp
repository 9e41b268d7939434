/*
 * Answers questions about an object's class by following the records from derived to base, until
 * CObject's own link returns null. IsKindOf starts from the record that the virtual
 * GetRuntimeClass gives, and AfxDynamicDownCast turns its answer into a pointer or null.
 */
#include "platform/framework/object.h"

#include <cstdio>
#include <cstdlib>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             &CObject::_GetBaseClass};

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // The walk begins with the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == base) return TRUE;
    return FALSE;
}

CObject* AfxDynamicDownCast(const CRuntimeClass* cls, CObject* object) {
    return object && object->IsKindOf(cls) ? object : nullptr;
}

void AfxProgramFault(const char* what) {
    std::fprintf(stderr, "framework: %s\n", what);
    std::abort();
}
