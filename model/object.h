// Run-time class records of the stored model classes: the name a show file gives a class, its
// schema, its base, and a factory that makes an object by its default constructor.
#pragma once

#include <cstdint>
#include <string_view>

namespace ko {

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    uint16_t m_wSchema;
    const CRuntimeClass* m_pBaseClass;  // null for the root
    CObject* (*m_pfnCreateObject)();    // null for a class that is never stored on its own

    // This class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // A new object by the default constructor, or null when the class has no factory.
    CObject* CreateObject() const;

    // The stored class of exactly that name (case-sensitive), or null. Only the six model
    // classes that a show file may name are found.
    static const CRuntimeClass* FromName(std::string_view name);
};

class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(name) (&name::class##name)

// In the class body: the class record, its factory and the override of GetRuntimeClass.
#define KO_DECLARE_SERIAL(name)                                   \
public:                                                           \
    static const ::ko::CRuntimeClass class##name;                 \
    static ::ko::CObject* CreateObject();                         \
    const ::ko::CRuntimeClass* GetRuntimeClass() const override;

// In one source file, inside namespace ko.
#define KO_IMPLEMENT_SERIAL(name, base, schema)                                            \
    ::ko::CObject* name::CreateObject() { return new name; }                               \
    const ::ko::CRuntimeClass name::class##name = {#name, schema, RUNTIME_CLASS(base),     \
                                                   &name::CreateObject};                   \
    const ::ko::CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }

}  // namespace ko
