#pragma once

// A recording stand-in for the drawing viewer's five component classes,
// registered under the viewer's ProgIDs: every late-bound call is logged
// with its arguments, property reads answer from a table the test fills,
// and Save writes a small file where it is told to.

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

namespace zarp::cadimport::test {

using com::Args;
using com::MemberKind;
using vb::Variant;
using vb::VarType;

/// One argument as the log writes it: 16-bit integers with "%", 32-bit with
/// "&", doubles with "#", texts quoted, so that the types are checked too.
inline QString formatArg(const Variant& v)
{
    switch (v.type()) {
    case VarType::Integer:
        return QString::number(v.toInteger()) + u'%';
    case VarType::Long:
        return QString::number(v.toLong()) + u'&';
    case VarType::Double:
        return QString::number(v.toDouble(), 'g', 15) + u'#';
    case VarType::String:
        return u'"' + v.toString() + u'"';
    case VarType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Empty:
        return QStringLiteral("Empty");
    default:
        return v.isObject() ? (v.toObject() ? QStringLiteral("<object>") : QStringLiteral("Nothing")) : QStringLiteral("?");
    }
}

/// A logged call: "Markup.PlaceCircle(101&, 20&, ...)"; a property let ends
/// with " = value", a property read is prefixed with "?".
inline QString callLine(const QString& target, bool get, const Args& args, const Variant* value = nullptr)
{
    QStringList parts;
    for (const Variant& a : args)
        parts << formatArg(a);
    return (get ? QStringLiteral("?") : QString()) + target + u'(' + parts.join(QStringLiteral(", ")) + u')'
           + (value ? QStringLiteral(" = ") + formatArg(*value) : QString());
}

/// What the fake controls share during one test.
struct FakeViewerState {
    QStringList calls;
    /// Answers of property reads and method results by "Class.Member".
    QMap<QString, Variant> answers;
    QString versionText = QStringLiteral("8.1 ZARP");
    /// Members that fail (by "Class.Member").
    QStringList failing;
    /// Answers that depend on the arguments (the view's pixel conversions):
    /// by "Class.Member", consulted before `answers`.
    QMap<QString, std::function<Variant(const Args&)>> computed;

    /// The calls that are no property reads.
    QStringList actions() const
    {
        QStringList out;
        for (const QString& c : calls)
            if (!c.startsWith(u'?'))
                out << c;
        return out;
    }
    /// The calls of one member, "Markup.PlaceCircle" (reads included with "?").
    QStringList of(const QString& member) const
    {
        QStringList out;
        for (const QString& c : calls)
            if (c.startsWith(member + u'(') || c.startsWith(u'?' + member + u'('))
                out << c;
        return out;
    }
    static FakeViewerState*& current()
    {
        static FakeViewerState* s = nullptr;
        return s;
    }
};

class FakeControl : public com::ComObject {
public:
    explicit FakeControl(const com::ClassInfo& info) : m_info(info) {}
    const com::ClassInfo& classInfo() const override { return m_info; }

private:
    const com::ClassInfo& m_info;
};

/// The member table of one fake class: methods and get/let properties by
/// name, each taking up to 20 arguments of any type.
inline com::MemberTable fakeTable(const QString& cls, const QStringList& methods, const QStringList& properties,
                                  const QMap<QString, com::DispId>& ids = {})
{
    std::vector<com::ParamInfo> any;
    for (int i = 0; i < 20; ++i)
        any.push_back({QStringLiteral("a%1").arg(i), VarType::Variant, true, false});
    std::vector<com::Member> members;
    com::DispId next = 100;
    static QMap<QString, QString> classOf;
    auto invoker = [](com::ComObject& self, com::CallArgs& a) -> Variant {
        FakeViewerState* st = FakeViewerState::current();
        const QString target = self.classInfo().name + u'.' + a.member().name;
        const bool get = a.member().kind == MemberKind::PropertyGet;
        const bool put = a.member().kind == MemberKind::PropertyLet;
        Args args;
        for (int i = 0; i < a.size(); ++i)
            if (!a.isMissing(i))
                args.push_back(a[i]);
        Variant value;
        if (put && !args.empty()) {
            value = args.back();
            args.pop_back();
        }
        if (st)
            st->calls << callLine(target, get, args, put ? &value : nullptr);
        if (st && st->failing.contains(target))
            throw com::ComError(com::HResult(0x80004005), QStringLiteral("%1 failed").arg(target));
        if (target == u"SpicerConfiguration.GetVersionInfo") {
            vb::VariantArray out(0, 1);
            out[0] = Variant(QStringLiteral("viewer"));
            out[1] = Variant(st ? st->versionText : QString());
            a.ref(0) = Variant(std::move(out));
            return Variant();
        }
        if (target == u"DocCtrl.layerID")
            return Variant(int32_t(100 + a[1].toLong()));
        if (target == u"DocCtrl.Save") {
            QFile f(a[3].toString());
            if (f.open(QIODevice::WriteOnly))
                f.write("stamped " + a[2].toString().toUtf8());
            return Variant(true);
        }
        if (st && st->computed.contains(target))
            return st->computed.value(target)(args);
        if (st && st->answers.contains(target))
            return st->answers.value(target);
        return Variant();
    };
    for (const QString& m : methods)
        members.push_back({m, MemberKind::Method, ids.value(m, next++), 0, any, VarType::Variant, invoker, nullptr});
    for (const QString& p : properties) {
        const com::DispId id = ids.value(p, next++);
        members.push_back({p, MemberKind::PropertyGet, id, 0, any, VarType::Variant, invoker, nullptr});
        members.push_back({p, MemberKind::PropertyLet, id, 0, any, VarType::Empty, invoker, nullptr});
    }
    Q_UNUSED(cls);
    return com::MemberTable(std::move(members), {});
}

/// The five fake classes, registered under the viewer's ProgIDs for the
/// lifetime of the object.
class FakeViewer {
public:
    FakeViewer()
    {
        FakeViewerState::current() = &state;
        add(QStringLiteral("DocCtrl"), QStringLiteral("SPICERDOCUMENT.DocCtrl.1"),
            {"OpenFile", "CloseDocument", "NewLayer", "DeleteObject", "ConsolidateLayersDialog", "Save"},
            {"pageID", "layerID", "ObjectExtentX1", "ObjectExtentY1", "ObjectExtentX2", "ObjectExtentY2"});
        add(QStringLiteral("SpicerViewCtrl"), QStringLiteral("SPICERVIEW.SpicerViewCtrl.1"),
            {"BindToDocumentControl", "ConvertMousePointX", "ConvertMousePointY", "Refresh", "PrintDialog"},
            {"ActivePageID", "ZoomLevel", "VisiblePageAreaX1", "VisiblePageAreaY1", "VisiblePageAreaX2", "VisiblePageAreaY2", "Invert"});
        add(QStringLiteral("MarkCtrl"), QStringLiteral("SPICERMARKUP.MarkCtrl.1"),
            {"BindToViewControl", "PlacePolygon", "AddPoint", "PlaceCircle", "PlaceText", "SelectAllObjectsOnLayer", "DeleteSelectedObjects",
             "SelectVectorObject"},
            {"ActiveLayer", "ActiveTool", "FillColor", "LineColor", "LineStyle", "FillStyle"});
        add(QStringLiteral("SpicerEditCtrl"), QStringLiteral("SPICEREDIT.SpicerEditCtrl.1"), {"BindToDocumentControl", "Rasterize", "RasterizeBatch"}, {});
        add(QStringLiteral("SpicerConfiguration"), QStringLiteral("SPICERCONFIGURATION.SpicerConfiguration.1"),
            {"GetVersionInfo", "SetRasterConfiguration"}, {"Setting"},
            {{QStringLiteral("GetVersionInfo"), 6}, {QStringLiteral("SetRasterConfiguration"), 35}, {QStringLiteral("Setting"), 19}});
        state.answers[QStringLiteral("DocCtrl.pageID")] = Variant(int32_t(1));
        state.answers[QStringLiteral("SpicerViewCtrl.ActivePageID")] = Variant(int32_t(1));
        setExtents(0, 0, 420, 297);
    }
    ~FakeViewer()
    {
        for (const auto& e : m_entries)
            com::ClassFactory::instance().revokeClass(e->info.clsid);
        FakeViewerState::current() = nullptr;
    }
    FakeViewer(const FakeViewer&) = delete;
    FakeViewer& operator=(const FakeViewer&) = delete;

    void setExtents(double x1, double y1, double x2, double y2)
    {
        state.answers[QStringLiteral("DocCtrl.ObjectExtentX1")] = Variant(x1);
        state.answers[QStringLiteral("DocCtrl.ObjectExtentY1")] = Variant(y1);
        state.answers[QStringLiteral("DocCtrl.ObjectExtentX2")] = Variant(x2);
        state.answers[QStringLiteral("DocCtrl.ObjectExtentY2")] = Variant(y2);
    }

    FakeViewerState state;

private:
    struct Entry {
        com::MemberTable table;
        com::ClassInfo info;
    };
    void add(const QString& name, const QString& progId, std::initializer_list<const char*> methods, std::initializer_list<const char*> props,
             const QMap<QString, com::DispId>& ids = {})
    {
        QStringList m, p;
        for (const char* s : methods)
            m << QString::fromLatin1(s);
        for (const char* s : props)
            p << QString::fromLatin1(s);
        auto e = std::make_unique<Entry>(Entry{fakeTable(name, m, p, ids), {}});
        e->info = com::ClassInfo{name, progId, progId.section(u'.', 0, 1), name, QUuid::createUuid(), QUuid::createUuid(), QUuid(), &e->table, nullptr};
        // Each class makes its objects through a creator of its own slot.
        static constexpr std::shared_ptr<com::ComObject> (*kCreate[5])() = {&createAt<0>, &createAt<1>, &createAt<2>, &createAt<3>, &createAt<4>};
        const size_t slot = m_entries.size();
        infos()[slot] = &e->info;
        e->info.create = kCreate[slot];
        com::ClassFactory::instance().registerClass(e->info);
        m_entries.push_back(std::move(e));
    }
    static std::array<const com::ClassInfo*, 5>& infos()
    {
        static std::array<const com::ClassInfo*, 5> a{};
        return a;
    }
    template <size_t N>
    static std::shared_ptr<com::ComObject> createAt()
    {
        return std::make_shared<FakeControl>(*infos()[N]);
    }

    std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace zarp::cadimport::test
