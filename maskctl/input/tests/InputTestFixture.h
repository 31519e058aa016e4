#pragma once

#include "FakeMaskSurface.h"

#include "maskctl/mask/Menue.h"
#include "maskctl/mask/tests/MaskTestEnv.h"
#include "platform/com/ComObject.h"

#include <QStringList>

#include <memory>

namespace zarp::mask::testing {

/// A control on a fake mask with every raised event written down as
/// "Name arg arg ...", for the tests of keys, commands and locks.
class InputFixture : public MaskTest {
protected:
    void SetUp() override
    {
        MaskTest::SetUp();
        control = std::make_unique<Menue>();
        control->input().setSurface(&mask);
        QObject::connect(control.get(), &com::ComObject::eventRaised, control.get(), [this](int, const QString& name, com::Args& args) {
            QString line = name;
            for (const vb::Variant& a : args)
                line += u' ' + a.toString();
            events << line;
        });
    }
    void TearDown() override
    {
        control->input().setSurface(nullptr);
        control.reset();
        MaskTest::TearDown();
    }
    FieldInput& input() { return control->input(); }
    vb::Variant call(const char* name, com::MemberKind kind, com::Args args = {})
    {
        return control->invoke(QString::fromLatin1(name), kind, args);
    }
    /// A call whose by-reference arguments come back in args.
    vb::Variant callRef(const char* name, com::MemberKind kind, com::Args& args)
    {
        return control->invoke(QString::fromLatin1(name), kind, args);
    }
    /// A definition of its own: symbol, kind, length, page (input fields get a live field).
    EinPosi& define(const char* sym, int16_t kind, int16_t anz = 20, int16_t page = 1)
    {
        EinPosi p;
        p.sym = QString::fromLatin1(sym);
        p.HxMode = kind;
        p.Anz = anz;
        p.Seite = page;
        mask.addDefinition(p);
        return *mask.defs.back();
    }
    Feld& fieldNamed(const char* sym)
    {
        for (auto& f : mask.fields)
            if (f->sym == QLatin1String(sym))
                return *f;
        throw std::runtime_error("no such field");
    }
    /// Visible positions of the toolbar, "2 3 4 ...".
    QString visibleButtons()
    {
        QStringList v;
        const auto& bar = input().toolbar();
        for (size_t i = 0; i < bar.size(); ++i)
            if (bar[i].visible)
                v << QString::number(i + 1);
        return v.join(u' ');
    }
    const ToolButton& button(int pos) { return input().toolbar().at(size_t(pos - 1)); }

    FakeMaskSurface mask;
    std::unique_ptr<Menue> control;
    QStringList events;
};

}  // namespace zarp::mask::testing
