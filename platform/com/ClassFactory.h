#pragma once

#include "platform/com/ComError.h"
#include "platform/com/ComObject.h"

#include <QString>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>

class QLibrary;

namespace zarp::com {

/// The process-wide class factory: creates component objects by ProgID
/// (versioned or version-independent, any case) or by "{clsid}", from
/// classes registered in the process or from the libraries registered in
/// the machine store, which it loads when first needed.
///
/// Use it from the user-interface thread only.
class ClassFactory {
public:
    static ClassFactory& instance();

    /// CreateObject: raises ComError (REGDB_E_CLASSNOTREG, CO_E_CLASSSTRING,
    /// CO_E_DLLNOTFOUND, CLASS_E_CLASSNOTAVAILABLE) with a description.
    std::shared_ptr<ComObject> create(const QString& progIdOrClsid);
    /// The same without exceptions: null, and the code in `result`.
    std::shared_ptr<ComObject> tryCreate(const QString& progIdOrClsid, HResult* result = nullptr) noexcept;

    /// CLSIDFromProgID (a "{clsid}" text is read as it is).
    std::optional<QUuid> clsidFromProgId(const QString& progIdOrClsid) const;
    /// The library that serves a class, as registered.
    QString libraryOf(const QUuid& clsid) const;

    /// A class of the program itself, found before the machine store (CoRegisterClassObject).
    void registerClass(const ClassInfo& info);
    void revokeClass(const QUuid& clsid);

    /// regsvr32 and regsvr32 /u: loads the library and calls its entry point.
    HResult registerLibrary(const QString& path);
    HResult unregisterLibrary(const QString& path);

    /// Loaded by this factory and not unloaded since.
    bool isLoaded(const QString& path) const;
    /// DllCanUnloadNow of a loaded library: S_OK, S_FALSE, or an error when it is not loaded.
    HResult canUnloadNow(const QString& path);
    /// Unloads one library; refused (false) while it has live objects or locks.
    bool unloadLibrary(const QString& path);
    /// CoFreeUnusedLibraries: unloads every library that agrees; returns how many.
    int freeUnusedLibraries();

    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;
    ~ClassFactory();

private:
    ClassFactory();
    struct Loaded;
    Loaded* load(const QString& path, HResult* result, QString* error);

    std::map<QUuid, const ClassInfo*> m_local;
    std::map<QString, std::unique_ptr<Loaded>> m_libraries;  // canonical path
};

/// Shorthand for ClassFactory::instance().create().
inline std::shared_ptr<ComObject> createObject(const QString& progId) { return ClassFactory::instance().create(progId); }

}  // namespace zarp::com
