#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace zarp::testing {

/// While it lives, hands every modal dialog that opens to the handler, each
/// dialog once: one the handler leaves open is not handed again. Tests use it
/// to answer the windows a control opens from inside a call.
class EachModalDialog {
public:
    explicit EachModalDialog(std::function<void(QDialog&)> handler)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [handler = std::move(handler)] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || d->property("handledByTest").toBool())
                return;
            d->setProperty("handledByTest", true);
            handler(*d);
        });
        m_poll.start(20);
    }

private:
    QTimer m_poll;
};

}  // namespace zarp::testing
