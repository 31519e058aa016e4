/*
 * Writes and removes the registry keys by which ClassFactory finds a library's classes, and looks
 * up a class by id inside the library. registerServer() stores the way from name to id and from id
 * to library path that clsidFromProgId() and libraryOf() later follow. Both sides build their keys
 * with classesRoot() and guidString(), so a change to either function separates existing
 * registrations from the lookup.
 */
#include "platform/com/ComModule.h"

#include "platform/registry/RegistryStore.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace zarp::com {

using platform::RegistryStore;

// QUuid writes lower-case digits; upper case gives the registry keys one fixed spelling.
QString guidString(const QUuid& id) { return id.toString(QUuid::WithBraces).toUpper(); }

ComModule::ComModule(QUuid libId, QString typeLibVersion, QString typeLibHelp, std::vector<const ClassInfo*> classes)
    : m_libId(libId), m_version(std::move(typeLibVersion)), m_help(std::move(typeLibHelp)), m_classes(std::move(classes))
{
}

const ClassInfo* ComModule::find(const QUuid& clsid) const
{
    for (const ClassInfo* c : m_classes)
        if (c->clsid == clsid)
            return c;
    return nullptr;
}

// dladdr() finds the loaded image that contains the address, so the caller must pass something
// that lies in the library itself. The reported name may be relative or a link, hence the
// canonical path. An empty result makes registerServer() refuse.
QString ComModule::libraryPathOf(const void* address)
{
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    const QFileInfo fi(QString::fromLocal8Bit(info.dli_fname));
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

HResult ComModule::registerServer(const QString& libraryPath) const
{
    if (libraryPath.isEmpty())
        return hr::SELFREG_E_CLASS;
    RegistryStore& store = RegistryStore::machine();
    const QString root = classesRoot() + u'\\';
    bool ok = true;
    const QString lib = guidString(m_libId);
    // The &= does not short-circuit: after a failed write the remaining keys are still tried, and
    // the whole registration then reports SELFREG_E_CLASS.
    for (const ClassInfo* c : m_classes) {
        const QString clsid = guidString(c->clsid);
        ok &= store.setString(root + c->progId, {}, c->description);
        ok &= store.setString(root + c->progId + QStringLiteral("\\CLSID"), {}, clsid);
        ok &= store.setString(root + c->versionIndependentProgId, {}, c->description);
        ok &= store.setString(root + c->versionIndependentProgId + QStringLiteral("\\CLSID"), {}, clsid);
        // Links the version-independent name to the current versioned one, the step
        // clsidFromProgId() follows when the CLSID key is missing.
        ok &= store.setString(root + c->versionIndependentProgId + QStringLiteral("\\CurVer"), {}, c->progId);
        const QString key = root + QStringLiteral("CLSID\\") + clsid;
        ok &= store.setString(key, {}, c->description);
        ok &= store.setString(key + QStringLiteral("\\ProgID"), {}, c->progId);
        ok &= store.setString(key + QStringLiteral("\\VersionIndependentProgID"), {}, c->versionIndependentProgId);
        ok &= store.createKey(key + QStringLiteral("\\Programmable"));
        ok &= store.setString(key + QStringLiteral("\\InprocServer32"), {}, libraryPath);
        ok &= store.setString(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), QStringLiteral("Apartment"));
        ok &= store.setString(key + QStringLiteral("\\TypeLib"), {}, lib);
    }
    // With version "1.0" this is "Software\Classes\TypeLib\{libid}\1.0".
    const QString typeLib = root + QStringLiteral("TypeLib\\") + lib + u'\\' + m_version;
    ok &= store.setString(typeLib, {}, m_help);
    ok &= store.setString(typeLib + QStringLiteral("\\0\\linux"), {}, libraryPath);
    return ok ? hr::S_OK : hr::SELFREG_E_CLASS;
}

// The outcome of the deletes is not looked at, so removing a library that was never registered
// also returns S_OK.
HResult ComModule::unregisterServer() const
{
    RegistryStore& store = RegistryStore::machine();
    const QString root = classesRoot() + u'\\';
    for (const ClassInfo* c : m_classes) {
        store.deleteKey(root + c->progId);
        store.deleteKey(root + c->versionIndependentProgId);
        store.deleteKey(root + QStringLiteral("CLSID\\") + guidString(c->clsid));
    }
    store.deleteKey(root + QStringLiteral("TypeLib\\") + guidString(m_libId));
    return hr::S_OK;
}

}  // namespace zarp::com
