/*
 * Shows the attached files of a frmOLE_Objekte as tiles in a frame and lets the user add, open and
 * delete them. Files come from the folder lists, the network button or a drop onto the frame; each
 * action goes to the model first, and showTiles then rebuilds the frame from the model's tiles.
 * The window itself keeps only the current folder and its widgets. Closing goes through done,
 * which tells the model whether to accept or cancel. install registers the window with the model
 * class, which can then open it without knowing the widget.
 */
#include "reportlib/dialogs/ui/AnhangDialog.h"

#include "common/ui/FormSprache.h"
#include "platform/text/StringTable.h"
#include "platform/ui/Twips.h"
#include "reportlib/dialogs/frmOLE_Objekte.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStorageInfo>
#include <QToolButton>

namespace zarp::dialogs {

using common::ResourceModule::tagged;

namespace {

// Converts twips, 1440 to the inch, to pixels at a fixed 96 dpi, so 15 twips make one pixel. The
// fraction is cut off, not rounded: 350 twips are 23.33 pixels and become 23.
int px(double twips) { return int(platform::Twips::toPixels(twips, 96.0)); }

}  // namespace

AnhangDialog::AnhangDialog(frmOLE_Objekte& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model),
      m_drive(new QComboBox(this)),
      m_dirs(new QListWidget(this)),
      m_files(new QListWidget(this)),
      m_frame(tagged(new QGroupBox(QStringLiteral("2188"), this), 2188))
{
    setObjectName(QStringLiteral("frmOLE_Objekte"));
    tagged(this, 2168);
    setFixedSize(px(10395), px(8820));
    m_drive->setObjectName(QStringLiteral("Drive"));
    m_drive->setGeometry(px(240), px(240), px(3975), px(315));
    m_dirs->setObjectName(QStringLiteral("Dir"));
    m_dirs->setGeometry(px(240), px(600), px(3930), px(1890));
    m_files->setObjectName(QStringLiteral("File"));
    m_files->setGeometry(px(4185), px(600), px(6015), px(1845));
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setGeometry(px(240), px(2640), px(frmOLE_Objekte::kFrameWidth), px(frmOLE_Objekte::kFrameHeight));
    m_frame->setAcceptDrops(true);
    // The frame is a plain QGroupBox, so its drag and drop events are handled in this window's
    // eventFilter instead of in a subclass.
    m_frame->installEventFilter(this);
    auto button = [this](const char* name, int tag, int left, int top) {
        auto* b = tagged(new QPushButton(QString::number(tag), this), tag);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(px(left), px(top), px(1335), px(350));
        // With autoDefault on, a focused button would take the Enter key; switched off, Enter
        // stays with the OK button, which is made the default below.
        b->setAutoDefault(false);
        return b;
    };
    auto* network = button("cmdNetzLaufwerk", 2169, 4680, 210);
    auto* clear = button("cmdClear", 2171, 4080, 8280);
    auto* ok = button("btnOK", 1048, 7440, 8280);
    auto* cancel = button("btnCancel", 1017, 8880, 8280);
    ok->setDefault(true);
    // Gets nothing but the window, so it has to come after the last tagged widget has been
    // created.
    common::ResourceModule::FormSprache(this);

    // The places of this machine stand in for its drives.
    QStringList places{QDir::homePath(), QDir::rootPath()};
    // Volumes that are not ready are left out, and the check against the list keeps the root
    // directory from appearing twice.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !places.contains(volume.rootPath()))
            places << volume.rootPath();
    // The box is filled before its signal is connected; otherwise adding the first entry would
    // already change the folder.
    m_drive->addItems(places);
    // The working path is only a wish: if it is empty or not a directory, the lists start in the
    // home folder.
    QString start = m_model.m_sArbeitsPfad;
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    setFolder(start);
    connect(m_drive, &QComboBox::currentTextChanged, this, [this](const QString& place) { setFolder(place); });
    // The entry is resolved against the current folder and then cleaned, so ".." in /a/b becomes
    // /a/b/.. and finally /a.
    connect(m_dirs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setFolder(QDir::cleanPath(QDir(m_folder).absoluteFilePath(item->text())));
    });
    connect(m_files, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_model.addFromFileList(m_folder, item->text());
        showTiles();
    });
    connect(network, &QPushButton::clicked, this, [this] {
        m_model.addNetwork();
        showTiles();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        m_model.deleteAll();
        showTiles();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A model that cannot be edited loses every control listed here, including OK, while Cancel
    // stays enabled as the way out.
    if (!m_model.editable())
        for (QWidget* w : {static_cast<QWidget*>(clear), static_cast<QWidget*>(m_drive), static_cast<QWidget*>(m_dirs),
                           static_cast<QWidget*>(m_files), static_cast<QWidget*>(network), static_cast<QWidget*>(ok)})
            w->setEnabled(false);
    if (m_model.standAlone())
        m_frame->setEnabled(false);
    showTiles();
}

// Switches both lists to another folder, or does nothing if it cannot be read. m_folder is stored
// as an absolute path because double clicks in the lists resolve names against it.
void AnhangDialog::setFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return;  // the lists stay where they were
    m_folder = dir.absolutePath();
    m_dirs->clear();
    // The filter below drops "..", so it is added by hand, at the top of the list and not in the
    // root, which has no parent.
    if (!dir.isRoot())
        m_dirs->addItem(QStringLiteral(".."));
    m_dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
    m_files->clear();
    m_files->addItems(dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase));
}

// Tiles are numbered from 1. The result is null for a tile that is not visible in the model, since
// no button is built for it.
QToolButton* AnhangDialog::tile(int k) const { return m_frame->findChild<QToolButton*>(QStringLiteral("OLEObject%1").arg(k)); }

// The marker's object name is one higher than its tile number: tile 1 has lblFrage2. showTiles
// uses the same shift when it creates the label.
QLabel* AnhangDialog::marker(int k) const { return m_frame->findChild<QLabel*>(QStringLiteral("lblFrage%1").arg(k + 1)); }

// Throws away all tile widgets and builds them again from the model, so it has to be called after
// each change to the model's tiles.
void AnhangDialog::showTiles()
{
    for (QWidget* w : m_tileWidgets)
        delete w;
    m_tileWidgets.clear();
    QFileIconProvider icons;
    const auto& tiles = m_model.tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        const auto& t = tiles[i];
        if (!t.visible)
            continue;
        // The number comes from the position in the model, not from the count of visible tiles. If
        // the second of three tiles is hidden, the third keeps number 3, the number passed back to
        // the model when it is opened or deleted.
        const int k = int(i) + 1;
        auto* b = new QToolButton(m_frame);
        b->setObjectName(QStringLiteral("OLEObject%1").arg(k));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Backslashes are turned into slashes so that QFileInfo finds the file name on every
        // platform: C:\x\a.pdf gives a.pdf. The tooltip keeps the path as it was.
        const QFileInfo info(t.path.contains(u'\\') ? QString(t.path).replace(u'\\', u'/') : t.path);
        // A tile with a marker gets the general file icon, without its path being looked up.
        b->setIcon(t.marker ? icons.icon(QFileIconProvider::File) : icons.icon(info));
        b->setIconSize(QSize(24, 24));
        b->setText(info.fileName());
        b->setToolTip(t.path);
        b->setGeometry(px(t.left), px(t.top), px(t.width), px(t.height));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->installEventFilter(this);
        connect(b, &QToolButton::customContextMenuRequested, this, [this, k, b](const QPoint& at) { contextMenu(k, b->mapToGlobal(at)); });
        // This property is how eventFilter recognises a tile and learns its number.
        b->setProperty("zarpTile", k);
        b->show();
        m_tileWidgets.push_back(b);
        if (t.marker) {
            auto* q = new QLabel(QStringLiteral("?"), m_frame);
            q->setObjectName(QStringLiteral("lblFrage%1").arg(k + 1));
            QFont f = q->font();
            f.setPointSize(24);
            f.setBold(true);
            q->setFont(f);
            q->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); background: transparent"));
            q->setAlignment(Qt::AlignCenter);
            q->setToolTip(t.path);
            q->setGeometry(px(t.markerLeft), px(t.markerTop), px(frmOLE_Objekte::kMarkerWidth), px(frmOLE_Objekte::kMarkerHeight));
            // The question mark lies above the button, so mouse events must pass through it for
            // the tile to remain clickable.
            q->setAttribute(Qt::WA_TransparentForMouseEvents);
            q->show();
            q->raise();
            m_tileWidgets.push_back(q);
        }
    }
    m_frame->setEnabled(!m_model.standAlone());
}

// Runs the menu until the user decides. A dismissed menu gives null, which matches neither action,
// and the tiles are simply rebuilt from the unchanged model.
void AnhangDialog::contextMenu(int k, const QPoint& at)
{
    QMenu menu(this);
    auto* del = menu.addAction(platform::ownStringTable().ResText(2028));
    // A locked model still offers viewing; only deleting is greyed out.
    del->setEnabled(!m_model.m_bGespert);
    auto* view = menu.addAction(platform::ownStringTable().ResText(2293));
    QAction* chosen = menu.exec(at);
    if (chosen == del)
        m_model.deleteTile(k);
    else if (chosen == view)
        m_model.openTile(k, true);
    showTiles();
}

bool AnhangDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && !m_model.standAlone()) {
        if (event->type() == QEvent::DragEnter) {
            auto* e = static_cast<QDragEnterEvent*>(event);
            if (e->mimeData()->hasUrls())
                e->acceptProposedAction();
            // The event counts as handled even without URLs; it is then not accepted, and the drop
            // is refused.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            QStringList paths;
            // Only URLs that name local files are kept; a dragged web address is skipped.
            for (const QUrl& url : e->mimeData()->urls())
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            m_model.addDropped(paths);
            showTiles();
            return true;
        }
    }
    // An object without the property gives 0, which is why tiles are numbered from 1.
    const int k = watched->property("zarpTile").toInt();
    if (k > 0) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            m_model.deleteTile(k);
            // Rebuilding deletes the very button whose key event is being handled, so it is queued
            // until that event has been delivered.
            QMetaObject::invokeMethod(this, [this] { showTiles(); }, Qt::QueuedConnection);
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_model.openTile(k, false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// OK, Cancel, Escape and the close box all end up here in a QDialog, which makes it the one place
// where the model learns the outcome.
void AnhangDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Returning without the base call leaves the window open, so a read-only model cannot be
        // accepted by any route.
        if (!m_model.editable())
            return;
        m_model.accept();
    } else {
        m_model.cancel();
    }
    // Ends the modal loop, so the model must have its answer before this call.
    QDialog::done(result);
}

void AnhangDialog::install()
{
    // exec blocks until the window is closed, so the outcome is already in the model when the
    // shower returns, and the dialog can live on the stack.
    frmOLE_Objekte::setShower([](frmOLE_Objekte& model) {
        AnhangDialog dialog(model, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace zarp::dialogs
