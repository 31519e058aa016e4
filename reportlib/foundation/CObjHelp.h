#pragma once

#include "platform/com/ComObject.h"

#include <QUuid>

namespace zarp::foundation {

/// A public class whose one member does nothing. The report library and the
/// mask library each carry it in their type library under their own name
/// ("HxZarp.CObjHelp", "HxMenue.CObjHelp"): each passes its class data.
class CObjHelp : public com::ComObject {
public:
    explicit CObjHelp(const com::ClassInfo& info) : m_info(info) {}
    const com::ClassInfo& classInfo() const override { return m_info; }

    void ShowSnapShot() {}

    /// The class data of the library `library` ("HxZarp", "HxMenue") with
    /// its ids; `create` makes an object of it.
    static com::ClassInfo classInfoFor(const QString& library, const QUuid& clsid, const QUuid& iid, std::shared_ptr<com::ComObject> (*create)());

private:
    const com::ClassInfo& m_info;
};

}  // namespace zarp::foundation
