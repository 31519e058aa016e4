/*
 * Turns a class name or a "{clsid}" text into a new object, from classes registered in memory or
 * from shared libraries named in the registry store. create() resolves the text to a class id,
 * looks in the in-memory table first, and only then finds the library, loads it and asks it for
 * the class information. Loaded libraries are cached by canonical path, so different spellings of
 * a path share one entry; load() is the one place that adds entries, and the registration and
 * unloading methods work on the same cache.
 */
#include "platform/com/ClassFactory.h"

#include "platform/xml/XmlDomDocument.h"

#include "platform/com/ComModule.h"
#include "platform/registry/RegistryStore.h"

#include <QFileInfo>
#include <QLibrary>

namespace zarp::com {

using platform::RegistryStore;

// The function pointers lead into the library's image, so they may be used only while the entry is
// in the cache. In a cached entry getClassObject is set, but canUnloadNow may be null.
struct ClassFactory::Loaded {
    std::unique_ptr<QLibrary> library;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

namespace {

// The canonical path is empty for a file that does not exist; the absolute path then serves as the
// key and as the name in the load error.
QString canonicalPath(const QString& path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// The brace is required because QUuid also reads ids without braces. The null id is refused, since
// it is also what a failed parse returns.
std::optional<QUuid> parseClsid(const QString& text)
{
    if (!text.startsWith(u'{'))
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

}  // namespace

ClassFactory::ClassFactory()
{
    // The system's own classes, there in every process as they are on the
    // platform the hosts were written for.
    registerClass(platform::XmlDomDocument::staticClassInfo());
}
ClassFactory::~ClassFactory()
{
    // Objects of the libraries may still live in static holders of the
    // program; never unload at exit.
    for (auto& [path, lib] : m_libraries)
        lib->library->setLoadHints(QLibrary::PreventUnloadHint);
}

ClassFactory& ClassFactory::instance()
{
    // Built on first use, so the constructor has registered the built-in class before the first
    // lookup.
    static ClassFactory factory;
    return factory;
}

std::optional<QUuid> ClassFactory::clsidFromProgId(const QString& progId) const
{
    if (const auto id = parseClsid(progId))
        return id;
    // The table is ordered by class id, so a name needs a scan over both of its forms.
    for (const auto& [id, info] : m_local)
        if (progId.compare(info->progId, Qt::CaseInsensitive) == 0 || progId.compare(info->versionIndependentProgId, Qt::CaseInsensitive) == 0)
            return id;
    // A backslash separates keys in the store; a name with one would address something other than
    // a direct child of the classes root.
    if (progId.isEmpty() || progId.contains(u'\\'))
        return std::nullopt;
    const RegistryStore& store = RegistryStore::machine();
    const QString key = classesRoot() + u'\\' + progId;
    // The empty value name reads the key's default value. If "Lib.Thing" has no CLSID but its
    // CurVer says "Lib.Thing.2", the id comes from "Lib.Thing.2\CLSID"; only this one step is
    // followed.
    auto clsid = store.stringValue(key + QStringLiteral("\\CLSID"), {});
    if (!clsid) {
        // A version-independent ProgID may name only its current version.
        if (const auto cur = store.stringValue(key + QStringLiteral("\\CurVer"), {}); cur && !cur->contains(u'\\'))
            clsid = store.stringValue(classesRoot() + u'\\' + *cur + QStringLiteral("\\CLSID"), {});
    }
    if (!clsid)
        return std::nullopt;
    return parseClsid(*clsid);
}

// Returns an empty string when no path is stored, which create() reports as a class that is not
// registered.
QString ClassFactory::libraryOf(const QUuid& clsid) const
{
    return RegistryStore::machine()
        .stringValue(classesRoot() + QStringLiteral("\\CLSID\\") + guidString(clsid) + QStringLiteral("\\InprocServer32"), {})
        .value_or(QString());
}

// Only the address is stored, so `info` must outlive its entry. Registering the same id again
// replaces the earlier class.
void ClassFactory::registerClass(const ClassInfo& info) { m_local[info.clsid] = &info; }
void ClassFactory::revokeClass(const QUuid& clsid) { m_local.erase(clsid); }

// Returns the cached entry or loads the library and caches it. `result` and `error` are written
// only on failure, so callers set them up beforehand. The cache owns the returned entry, which is
// gone once the library is unloaded.
ClassFactory::Loaded* ClassFactory::load(const QString& path, HResult* result, QString* error)
{
    const QString canonical = canonicalPath(path);
    if (const auto it = m_libraries.find(canonical); it != m_libraries.end())
        return it->second.get();
    auto loaded = std::make_unique<Loaded>();
    loaded->library = std::make_unique<QLibrary>(canonical);
    // The libraries are Qt programs: Qt's process-wide caches (fonts, meta
    // types) keep pointers into their constant data, so their image stays
    // mapped; unloading drops only our hold on them.
    loaded->library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!loaded->library->load()) {
        *result = hr::CO_E_DLLNOTFOUND;
        *error = loaded->library->errorString();
        return nullptr;
    }
    loaded->getClassObject = reinterpret_cast<DllGetClassObjectFn>(loaded->library->resolve("DllGetClassObject"));
    loaded->canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(loaded->library->resolve("DllCanUnloadNow"));
    // A shared library without this entry point is let go again and not cached, so create() can
    // call getClassObject without a test.
    if (!loaded->getClassObject) {
        *result = hr::CO_E_DLLNOTFOUND;
        *error = QStringLiteral("%1 is no component library").arg(canonical);
        loaded->library->unload();
        return nullptr;
    }
    return m_libraries.emplace(canonical, std::move(loaded)).first->second.get();
}

std::shared_ptr<ComObject> ClassFactory::create(const QString& progId)
{
    const auto clsid = clsidFromProgId(progId);
    if (!clsid)
        throw ComError(hr::CO_E_CLASSSTRING, QStringLiteral("Invalid class string: %1").arg(progId));
    // A class registered in the process wins over a library registered for the same id.
    if (const auto it = m_local.find(*clsid); it != m_local.end())
        return it->second->create();
    const QString path = libraryOf(*clsid);
    if (path.isEmpty())
        throw ComError(hr::REGDB_E_CLASSNOTREG, QStringLiteral("Class not registered: %1").arg(progId));
    HResult code = hr::S_OK;
    QString error;
    Loaded* lib = load(path, &code, &error);
    if (!lib)
        throw ComError(code, QStringLiteral("Cannot load %1: %2").arg(path, error));
    const ClassInfo* info = nullptr;
    code = lib->getClassObject(&*clsid, &info);
    // A success code alone is not enough: the class information and its create function must be
    // there as well.
    if (hr::failed(code) || !info || !info->create)
        throw ComError(hr::CLASS_E_CLASSNOTAVAILABLE, QStringLiteral("Class not available in %1: %2").arg(path, progId));
    return info->create();
}

// Nothing may leave a noexcept function, so exceptions other than ComError become E_UNEXPECTED.
// `result` may be null.
std::shared_ptr<ComObject> ClassFactory::tryCreate(const QString& progId, HResult* result) noexcept
{
    try {
        auto obj = create(progId);
        if (result)
            *result = hr::S_OK;
        return obj;
    } catch (const ComError& e) {
        if (result)
            *result = e.code();
    } catch (...) {
        if (result)
            *result = hr::E_UNEXPECTED;
    }
    return nullptr;
}

// The library stays in the cache after registering, until unloadLibrary() or freeUnusedLibraries()
// drops it.
HResult ClassFactory::registerLibrary(const QString& path)
{
    HResult code = hr::S_OK;
    QString error;
    Loaded* lib = load(path, &code, &error);
    if (!lib)
        return code;
    auto fn = reinterpret_cast<DllRegisterServerFn>(lib->library->resolve("DllRegisterServer"));
    // A library that loads but cannot register itself yields SELFREG_E_CLASS.
    return fn ? fn() : hr::SELFREG_E_CLASS;
}

HResult ClassFactory::unregisterLibrary(const QString& path)
{
    HResult code = hr::S_OK;
    QString error;
    Loaded* lib = load(path, &code, &error);
    if (!lib)
        return code;
    auto fn = reinterpret_cast<DllUnregisterServerFn>(lib->library->resolve("DllUnregisterServer"));
    return fn ? fn() : hr::SELFREG_E_CLASS;
}

bool ClassFactory::isLoaded(const QString& path) const { return m_libraries.count(canonicalPath(path)) != 0; }

HResult ClassFactory::canUnloadNow(const QString& path)
{
    const auto it = m_libraries.find(canonicalPath(path));
    if (it == m_libraries.end())
        return hr::E_UNEXPECTED;
    // A library without the entry point cannot tell: keep it.
    return it->second->canUnloadNow ? it->second->canUnloadNow() : hr::S_FALSE;
}

bool ClassFactory::unloadLibrary(const QString& path)
{
    const auto it = m_libraries.find(canonicalPath(path));
    // canUnloadNow() answers S_FALSE for a library without that entry point, so such a library is
    // refused here too.
    if (it == m_libraries.end() || canUnloadNow(path) != hr::S_OK)
        return false;
    it->second->library->unload();
    m_libraries.erase(it);
    return true;
}

int ClassFactory::freeUnusedLibraries()
{
    int n = 0;
    // erase() returns the next entry, so the loop steps forward itself only when a library is
    // kept.
    for (auto it = m_libraries.begin(); it != m_libraries.end();) {
        if (it->second->canUnloadNow && it->second->canUnloadNow() == hr::S_OK) {
            it->second->library->unload();
            it = m_libraries.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

}  // namespace zarp::com
