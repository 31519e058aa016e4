#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/testsupport/IsolatedTest.h"
#include "platform/vb/Variant.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace maskctl_testenv {

/// The built mask library registered into a machine store of the test's
/// own, with the installation in the test's folder too.
class BuiltMaskLibrary : public zarp::testing::IsolatedTest {
protected:
    BuiltMaskLibrary() : IsolatedTest(true) {}
    void SetUp() override
    {
        IsolatedTest::SetUp();
        registerLibrary(QStringLiteral(HXMENUE_LIBRARY));
    }
};

/// A control of the built mask library as a host holds it: created by
/// ProgID with its surface in a window of the host's, called by name; its
/// events written down as "Name arg ...".
class HostedControlTest : public BuiltMaskLibrary {
protected:
    void TearDown() override
    {
        onEvent = nullptr;
        control.reset();
        // The window goes while the test's own folders and stores are still there.
        window.reset();
        BuiltMaskLibrary::TearDown();
    }

    /// A new control made by ProgID in place of the one held, its surface in
    /// the window (sized when a size is given); events recorded from here on.
    void createControl(const QString& progId, QSize size = {})
    {
        control.reset();
        events.clear();
        control = zarp::com::ClassFactory::instance().create(progId);
        ASSERT_TRUE(control);
        surface = control->surfaceWidget(window.get());
        ASSERT_NE(surface, nullptr);
        if (size.isValid())
            surface->resize(size);
        // A window that is already shown shows a new child only when asked.
        surface->show();
        QObject::connect(control.get(), &zarp::com::ComObject::eventRaised, control.get(),
                         [this](int, const QString& name, zarp::com::Args& args) {
                             events << eventLine(name, args);
                             if (onEvent)
                                 onEvent(name, args);
                         });
    }
    /// How an event is written down.
    virtual QString eventLine(const QString& name, const zarp::com::Args& args) const
    {
        QString line = name;
        for (const zarp::vb::Variant& a : args)
            line += u' ' + a.toString();
        return line;
    }

    zarp::vb::Variant call(const char16_t* name, zarp::com::Args args = {})
    {
        return control->invoke(name, zarp::com::MemberKind::Method, args);
    }
    void let(const char16_t* name, zarp::vb::Variant v) { control->invoke(name, zarp::com::MemberKind::PropertyLet, {std::move(v)}); }

    /// A named part of the surface; a missing one fails the test.
    template <class W = QWidget>
    W* part(const char* name) const
    {
        W* w = surface->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    /// The surface's widgets of one class (its full name), from the top down.
    template <class W = QWidget>
    QList<W*> partsOfClass(const char* className) const
    {
        QList<W*> found;
        for (QWidget* w : surface->findChildren<QWidget*>())
            if (QLatin1String(w->metaObject()->className()) == QLatin1String(className))
                found << static_cast<W*>(w);
        std::sort(found.begin(), found.end(), [this](QWidget* l, QWidget* r) { return l->mapTo(surface, QPoint()).y() < r->mapTo(surface, QPoint()).y(); });
        return found;
    }

    std::shared_ptr<zarp::com::ComObject> control;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* surface = nullptr;
    QStringList events;
    /// Called after an event is written down, with its arguments the host may answer in.
    std::function<void(const QString&, zarp::com::Args&)> onEvent;
};

}  // namespace maskctl_testenv
