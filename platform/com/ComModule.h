#pragma once

#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"

#include <QString>
#include <QUuid>

#include <atomic>
#include <vector>

namespace zarp::com {

/// The in-library part of a component library: its classes, its type
/// library identity, the count of live objects and server locks, and
/// self-registration into the machine store.
///
/// Registration writes under "Software\Classes" of RegistryStore::machine()
/// what the system registry holds for an in-process server: per class the
/// versioned and version-independent ProgID keys (default value the
/// description, "CLSID", "CurVer"), and "CLSID\{clsid}" with "ProgID",
/// "VersionIndependentProgID", "Programmable", "InprocServer32" (the
/// absolute path of the library, ThreadingModel "Apartment") and "TypeLib";
/// plus "TypeLib\{libid}\<version>" with the help string and the path.
class ComModule {
public:
    ComModule(QUuid libId, QString typeLibVersion, QString typeLibHelp, std::vector<const ClassInfo*> classes);

    const std::vector<const ClassInfo*>& classes() const { return m_classes; }
    const ClassInfo* find(const QUuid& clsid) const;
    QUuid libId() const { return m_libId; }

    void objectCreated() { ++m_objects; }
    void objectDestroyed() { --m_objects; }
    int objectCount() const { return m_objects; }
    /// LockServer: keeps the library loaded without objects.
    void lockServer(bool lock) { lock ? ++m_locks : --m_locks; }
    bool canUnloadNow() const { return m_objects == 0 && m_locks == 0; }

    HResult registerServer(const QString& libraryPath) const;
    HResult unregisterServer() const;

    /// The absolute path of the shared library that contains `address`.
    static QString libraryPathOf(const void* address);

private:
    QUuid m_libId;
    QString m_version;
    QString m_help;
    std::vector<const ClassInfo*> m_classes;
    std::atomic<int> m_objects{0};
    std::atomic<int> m_locks{0};
};

/// Text form of class and library ids in the registry: "{XXXXXXXX-...}".
QString guidString(const QUuid& id);
/// The key under which the class-registration keys live in the machine store.
inline QString classesRoot() { return QStringLiteral("Software\\Classes"); }

/// Entry points as the factory resolves them in a component library.
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();
using DllGetClassObjectFn = HResult (*)(const QUuid* clsid, const ClassInfo** classInfo);
using DllCanUnloadNowFn = HResult (*)();

}  // namespace zarp::com

/// Defines the four exported entry points of a component library from the
/// function that returns its ComModule. The library path is found from an
/// object of this library itself, never from an exported (interposable) name.
#define ZARP_COM_EXPORT_MODULE(moduleFunction)                                                                      \
    namespace {                                                                                                     \
    const char zarpComModuleAnchor = 0;                                                                             \
    }                                                                                                               \
    extern "C" Q_DECL_EXPORT zarp::com::HResult DllRegisterServer()                                                 \
    {                                                                                                               \
        return moduleFunction().registerServer(zarp::com::ComModule::libraryPathOf(&zarpComModuleAnchor));          \
    }                                                                                                               \
    extern "C" Q_DECL_EXPORT zarp::com::HResult DllUnregisterServer() { return moduleFunction().unregisterServer(); } \
    extern "C" Q_DECL_EXPORT zarp::com::HResult DllGetClassObject(const QUuid* clsid, const zarp::com::ClassInfo** out) \
    {                                                                                                               \
        if (!clsid || !out)                                                                                         \
            return zarp::com::hr::E_POINTER;                                                                        \
        *out = moduleFunction().find(*clsid);                                                                       \
        return *out ? zarp::com::hr::S_OK : zarp::com::hr::CLASS_E_CLASSNOTAVAILABLE;                               \
    }                                                                                                               \
    extern "C" Q_DECL_EXPORT zarp::com::HResult DllCanUnloadNow()                                                   \
    {                                                                                                               \
        return moduleFunction().canUnloadNow() ? zarp::com::hr::S_OK : zarp::com::hr::S_FALSE;                      \
    }
