/*
 * Builds the borderless start window completely in its constructor: a column of labels between two
 * stretches, sized in twips and centred on the primary screen. All texts are taken at
 * construction, so the text language and the application's organization name have to be set before
 * an object is created.
 */
#include "host/frmSplashNew.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zarp::host {

namespace {
// text numbers: begin
constexpr int kTextProduct = 1059;
constexpr int kTextCompany = 2045;
constexpr int kTextCompanyLine = 2047;
// text numbers: end
}  // namespace

QString frmSplashNew::versionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(ZARP_VERSION_MAJOR).arg(ZARP_VERSION_MINOR).arg(ZARP_VERSION_PATCH);
}

frmSplashNew::frmSplashNew(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplashNew"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF5, 0xF7, 0xFA));
    setPalette(p);
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(platform::ResourceModule::ResText(kTextProduct), this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    layout->addStretch();
    layout->addWidget(product);
    layout->addWidget(new QLabel(versionText(), this));
    // Comes from the application object; `main` sets it before the start sequence creates this
    // window.
    layout->addWidget(new QLabel(QCoreApplication::organizationName(), this));
    layout->addStretch();
    layout->addWidget(new QLabel(platform::ResourceModule::ResText(kTextCompany), this));
    layout->addWidget(new QLabel(platform::ResourceModule::ResText(kTextCompanyLine), this));
    // 9000 by 4575 twips, at 1440 to the inch, are 600 by 305 pixels at 96 dpi.
    resize(int(platform::Twips::toPixels(9000, logicalDpiX())), int(platform::Twips::toPixels(4575, logicalDpiY())));
    // Centring uses `rect()`, so it has to follow the resize. Without a screen the position is
    // left alone.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

}  // namespace zarp::host
