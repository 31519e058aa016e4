#include "reportlib/control/ui/ZarpMessSurface.h"

#include "platform/text/ResourceModule.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"

#include "platform/ui/Prompter.h"
#include "reportlib/foundation/LibraryState.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zarp::control {

namespace {

QString surfaceText(int n) { return platform::ResourceModule::ResText(n); }

// text numbers: begin
constexpr int kTextPartReport = 1300;
constexpr int kTextPositions = 1301;
constexpr int kTextPages = 1302;
constexpr int kTextPage = 1303;
constexpr int kTextEnclosures = 1304;
constexpr int kTextLanguage = 1305;
constexpr int kTextReportNameTip = 1307;
constexpr int kTextPositionsTip = 1308;
constexpr int kTextEnclosuresTip = 1309;
constexpr int kTextLanguageTip = 1310;
constexpr int kTextAuto = 1312;
constexpr int kTextAutoTip = 1313;
constexpr int kTextForm = 1314;
constexpr int kTextEsc = 2005;
constexpr int kTextEnter = 2006;
// text numbers: end

}  // namespace

ZarpMessSurface::ZarpMessSurface(std::shared_ptr<ZarpMess> control, QWidget* parent) : QWidget(parent), m_control(std::move(control))
{
    auto* layout = new QVBoxLayout(this);

    m_mask = new QTableWidget(0, 2, this);
    m_mask->setObjectName(QStringLiteral("vmsDialog"));
    m_mask->horizontalHeader()->setStretchLastSection(true);
    m_mask->verticalHeader()->hide();
    m_mask->horizontalHeader()->hide();
    m_mask->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_mask, 3);

    m_form = new QGroupBox(surfaceText(kTextForm), this);
    m_form->setObjectName(QStringLiteral("fraForm"));
    auto* formLayout = new QVBoxLayout(m_form);
    auto* picture = new QLabel(m_form);
    picture->setObjectName(QStringLiteral("picFormular"));
    picture->setMinimumHeight(120);
    picture->setAutoFillBackground(true);
    picture->setBackgroundRole(QPalette::Base);
    formLayout->addWidget(picture);
    layout->addWidget(m_form, 2);

    m_data = new QGroupBox(surfaceText(kTextPartReport), this);
    m_data->setObjectName(QStringLiteral("fraData"));
    auto* bar = new QHBoxLayout(m_data);
    auto label = [this, bar](const QString& text, const char* name, const QString& tip = {}) {
        auto* l = new QLabel(text, m_data);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(tip);
        bar->addWidget(l);
        return l;
    };
    m_formName = label(QString(), "lblFormName", surfaceText(kTextReportNameTip));
    label(surfaceText(kTextPositions), "lblText1", surfaceText(kTextPositionsTip));
    m_anzMerk = label(QStringLiteral("0"), "lblAnzmerk");
    label(surfaceText(kTextPages), "lblText2");
    m_anzPage = label(QStringLiteral("0"), "lblAnzpage");
    label(surfaceText(kTextPage), "lblText3");
    m_aktPage = label(QStringLiteral("0"), "lblAktpage");
    label(surfaceText(kTextEnclosures), "lblText4", surfaceText(kTextEnclosuresTip));
    m_anlagen = new QLineEdit(QStringLiteral("0"), m_data);
    m_anlagen->setObjectName(QStringLiteral("txtAnlagen"));
    m_anlagen->setMaximumWidth(40);
    bar->addWidget(m_anlagen);
    label(surfaceText(kTextLanguage), "lblText5");
    m_language = new QComboBox(m_data);
    m_language->setObjectName(QStringLiteral("comLanguage"));
    m_language->setToolTip(surfaceText(kTextLanguageTip));
    bar->addWidget(m_language);
    m_auto = label(surfaceText(kTextAuto), "lblAuto", surfaceText(kTextAutoTip));
    m_bar = new QProgressBar(m_data);
    m_bar->setObjectName(QStringLiteral("prgBar"));
    m_bar->setRange(0, 1000);
    m_bar->hide();
    bar->addWidget(m_bar);
    bar->addStretch(1);
    layout->addWidget(m_data, 0);

    connect(m_control.get(), &ZarpMess::surfaceChanged, this, &ZarpMessSurface::refresh);
    connect(m_control.get(), &ZarpMess::progressChanged, this, [this](bool visible, int value) {
        m_bar->setVisible(visible);
        if (visible)
            m_bar->setValue(std::clamp(value, 0, 1000));
    });
    refresh();
}

ZarpMessSurface::~ZarpMessSurface() = default;

void ZarpMessSurface::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A key that a part let through to the surface is not the surface's own.
    const QWidget* focus = QApplication::focusWidget();
    const bool onPart = focus && focus != this && isAncestorOf(focus);
    if (!onPart && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        platform::Prompter::current().inform(surfaceText(key == Qt::Key_Escape ? kTextEsc : kTextEnter), foundation::lib().MessModule.AppTitle,
                                             platform::Prompter::Icon::None);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void ZarpMessSurface::refresh()
{
    const ZarpMess& c = *m_control;
    const auto& surface = c.editSurface();
    m_mask->setEnabled(surface.maskEnabled);
    m_language->setEnabled(surface.languageEnabled);
    m_anlagen->setEnabled(surface.enclosureEnabled);
    m_auto->setVisible(c.autoSaveLabelShown());
    if (m_language->count() != c.outputLanguages().size() || (m_language->count() > 0 && m_language->itemText(0) != c.outputLanguages().first())) {
        m_language->clear();
        m_language->addItems(c.outputLanguages());
    }
    m_language->setCurrentIndex(c.outputLanguage());

    m_mask->setRowCount(0);
    const model::Bericht* b = c.bericht();
    const auto zarp = b ? b->zrpZarp() : nullptr;
    m_formName->setText(b ? b->m_sName : QString());
    m_anlagen->setText(QString::number(b ? b->Anlagen() : 0));
    if (!zarp)
        return;
    const QStringList syms = zarp->SymString().split(u'^', Qt::SkipEmptyParts);
    m_mask->setRowCount(int(syms.size()));
    for (int i = 0; i < syms.size(); ++i) {
        m_mask->setItem(i, 0, new QTableWidgetItem(syms[i]));
        m_mask->setItem(i, 1, new QTableWidgetItem(zarp->VariSym(syms[i])));
    }
    int positions = 0;
    for (int16_t t = 1; t <= zarp->m_nAnzTeilberichte; ++t)
        if (const auto* tb = zarp->teilBericht(t))
            positions += std::max(0, int(tb->anzmerk()));
    m_anzMerk->setText(QString::number(positions));
}

}  // namespace zarp::control
