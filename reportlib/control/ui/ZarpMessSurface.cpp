#include "reportlib/control/ui/ZarpMessSurface.h"

#include "common/CommonState.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/SurfaceWidget.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ui/DruckKalibrierung.h"
#include "reportlib/control/ZarpMess.h"
#include "reportlib/control/ui/AttachmentPreview.h"
#include "reportlib/foundation/DisplayText.h"
#include "reportlib/model/Bericht.h"
#include "reportlib/model/IPrintForm.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/Zarp.h"
#include "reportlib/printform/view/PictureBox.h"
#include "reportlib/control/maskdata/Sketch.h"
#include "reportlib/control/formview/SurfaceLayout.h"
#include "reportlib/control/formview/SurfaceLanguage.h"
#include "reportlib/control/formview/FormView.h"
#include "reportlib/control/exchange/ImportExchange.h"
#include "reportlib/control/attachments/Attachments.h"
#include "reportlib/control/SurfaceTexts.h"
#include "reportlib/control/ControlLayout.h"
#include "reportlib/control/AttachmentBar.h"
#include "reportlib/control/values/AutoSave.h"
#include "reportlib/control/EditLock.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace zarp::control {

namespace {

/// The enclosure count takes a page count and nothing else: digits up to
/// the largest count a report file holds (16 bits). A letter or a sign
/// would be read as 0 and saved so.
class EnclosureCountValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return Intermediate;
        for (const QChar ch : input)
            if (ch < u'0' || ch > u'9')
                return Invalid;
        bool ok = false;
        const int n = input.toInt(&ok);
        return ok && n <= std::numeric_limits<int16_t>::max() ? Acceptable : Invalid;
    }
};

constexpr int kTwipsPerPixel = 15;
int px(int32_t twips) { return twips / kTwipsPerPixel; }
QRect pxRect(const TwipsRect& r) { return {px(r.left), px(r.top), std::max(0, px(r.width)), std::max(0, px(r.height))}; }

// text numbers: begin
constexpr int kTextEsc = 2005;
constexpr int kTextEnter = 2006;
// text numbers: end

QColor vbColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

/// The form view's picture: shows the picture box the form sheet draws on
/// and hands clicks to the control.
class FormPictureView : public QWidget {
public:
    FormPictureView(ZarpMess& control, printform::PictureBox& box, QWidget* parent) : QWidget(parent), m_control(control), m_box(box)
    {
        setObjectName(QStringLiteral("picFormular"));
        setMouseTracking(true);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_box.image());
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_control.formView().picFormular_DblClick(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool modifier = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        m_control.formView().picFormular_MouseUp(int32_t(e->position().x()) * kTwipsPerPixel, int32_t(e->position().y()) * kTwipsPerPixel,
                                      e->button() == Qt::LeftButton, modifier, cursor().shape() == Qt::SizeVerCursor);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_control.formView().picFormular_MouseMove(int32_t(e->position().x()) * kTwipsPerPixel, int32_t(e->position().y()) * kTwipsPerPixel);
    }

private:
    ZarpMess& m_control;
    printform::PictureBox& m_box;
};

}  // namespace

/// The strip PaSpec: shows the control's header text block, drawn on the
/// block's picture at the strip's width. A new width draws the block
/// again; each drawing gives the strip the height of its lines, and the
/// parts below it follow.
class HeaderStrip : public QWidget {
public:
    HeaderStrip(ZarpMess& control, QWidget* parent) : QWidget(parent), m_control(control)
    {
        setObjectName(QStringLiteral("PaSpec"));
    }

    /// Called when a drawing changed the strip's height: the parts below
    /// are placed again.
    std::function<void()> placeBelow;

    /// Draws the block again when its texts or the strip's width changed.
    void bringUpToDate() { drawAt(width()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (foundation::DisplayPicture* picture = hook(); picture && picture->width() != width())
            drawAt(width());
    }
    void paintEvent(QPaintEvent*) override
    {
        const QScopedValueRollback painting(m_painting, true);
        m_control.PaSpec_Paint();
        QPainter p(this);
        foundation::DisplayPicture* picture = hook();
        if (!picture) {
            p.fillRect(rect(), palette().window());
            return;
        }
        drawAt(width());
        p.fillRect(rect(), picture->BackColor);
        p.drawImage(0, 0, picture->image());
    }

private:
    /// Draws the block at `width` pixels, once per width and change of its
    /// texts.
    void drawAt(int width)
    {
        foundation::DisplayPicture* picture = hook();
        if (!picture)
            return;
        if (picture->width() != width)
            picture->setWidth(width);
        if (foundation::DisplayText* block = m_control.headerBlock(); !block->upToDate())
            block->Display();
    }

    /// The block's picture, set to repaint this strip after each drawing.
    foundation::DisplayPicture* hook()
    {
        foundation::DisplayText* block = m_control.headerBlock();
        foundation::DisplayPicture* picture = block ? block->picBox().get() : nullptr;
        if (picture && picture != m_hooked) {
            picture->changed = [strip = QPointer<HeaderStrip>(this)] {
                if (!strip)
                    return;
                strip->update();
                // A drawing made inside the strip's own paint places the
                // parts below once the paint is over.
                if (!strip->m_painting)
                    strip->followDrawing();
                else
                    QTimer::singleShot(0, strip, [strip] {
                        if (strip)
                            strip->followDrawing();
                    });
            };
            m_hooked = picture;
        }
        return picture;
    }

    /// The strip takes the height of the block's last drawing.
    void followDrawing()
    {
        if (foundation::DisplayPicture* drawn = hook(); drawn && m_control.surfaceLayout().stripDrawn(drawn->heightTwips()) && placeBelow)
            placeBelow();
    }

    ZarpMess& m_control;
    const foundation::DisplayPicture* m_hooked = nullptr;
    bool m_painting = false;
};

QWidget* ZarpMessSurface::PaSpec() const { return m_spec; }

void ZarpMessSurface::install()
{
    platform::installSurfaceWidget<ZarpMess, ZarpMessSurface>();
}

ZarpMessSurface::ZarpMessSurface(ZarpMess& control, QWidget* parent) : QWidget(parent), m_control(&control) { build(); }

ZarpMessSurface::ZarpMessSurface(std::shared_ptr<ZarpMess> control, QWidget* parent)
    : QWidget(parent), m_keep(std::move(control)), m_control(m_keep.get())
{
    build();
}

ZarpMessSurface::~ZarpMessSurface()
{
    // The form sheets stop drawing on this surface's controls.
    if (m_control)
        m_control->formView().setFormView({});
    disconnect(m_control, nullptr, this, nullptr);
}

void ZarpMessSurface::fitFrameFonts()
{
    if (!m_form || !m_graf || !m_btnClose || !m_tabGraf)
        return;
    // Form view and graph frame put their children 200 and 240 twips below
    // their top: the titles take a font low enough for that band, their
    // children keep the surface's.
    for (QWidget* child : {static_cast<QWidget*>(m_btnClose), static_cast<QWidget*>(m_tabGraf)})
        child->setFont(font());
    // The tab bar keeps the sizes it measured its texts at until it hears
    // of a new font, which a font equal to the one it inherited does not
    // send.
    QEvent fontChange(QEvent::FontChange);
    QCoreApplication::sendEvent(m_tabGraf, &fontChange);
    for (auto [frame, band] : {std::pair{m_form, 200}, std::pair{m_graf, 240}}) {
        QFont title = font();
        while (title.pointSizeF() > 5 && QFontMetrics(title).height() > band / kTwipsPerPixel)
            title.setPointSizeF(title.pointSizeF() - 0.5);
        frame->setFont(title);
    }
}

void ZarpMessSurface::applyControlFont()
{
    // Once the control's set-up named its font; children that set a font
    // of their own keep it.
    const ZarpMess::ControlFont& f = m_control->controlFont();
    if (f.name.isEmpty() || (f.name == m_appliedFontName && f.size == m_appliedFontSize))
        return;
    m_appliedFontName = f.name;
    m_appliedFontSize = f.size;
    QFont own(f.name);
    own.setPointSize(f.size);
    setFont(own);
}

void ZarpMessSurface::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitFrameFonts();
}

void ZarpMessSurface::build()
{
    ZarpMess& c = *m_control;
    setObjectName(QStringLiteral("ZarpMess"));
    setMinimumSize(5000 / kTwipsPerPixel + 1, 5000 / kTwipsPerPixel + 1);
    setAutoFillBackground(true);

    // The characteristic text strip.
    m_spec = new HeaderStrip(c, this);
    m_spec->placeBelow = [this] {
        if (!m_applying)
            applyGeometry();
        else
            QTimer::singleShot(0, this, [this] { applyGeometry(); });
    };

    // The part-report bar: its captions in pairs with their values, in one
    // line.
    m_data = new QGroupBox(this);
    m_data->setObjectName(QStringLiteral("fraData"));
    // The graph frame reaches up behind the bar: the bar paints its own
    // ground, so that the frame's caption does not show through its texts.
    m_data->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(m_data);
    bar->setContentsMargins(4, 0, 4, 0);
    QHBoxLayout* pair = nullptr;
    auto startPair = [this, bar, &pair] {
        auto* group = new QWidget(m_data);
        pair = new QHBoxLayout(group);
        pair->setContentsMargins(0, 0, 0, 0);
        bar->addWidget(group);
    };
    auto label = [this, &pair](const char* name) {
        auto* l = new QLabel(m_data);
        l->setObjectName(QString::fromLatin1(name));
        pair->addWidget(l);
        return l;
    };
    startPair();
    m_formName = label("lblFormName");
    startPair();
    label("lblText1");
    m_anzMerk = label("lblAnzmerk");
    startPair();
    label("lblText2");
    m_anzPage = label("lblAnzpage");
    startPair();
    label("lblText3");
    m_aktPage = label("lblAktpage");
    startPair();
    label("lblText4");
    m_anlagen = new QLineEdit(QStringLiteral("0"), m_data);
    m_anlagen->setObjectName(QStringLiteral("txtAnlagen"));
    m_anlagen->setMaximumWidth(40);
    m_anlagen->setValidator(new EnclosureCountValidator(m_anlagen));
    pair->addWidget(m_anlagen);
    startPair();
    label("lblText5");
    m_language = new QComboBox(m_data);
    m_language->setObjectName(QStringLiteral("comLanguage"));
    pair->addWidget(m_language);
    m_auto = new QLabel(m_data);
    m_auto->setObjectName(QStringLiteral("lblAuto"));
    bar->addWidget(m_auto);
    m_action = new QLabel(m_data);
    m_action->setObjectName(QStringLiteral("lblAction"));
    m_action->hide();
    m_action->installEventFilter(this);
    bar->addWidget(m_action);
    m_bar = new QProgressBar(m_data);
    m_bar->setObjectName(QStringLiteral("prgBar"));
    m_bar->setRange(0, 1000);
    m_bar->setMaximumWidth(120);
    m_bar->hide();
    bar->addWidget(m_bar);
    // A form sheet paginates without giving the event loop a turn: its
    // caption is painted with the bar's next step rather than after the
    // pagination (the bar paints its own steps).
    connect(m_bar, &QProgressBar::valueChanged, m_action, [this] {
        if (!m_actionPainted && m_action->isVisible())
            m_action->repaint();
    });
    m_importBar = new QProgressBar(m_data);
    m_importBar->setObjectName(QStringLiteral("ImportPrgbar"));
    m_importBar->setMaximumWidth(120);
    m_importBar->hide();
    bar->addWidget(m_importBar);
    bar->addStretch(1);
    m_barTimer = new QTimer(this);
    m_barTimer->setSingleShot(true);
    connect(m_barTimer, &QTimer::timeout, this, &ZarpMessSurface::paintProgress);
    // Attachment toolbar and label where the layout puts them.
    m_toolbar = new QToolButton(m_data);
    m_toolbar->setObjectName(QStringLiteral("toolbarAnhang"));
    m_toolbar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_toolbar->setPopupMode(QToolButton::MenuButtonPopup);
    m_attachmentMenu = new QMenu(m_toolbar);
    m_toolbar->setMenu(m_attachmentMenu);
    m_toolbar->installEventFilter(this);
    m_anhang = new QLabel(m_data);
    m_anhang->setObjectName(QStringLiteral("lblAnhang"));
    m_anhang->setStyleSheet(QStringLiteral("color: blue"));
    m_anhang->hide();

    // The form view.
    m_form = new QGroupBox(this);
    m_form->setObjectName(QStringLiteral("fraForm"));
    m_box = std::make_unique<printform::PictureBox>();
    m_picture = new FormPictureView(c, *m_box, m_form);
    m_btnClose = new QToolButton(m_form);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setText(QStringLiteral("x"));
    m_scrV = new QScrollBar(Qt::Vertical, m_form);
    m_scrV->setObjectName(QStringLiteral("scrFormScroll"));
    m_scrH = new QScrollBar(Qt::Horizontal, m_form);
    m_scrH->setObjectName(QStringLiteral("scrFormHor"));

    // The graph frame.
    m_graf = new QGroupBox(this);
    m_graf->setObjectName(QStringLiteral("fraGraf"));
    // The graph tabs and the sketch stand where the layout puts them, in
    // the control's coordinates: the tabs at the strip's right end, which
    // inside the narrower frame would lie out of sight.
    m_tabGraf = new QTabBar(this);
    m_tabGraf->setObjectName(QStringLiteral("TabGraf"));
    // Each tab as wide as its caption, whatever width the layout gives the
    // bar.
    m_tabGraf->setExpanding(false);
    for (int i = 0; i < 3; ++i)
        m_tabGraf->addTab(QString());
    m_skizze = new QLabel(this);
    m_skizze->setObjectName(QStringLiteral("picSkizze"));
    m_skizze->setAlignment(Qt::AlignCenter);
    m_skizze->hide();

    fitFrameFonts();

    // The position designer: coordinates of clicks on the form picture.
    m_designer = new QGroupBox(QStringLiteral("Designer"), this);
    m_designer->setObjectName(QStringLiteral("frmDesigner"));
    m_designer->installEventFilter(this);
    auto* designerLayout = new QVBoxLayout(m_designer);
    m_lblXko = new QLabel(m_designer);
    m_lblXko->setObjectName(QStringLiteral("lblXko"));
    m_lblYKo = new QLabel(m_designer);
    m_lblYKo->setObjectName(QStringLiteral("lblYKo"));
    m_grdKoOrd = new QTableWidget(0, 4, m_designer);
    m_grdKoOrd->setObjectName(QStringLiteral("grdKoOrd"));
    m_grdKoOrd->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("Xpos"), QStringLiteral("Ypos"), QStringLiteral("Symbol")});
    m_grdKoOrd->verticalHeader()->hide();
    m_grdKoOrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int col = 0; col < 3; ++col)
        m_grdKoOrd->setColumnWidth(col, px(col == 0 ? 300 : 500) + 8);
    auto* designerButtons = new QHBoxLayout;
    auto designerButton = [&](const char* name, std::function<void()> action) {
        auto* b = new QToolButton(m_designer);
        b->setObjectName(QString::fromLatin1(name));
        designerButtons->addWidget(b);
        connect(b, &QToolButton::clicked, this, action);
        return b;
    };
    designerButton("btnTestText", [this] { m_control->formView().btnTestText_Click(); });
    designerButton("btnPos", [this] { m_control->formView().btnPos_Click(); });
    designerButton("btnLineal", [this] {
        // The two calibration rulers on a printer the user picks.
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        try {
            foundation::MessModule::DruckKalibrierung(printer);
        } catch (const vb::VbError& e) {
            m_control->prompter().message(e.description(), common::commonState().AppTitle, platform::Prompter::Buttons::OkOnly,
                                          platform::Prompter::Icon::Critical);
        }
    });
    designerButton("txtNoDesigner", [this] { m_control->formView().txtNoDesigner_Click(); });
    designerLayout->addWidget(m_lblXko);
    designerLayout->addWidget(m_lblYKo);
    designerLayout->addWidget(m_grdKoOrd, 1);
    designerLayout->addLayout(designerButtons);
    m_designer->hide();

    // The mask: the mask control's own widget, when it brings one.
    m_mask = c.maskWidget(this);
    if (m_mask) {
        m_mask->setParent(this);
        m_mask->show();
    } else {
        m_maskTable = new QTableWidget(0, 2, this);
        m_maskTable->setObjectName(QStringLiteral("vmsDialog"));
        m_maskTable->horizontalHeader()->setStretchLastSection(true);
        m_maskTable->verticalHeader()->hide();
        m_maskTable->horizontalHeader()->hide();
        m_maskTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_mask = m_maskTable;
    }

    // The splitter and its grey bar while dragged.
    m_splitter = new QWidget(this);
    m_splitter->setObjectName(QStringLiteral("imgSplitter"));
    m_splitter->setCursor(Qt::SizeVerCursor);
    m_splitter->installEventFilter(this);
    m_splitterBar = new QWidget(this);
    m_splitterBar->setObjectName(QStringLiteral("picSplitter"));
    m_splitterBar->setAutoFillBackground(true);
    QPalette grey = m_splitterBar->palette();
    grey.setColor(QPalette::Window, vbColor(0x808080));
    m_splitterBar->setPalette(grey);
    m_splitterBar->hide();

    // The attachment preview in place of the form view.
    m_frameZeichnung = new QWidget(this);
    m_frameZeichnung->setObjectName(QStringLiteral("frameZeichnung"));
    m_frameZeichnung->hide();
    m_preview = new AttachmentPreview(m_frameZeichnung);
    m_btnVorschauClose = new QToolButton(m_frameZeichnung);
    m_btnVorschauClose->setObjectName(QStringLiteral("btnVorschauClose"));
    m_btnVorschauClose->setText(QStringLiteral("X"));
    m_lblCADZeichnung = new QLabel(this);
    m_lblCADZeichnung->setObjectName(QStringLiteral("lblCADZeichnung"));
    m_lblCADZeichnung->setStyleSheet(QStringLiteral("color: blue"));
    m_lblCADZeichnung->hide();

    // The form sheets draw on this surface's controls.
    model::FormViewControls view;
    view.m_picBox = m_box.get();
    view.m_scrFormScroll = m_scrV;
    view.m_scrFormHor = m_scrH;
    view.m_lblAktPage = m_aktPage;
    view.m_lblAnzPage = m_anzPage;
    view.m_lblAnzMerk = m_anzMerk;
    view.m_lblFormName = m_formName;
    view.m_prgBar = m_bar;
    view.m_lblBar = m_action;
    c.formView().setFormView(view);

    connect(m_box.get(), &printform::PictureBox::changed, m_picture, qOverload<>(&QWidget::update));
    connect(&c, &ZarpMess::formPictureChanged, m_picture, qOverload<>(&QWidget::update));
    connect(&c, &ZarpMess::surfaceChanged, this, &ZarpMessSurface::refresh);
    connect(&c, &ZarpMess::progressChanged, this, &ZarpMessSurface::showProgress);
    connect(&c, &ZarpMess::importProgressChanged, this, &ZarpMessSurface::showImportProgress);
    connect(&c, &ZarpMess::popupMenu, this, &ZarpMessSurface::showPopup);
    connect(&c, &ZarpMess::fullViewRequested, this, &ZarpMessSurface::showFullView);
    connect(m_scrV, &QScrollBar::valueChanged, this, [this](int v) { m_control->formView().scrFormScroll_Change(v, 1); });
    connect(m_scrV, &QScrollBar::sliderMoved, this, [this](int v) { m_control->formView().scrFormScroll_Change(v, 2); });
    connect(m_scrH, &QScrollBar::valueChanged, this, [this](int v) { m_control->formView().scrFormHor_Change(v, 1); });
    connect(m_scrH, &QScrollBar::sliderMoved, this, [this](int v) { m_control->formView().scrFormHor_Change(v, 2); });
    connect(m_tabGraf, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            m_control->formView().TabGraf_Click(i + 1);
    });
    connect(m_btnClose, &QToolButton::clicked, this, [this] {
        m_control->surfaceLayout().btnClose_Click();
        if (m_mask)
            m_mask->setFocus();
    });
    connect(m_btnVorschauClose, &QToolButton::clicked, this, [this] {
        m_control->attachments().btnVorschauClose_Click();
        if (m_mask)
            m_mask->setFocus();
    });
    connect(m_language, &QComboBox::activated, this, [this](int i) { m_control->surfaceLanguage().comLanguage_Click(i); });
    connect(m_anlagen, &QLineEdit::textEdited, this, [this](const QString& t) { m_control->attachments().txtAnlagen_Change(t); });
    // A refused key says why: the box's own explanation at the box.
    connect(m_anlagen, &QLineEdit::inputRejected, this,
            [this] { QToolTip::showText(m_anlagen->mapToGlobal(QPoint(0, m_anlagen->height())), m_anlagen->toolTip(), m_anlagen); });
    connect(m_toolbar, &QToolButton::clicked, this, [this] { m_control->attachments().toolbarAnhang_ButtonClick(QStringLiteral("OLE")); });
    connect(m_attachmentMenu, &QMenu::aboutToShow, this, &ZarpMessSurface::fillAttachmentMenu);
    refresh();
}

void ZarpMessSurface::fillAttachmentMenu()
{
    m_attachmentMenu->clear();
    for (const AttachmentBar::Entry& e : m_control->attachments().bar().entries()) {
        QAction* a = m_attachmentMenu->addAction(e.text);
        const QString key = e.key;
        const QString text = e.text;
        connect(a, &QAction::triggered, this, [this, key, text] { m_control->attachments().toolbarAnhang_ButtonMenuClick(key, text); });
    }
}

void ZarpMessSurface::showPopup(const QString& menu)
{
    const SurfaceTexts& t = m_control->surfaceLanguage().texts();
    auto* popup = new QMenu(this);
    popup->setObjectName(menu);
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    std::vector<std::pair<QAction*, std::function<void()>>> entries;
    if (menu == u"mnuAnsicht") {
        const auto& vm = m_control->attachments().viewMenu();
        for (int i = 0; i < 6; ++i) {
            if (!vm.visible[size_t(i)])
                continue;
            QAction* a = popup->addAction(t.caption(QStringLiteral("mnuSicht(%1)").arg(i)));
            a->setEnabled(vm.enabled[size_t(i)]);
            entries.push_back({a, [this, i] { m_control->attachments().mnuSicht_Click(i); }});
        }
    } else if (menu == u"mnuDMS") {
        entries.push_back({popup->addAction(t.caption(QStringLiteral("mnuDMSinsert(0)"))), [this] { m_control->attachments().mnuDMSinsert_Click(); }});
    } else if (menu == u"mnuFileUpload") {
        QAction* add = popup->addAction(t.caption(QStringLiteral("mnuFileUploadinsert(0)")));
        add->setEnabled(m_control->attachments().dokumentMenusEnabled());
        entries.push_back({add, [this] { m_control->attachments().mnuFileUploadinsert_Click(); }});
    }
    delete m_lastMenu;
    m_lastMenu = popup;
    QAction* chosen = nullptr;
    if (m_menuChoice >= 0) {
        // Only enabled entries can be chosen.
        if (m_menuChoice < int(entries.size()) && entries[size_t(m_menuChoice)].first->isEnabled())
            chosen = entries[size_t(m_menuChoice)].first;
    } else {
        chosen = popup->exec(QCursor::pos());
    }
    for (auto& [action, run] : entries)
        if (action == chosen)
            run();
}

void ZarpMessSurface::showFullView(const QString& path)
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmVollbild"));
    dialog.setWindowTitle(path);
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new AttachmentPreview(&dialog);
    layout->addWidget(view);
    view->setFile(path);
    if (m_menuChoice >= 0)
        return;  // tests choose menus without showing windows
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

void ZarpMessSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_applying)
        return;
    m_box->resize(std::max(1, m_picture->width()), std::max(1, m_picture->height()));
    m_control->surfaceLayout().resizeTwips(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
}

void ZarpMessSurface::applyGeometry()
{
    m_applying = true;
    const ControlLayout& l = m_control->layout();
    auto place = [&](QWidget* w, const char* name, bool useVisibility = true) {
        const TwipsRect r = l.rect(QString::fromLatin1(name));
        w->setGeometry(pxRect(r));
        if (useVisibility)
            w->setVisible(r.visible);
    };
    place(m_spec, "PaSpec");
    place(m_data, "fraData");
    place(m_form, "fraForm");
    place(m_graf, "fraGraf");
    place(m_mask, "vmsDialog", false);
    // The graph frame reaches up into the bar; the bar stays whole above it,
    // its attachment button included.
    m_data->raise();
    // Graph tabs while the graph frame is shown; the sketch on tab 3.
    const bool graph = l.rect(QStringLiteral("fraGraf")).visible;
    const TwipsRect tabs = l.rect(QStringLiteral("TabGraf"));
    m_tabGraf->setGeometry(px(tabs.left), px(tabs.top), px(tabs.width), m_tabGraf->sizeHint().height());
    m_tabGraf->setVisible(graph && tabs.width > 0);
    const TwipsRect sketch = l.rect(QStringLiteral("picSkizze"));
    const bool showSketch = graph && m_control->formView().grafTab() == 3 && !m_control->sketch().skizze().isNull() && sketch.width > 0 && sketch.height > 0;
    m_skizze->setVisible(showSketch);
    if (showSketch) {
        m_skizze->setGeometry(pxRect(sketch));
        m_skizze->setPixmap(QPixmap::fromImage(m_control->sketch().skizze().scaled(m_skizze->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        m_skizze->raise();
    }
    m_tabGraf->raise();
    // The designer frame and its rows.
    const TwipsRect designer = l.rect(QStringLiteral("frmDesigner"));
    m_designer->setVisible(m_control->formView().designerOn());
    if (m_control->formView().designerOn()) {
        m_designer->setGeometry(pxRect(designer));
        m_designer->raise();
        m_lblXko->setText(m_control->formView().designerX());
        m_lblYKo->setText(m_control->formView().designerY());
        const auto& rows = m_control->formView().designerRows();
        m_grdKoOrd->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int col = 0; col < 4; ++col)
                m_grdKoOrd->setItem(r, col, new QTableWidgetItem(rows[r].value(col)));
        // The newest row stays in sight.
        if (!rows.isEmpty())
            m_grdKoOrd->scrollToBottom();
    }
    place(m_splitter, "imgSplitter", false);
    place(m_splitterBar, "picSplitter");
    place(m_btnClose, "btnClose", false);
    place(m_scrV, "scrFormScroll", false);
    place(m_scrH, "scrFormHor", false);
    const QRect pic = pxRect(l.rect(QStringLiteral("picFormular")));
    const bool picResized = pic.size() != m_picture->size();
    m_picture->setGeometry(pic);
    // Label and toolbar of the attachments on the line of the bar's other
    // captions, below its title.
    const int barMid = m_data->contentsRect().center().y();
    // The screen font is wider than the design's: a count label that would
    // run past the bar's end moves left, no further than its place right of
    // the progress bar, and the toolbar keeps its distance to it.
    m_anhang->adjustSize();
    const TwipsRect progress = l.rect(QStringLiteral("ImportPrgbar"));
    const TwipsRect label = l.rect(QStringLiteral("lblAnhang"));
    const int labelLeft = std::max(px(progress.left + progress.width + 300),
                                   std::min(px(label.left), m_data->contentsRect().right() - m_anhang->width()));
    m_anhang->move(labelLeft, barMid - m_anhang->height() / 2);
    m_toolbar->setGeometry(labelLeft - px(label.left - l.rect(QStringLiteral("toolbarAnhang")).left), barMid - 12, 40, 24);
    m_toolbar->raise();
    m_anhang->raise();
    // The preview frame while an attachment is shown.
    const TwipsRect frame = l.rect(QStringLiteral("frameZeichnung"));
    const bool preview = m_control->attachments().vorschau();
    m_frameZeichnung->setVisible(preview);
    if (preview) {
        m_frameZeichnung->setGeometry(pxRect(frame));
        const TwipsRect view = l.rect(QStringLiteral("picVorschau"));
        m_preview->setGeometry(px(view.left - frame.left), px(view.top - frame.top), px(view.width), px(view.height));
        const TwipsRect close = l.rect(QStringLiteral("btnVorschauClose"));
        m_btnVorschauClose->setGeometry(px(close.left - frame.left), 0, std::max(16, px(close.height)), std::max(16, px(close.height)));
        m_frameZeichnung->raise();
        m_btnVorschauClose->raise();
        const QString path = m_control->attachments().vorschauPfad();
        // A drawing shown through the drawing viewer takes the preview's place.
        const QRect viewRect(px(view.left - frame.left), px(view.top - frame.top), px(view.width), px(view.height));
        if (QWidget* drawing = m_control->attachments().drawingViewer().viewWidget(m_frameZeichnung)) {
            drawing->setObjectName(QStringLiteral("SpicerView1"));
            drawing->setGeometry(viewRect);
            drawing->show();
            m_preview->hide();
            if (!m_preview->file().isEmpty())
                m_preview->setFile(QString());
        } else {
            m_preview->show();
            if (m_preview->file() != path)
                m_preview->setFile(path);
        }
        m_lblCADZeichnung->setText(path);
        m_lblCADZeichnung->adjustSize();
        const int left = (px(frame.left) + px(frame.width)) / 2 - m_lblCADZeichnung->width() / 2;
        m_lblCADZeichnung->move(std::max(0, left), std::max(0, px(l.rect(QStringLiteral("lblCADZeichnung")).top)));
        m_lblCADZeichnung->show();
        m_lblCADZeichnung->raise();
    } else {
        if (!m_preview->file().isEmpty())
            m_preview->setFile(QString());
        m_lblCADZeichnung->hide();
    }
    m_splitter->raise();
    if (m_splitterBar->isVisible())
        m_splitterBar->raise();
    m_applying = false;
    if (picResized && pic.width() > 0 && pic.height() > 0) {
        m_box->resize(pic.width(), pic.height());
        m_control->formView().picFormular_Paint();
    }
}

void ZarpMessSurface::applyTexts()
{
    const SurfaceTexts& t = m_control->surfaceLanguage().texts();
    m_data->setTitle(t.caption(QStringLiteral("fraData")));
    m_form->setTitle(t.caption(QStringLiteral("fraForm")));
    m_graf->setTitle(t.caption(QStringLiteral("fraGraf")));
    for (auto* l : m_data->findChildren<QLabel*>()) {
        const QString name = l->objectName();
        if (name.startsWith(u"lblText") || name == u"lblAuto")
            l->setText(t.caption(name));
        const QString tip = t.toolTip(name);
        if (!tip.isEmpty())
            l->setToolTip(tip);
    }
    m_anlagen->setToolTip(t.toolTip(QStringLiteral("txtAnlagen")));
    m_language->setToolTip(t.toolTip(QStringLiteral("comLanguage")));
    m_picture->setToolTip(t.toolTip(QStringLiteral("picFormular")));
    m_toolbar->setToolTip(t.toolTip(QStringLiteral("toolbarAnhang(1)")));
    // A tab bar lays all its tabs out again on every text it is given, the
    // same or not.
    for (int i = 0; i < 3; ++i)
        if (const QString caption = t.caption(QStringLiteral("TabGraf(%1)").arg(i + 1)); m_tabGraf->tabText(i) != caption)
            m_tabGraf->setTabText(i, caption);
    for (const char* name : {"btnTestText", "btnPos", "btnLineal", "txtNoDesigner"})
        if (auto* b = m_designer->findChild<QToolButton*>(QString::fromLatin1(name)))
            b->setText(t.caption(QString::fromLatin1(name)));
    // applyGeometry sets the bar's size right after; this pass also brings a
    // bar too narrow for its tabs back to its first tab.
    m_tabGraf->adjustSize();
    // The modern scheme's colours.
    if (t.modern()) {
        for (QWidget* w : findChildren<QWidget*>() << this) {
            const QString name = w == this ? QStringLiteral("UserControl") : w->objectName();
            const SurfaceTexts::Look look = t.look(name);
            if (look.back < 0 && look.fore < 0 && !look.bold)
                continue;
            QPalette pal = w->palette();
            if (look.back >= 0) {
                pal.setColor(QPalette::Window, vbColor(look.back));
                pal.setColor(QPalette::Base, vbColor(look.back));
                w->setAutoFillBackground(true);
            }
            if (look.fore >= 0) {
                pal.setColor(QPalette::WindowText, vbColor(look.fore));
                pal.setColor(QPalette::Text, vbColor(look.fore));
            }
            w->setPalette(pal);
            if (look.bold) {
                QFont f = w->font();
                f.setBold(true);
                w->setFont(f);
            }
            if (look.noBorder)
                if (auto* edit = qobject_cast<QLineEdit*>(w))
                    edit->setFrame(false);
        }
    }
}

bool ZarpMessSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_action) {
        if (event->type() == QEvent::Show)
            m_actionPainted = false;
        else if (event->type() == QEvent::Paint)
            m_actionPainted = true;
        return false;
    }
    if (watched == m_splitter) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_control->surfaceLayout().imgSplitter_MouseDown();
            applyGeometry();
            return true;
        case QEvent::MouseMove:
            if (m_control->layout().splitterActive()) {
                const auto* me = static_cast<QMouseEvent*>(event);  // only now known to be a mouse event
                m_control->surfaceLayout().imgSplitter_MouseMove(int32_t(me->position().y()) * kTwipsPerPixel);
                m_splitterBar->setGeometry(pxRect(m_control->layout().rect(QStringLiteral("picSplitter"))));
                m_splitterBar->show();
                m_splitterBar->raise();
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_control->surfaceLayout().imgSplitter_MouseUp();
            m_splitterBar->hide();
            return true;
        default:
            break;
        }
    } else if (watched == m_designer && event->type() == QEvent::MouseButtonPress) {
        m_control->formView().frmDesigner_MouseDown();
        return true;
    } else if (watched == m_toolbar && event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            m_control->attachments().toolbarAnhang_MouseDown(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

/// The focus is on a part of the surface, which let the key through.
bool keyFromPart(const QWidget* surface)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != surface && surface->isAncestorOf(focus);
}

}  // namespace

void ZarpMessSurface::keyPressEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        m_keyPressedHere = keyFromPart(this) ? 0 : event->key();
    QWidget::keyPressEvent(event);
}

void ZarpMessSurface::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool pressedHere = !event->isAutoRepeat() && m_keyPressedHere == key;
    if (!event->isAutoRepeat())
        m_keyPressedHere = 0;
    if (pressedHere && !keyFromPart(this) && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        m_control->prompter().inform(platform::ResourceModule::ResText(key == Qt::Key_Escape ? kTextEsc : kTextEnter),
                                     common::commonState().AppTitle, platform::Prompter::Icon::None);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// A save or a load reports every line, and a progress bar repaints at once
// for each new value: painting them all cost several times the work. The
// bar takes a new value at most every kBarInterval; one that comes sooner
// waits for the timer, so the bar always ends on the latest value.
namespace {
constexpr int kBarInterval = 50;  // ms
}

void ZarpMessSurface::showImportProgress()
{
    const auto& f = m_control->imports().progress();
    m_importBar->setRange(0, f.max);
    m_importBar->setValue(f.value);
    m_importBar->setVisible(f.visible);
}

void ZarpMessSurface::showProgress(bool visible, int value)
{
    if (!visible) {
        m_barTimer->stop();
        m_bar->hide();
        m_bar->setValue(m_barValue);  // the latest value, not painted while hidden
        return;
    }
    m_barValue = std::clamp(value, 0, 1000);
    // A pagination leaves the bar on its own range (1 to its line count).
    m_bar->setRange(0, 1000);
    if (m_bar->isHidden() || !m_barPainted.isValid() || m_barPainted.elapsed() >= kBarInterval) {
        paintProgress();
        m_bar->show();
    } else if (!m_barTimer->isActive()) {
        m_barTimer->start(int(kBarInterval - m_barPainted.elapsed()));
    }
}

void ZarpMessSurface::paintProgress()
{
    m_barTimer->stop();
    m_bar->setValue(m_barValue);
    m_barPainted.start();
}

void ZarpMessSurface::refresh()
{
    const ZarpMess& c = *m_control;
    if (c.loadingFile())
        return;
    applyControlFont();
    applyTexts();
    // The attachment caption first: its width decides where it goes.
    m_anhang->setText(c.attachments().label());
    // New header texts may take more or fewer lines.
    m_spec->bringUpToDate();
    applyGeometry();
    const auto& surface = c.editLock().surface();
    m_mask->setEnabled(surface.maskEnabled);
    m_language->setEnabled(surface.languageEnabled);
    m_anlagen->setEnabled(surface.enclosureEnabled);
    m_toolbar->setEnabled(surface.attachmentBarEnabled && c.attachmentsEnabled());
    m_toolbar->setVisible(c.attachments().toolbarShown());
    m_auto->setVisible(c.autoSave().labelShown());
    m_anhang->setVisible(c.attachments().labelShown());
    m_spec->update();
    if (m_language->count() != c.outputLanguages().size() || (m_language->count() > 0 && m_language->itemText(0) != c.outputLanguages().first())) {
        m_language->clear();
        m_language->addItems(c.outputLanguages());
    }
    m_language->setCurrentIndex(c.outputLanguage());

    const model::Bericht* b = c.bericht();
    const auto zarp = b ? b->zrpZarp() : nullptr;
    if (!m_anlagen->hasFocus())
        m_anlagen->setText(QString::number(b ? b->Anlagen() : 0));
    if (m_maskTable) {
        m_maskTable->setRowCount(0);
        if (zarp) {
            const QStringList syms = zarp->SymString().split(u'^', Qt::SkipEmptyParts);
            m_maskTable->setRowCount(int(syms.size()));
            for (int i = 0; i < syms.size(); ++i) {
                m_maskTable->setItem(i, 0, new QTableWidgetItem(syms[i]));
                m_maskTable->setItem(i, 1, new QTableWidgetItem(zarp->VariSym(syms[i])));
            }
        }
    }
    // The three count labels belong to the form sheet shown: it writes
    // them whenever it shows a page.
}

}  // namespace zarp::control
