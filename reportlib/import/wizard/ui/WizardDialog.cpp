/*
 * Builds the window over a start page and keeps the two in step. A click goes to the page first,
 * and showSelection then copies the page's state back to the buttons. The outcome travels through
 * the page alone: Next and Cancel end it and then close the window, and the dialog code from exec
 * is not used. The page must be loaded before the window is built, because the constructor shows
 * its selection.
 */
#include "reportlib/import/wizard/ui/WizardDialog.h"

#include "platform/text/StringTable.h"
#include "reportlib/import/wizard/frmAssistent.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarp::import {

namespace {

QString text(int n) { return platform::ownStringTable().ResText(n); }

}  // namespace

// CustomizeWindowHint drops the default title bar buttons, so with only the title hint added there
// is no close box.
WizardDialog::WizardDialog(frmAssistent& page, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_page(page),
      m_next(new QPushButton(text(2110), this)),
      m_cancel(new QPushButton(text(1017), this))
{
    setObjectName(QStringLiteral("frmAssistent"));
    setWindowTitle(text(2099));
    auto* header = new QLabel(text(2100).simplified(), this);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("background: white; font-weight: bold; padding: 8px;"));
    auto* label6 = new QLabel(text(2101), this);
    label6->setObjectName(QStringLiteral("Label6"));

    // Option captions and their descriptions, in the order of the choices.
    const char* names[4] = {"optImport", "optImpExp", "optImpDat", "optExpDat"};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        // Captions and descriptions alternate in the string table: the third option (i = 2) takes
        // 2106 as caption and 2107 as description. The grid rows alternate in the same way.
        auto* o = new QRadioButton(text(2102 + 2 * i), this);
        o->setObjectName(QString::fromLatin1(names[i]));
        m_options[std::size_t(i)] = o;
        auto* d = new QLabel(text(2103 + 2 * i), this);
        d->setIndent(24);
        grid->addWidget(o, 2 * i, 0);
        grid->addWidget(d, 2 * i + 1, 0);
        const int16_t n = int16_t(i + 1);
        // toggled also fires for the button that goes off, and when showSelection sets a mark;
        // neither is a choice by the user.
        connect(o, &QRadioButton::toggled, this, [this, n](bool on) {
            if (on && !m_filling) {
                m_page.select(n);
                showSelection();
            }
        });
    }
    m_next->setObjectName(QStringLiteral("cmdOk"));
    m_cancel->setObjectName(QStringLiteral("cmdAbbrechen"));
    for (QPushButton* b : {m_next, m_cancel}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(label6);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    // 5835 by 6690 twips at 15 twips a pixel.
    setFixedSize(389, 446);

    connect(m_next, &QPushButton::clicked, this, [this] {
        m_page.next();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_page.cancel();
        reject();
    });
    showSelection();
}

void WizardDialog::showSelection()
{
    m_filling = true;
    for (int i = 0; i < 4; ++i) {
        QRadioButton* o = m_options[std::size_t(i)];
        const int16_t n = int16_t(i + 1);
        o->setEnabled(m_page.optionEnabled(n));
        // Only the selected button is set. The four share a parent and are auto-exclusive, so
        // checking one clears the others; with selection 0 none is touched.
        if (m_page.selected() == n)
            o->setChecked(true);
        QFont f = o->font();
        f.setBold(m_page.selected() == n);
        o->setFont(f);
    }
    m_filling = false;
}

void WizardDialog::keyPressEvent(QKeyEvent* e)
{
    // Escape must not reach QDialog, which would close the window itself wherever the focus is.
    if (e->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    // Only the options react to Escape.
    if (qobject_cast<QRadioButton*>(focusWidget())) {
        m_page.cancel();
        reject();
    }
    // Accepted even when nothing was cancelled, so the key goes no further.
    e->accept();
}

void WizardDialog::closeEvent(QCloseEvent* e)
{
    // No close box: only Next and Cancel end the page.
    if (!m_page.ended())
        e->ignore();
}

void WizardDialog::install()
{
    // The window lives only as long as exec runs, while the page belongs to the caller of Show,
    // who reads its result afterwards.
    frmAssistent::setShower([](frmAssistent& page) {
        WizardDialog dialog(page, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::import
