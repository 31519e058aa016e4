/*
 * Builds an about box from a Texts structure and from pictures painted into pixmaps at run time.
 * The constructor sets three columns side by side: the pictures with the close button, the text
 * lines, and the keyboard strip. The layout then fixes the window's size, and the window is
 * centred on the primary screen. Which texts appear is up to the caller; libraryTexts() fills the
 * structure from the library's own table.
 */
#include "reportlib/dialogs/ui/frmAboutNew.h"

#include "platform/text/StringTable.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zarp::dialogs {

namespace {

const QColor kDarkBlue(0, 51, 102);
// Shared by the window background and the opaque name and logo pictures; if the two differed, the
// pictures would stand out as boxes.
const QColor kPale(245, 247, 250);

// The pictures of the box are drawn rather than shipped: the maker's
// identity is ours to choose, and drawn pictures stay sharp at any scale.

/// The tall strip at the right edge: keys of a keyboard fading into blue.
QPixmap tastatur()
{
    QPixmap p(64, 300);
    QPainter g(&p);
    // The gradient runs over the same 300 pixels as the picture's height; change both together, or
    // the fade stops short or is cut off.
    QLinearGradient fade(0, 0, 0, 300);
    fade.setColorAt(0, QColor(0, 51, 102));
    fade.setColorAt(1, QColor(120, 160, 205));
    g.fillRect(p.rect(), fade);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(255, 255, 255, 120));
    g.setBrush(QColor(255, 255, 255, 40));
    // The last row starts at 10 + 11 * 24 = 274 and ends at 292 of 300; the second column runs
    // from 34 to 54 of 64. More rows or columns need a larger pixmap.
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 2; ++col)
            g.drawRoundedRect(QRectF(8 + col * 26, 10 + row * 24, 20, 18), 3, 3);
    return p;
}

/// The product name.
QPixmap namePicture()
{
    QPixmap p(150, 44);
    p.fill(kPale);
    QPainter g(&p);
    g.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("Arial"));
    // A size in pixels, not points, so that the text fits the 44 pixel high picture at any screen
    // resolution.
    f.setPixelSize(34);
    f.setBold(true);
    f.setItalic(true);
    g.setFont(f);
    g.setPen(kDarkBlue);
    g.drawText(p.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZARP"));
    return p;
}

/// The maker's logo: two interlocking gear-like rings.
QPixmap logo()
{
    QPixmap p(64, 40);
    p.fill(kPale);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(kDarkBlue, 4));
    g.drawEllipse(QRectF(6, 6, 28, 28));
    g.setPen(QPen(QColor(200, 120, 0), 4));
    // The rings span 6 to 34 and 28 to 56, so they overlap by 6 pixels. No brush is set, which
    // leaves them hollow; the second is painted over the first where they cross.
    g.drawEllipse(QRectF(28, 6, 28, 28));
    return p;
}

/// The face of the close button: a check mark.
QPixmap haken()
{
    QPixmap p(32, 32);
    // A new QPixmap has undefined content. Filling it with transparency first lets the button's
    // face show around the mark.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 120, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath mark;
    mark.moveTo(6, 17);
    mark.lineTo(13, 24);
    mark.lineTo(26, 8);
    g.drawPath(mark);
    return p;
}

QLabel* blueLine(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Set before the text, so that characters that could pass for markup are shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    l->setFont(f);
    QPalette blue = l->palette();
    blue.setColor(QPalette::WindowText, kDarkBlue);
    l->setPalette(blue);
    return l;
}

QLabel* picture(const char* name, const QPixmap& pixmap, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(pixmap);
    return l;
}

}  // namespace

// A prefix "Version" with 2, 4 and 1 gives "Version 2.4.1"; an empty prefix still leaves the
// leading space.
QString frmAboutNew::versionLine(const QString& prefix)
{
    return prefix + u' ' + QStringLiteral("%1.%2.%3").arg(ZARP_VERSION_MAJOR).arg(ZARP_VERSION_MINOR).arg(ZARP_VERSION_PATCH);
}

// The offices are not set, so the constructor still creates their eight labels, but without text.
frmAboutNew::Texts frmAboutNew::libraryTexts()
{
    const auto& table = platform::ownStringTable();
    Texts t;
    t.caption = table.ResText(1023);
    t.versionPrefix = table.LadeResText(platform::StringTable::kDefaultLanguage, 1003);
    t.hxName = {table.ResText(1004), table.ResText(1005)};
    t.web = {table.ResText(1006), QString()};
    t.namePicture = false;
    return t;
}

frmAboutNew::frmAboutNew(const Texts& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_version(blueLine("lblVersion", versionLine(texts.versionPrefix), this)),
      m_ok(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmAboutNew"));
    setWindowTitle(texts.caption);
    setAutoFillBackground(true);
    QPalette pale = palette();
    pale.setColor(QPalette::Window, kPale);
    setPalette(pale);

    auto* column = new QVBoxLayout;
    column->addWidget(m_version);
    column->addSpacing(6);
    column->addWidget(blueLine("lblHxName_0", texts.hxName[0], this));
    column->addWidget(blueLine("lblHxName_1", texts.hxName[1], this));
    column->addSpacing(6);
    column->addWidget(blueLine("Label1_0", texts.web[0], this));
    column->addWidget(blueLine("Label1_1", texts.web[1], this));
    auto* offices = new QGridLayout;
    offices->setHorizontalSpacing(18);
    for (int i = 0; i < 8; ++i) {
        // The array must outlive the call, since constData() points into it; blueLine() turns the
        // characters into a QString of its own.
        const QByteArray name = "Label2_" + QByteArray::number(i);
        // Fills downwards, four lines to an office: entries 0 to 3 go into the first column, 4 to
        // 7 into the second. Entry 5 lands in row 1, column 1.
        offices->addWidget(blueLine(name.constData(), texts.offices[size_t(i)], this), i % 4, i / 4);
    }
    column->addSpacing(6);
    column->addLayout(offices);
    column->addStretch();

    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setIcon(haken());
    m_ok->setIconSize(QSize(32, 32));
    m_ok->setFlat(true);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    auto* side = new QVBoxLayout;
    // Without the name picture the logo moves up to the top of the column.
    if (texts.namePicture)
        side->addWidget(picture("pctName", namePicture(), this));
    side->addWidget(picture("pctLogo", logo(), this));
    side->addStretch();
    side->addWidget(m_ok, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(column, 1);
    layout->addWidget(picture("pctTastatur", tastatur(), this));
    // Ties the window to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The centring below uses rect(), which has its final size only after this call.
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace zarp::dialogs
