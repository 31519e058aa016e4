#pragma once

#include <QByteArray>
#include <QString>

#include <pty.h>
#include <unistd.h>

namespace zarp::testing {

/// A pseudo-terminal pair standing in for a serial device: the program opens
/// the device side by its path, the test writes and reads the far side.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&m_far, &m_device, name, nullptr, nullptr) == 0)
            m_path = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        if (m_device >= 0)
            ::close(m_device);
        if (m_far >= 0)
            ::close(m_far);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return !m_path.isEmpty(); }
    /// The device's path ("/dev/pts/N").
    const QString& devicePath() const { return m_path; }
    /// Sends bytes as the device does.
    bool send(const QByteArray& bytes) const { return ::write(m_far, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
    /// What the program wrote to the device so far (never blocks).
    QByteArray received() const
    {
        QByteArray all;
        char buf[256];
        for (;;) {
            fd_set in;
            FD_ZERO(&in);
            FD_SET(m_far, &in);
            timeval none{0, 0};
            if (::select(m_far + 1, &in, nullptr, nullptr, &none) <= 0)
                break;
            const ssize_t n = ::read(m_far, buf, sizeof buf);
            if (n <= 0)
                break;
            all.append(buf, qsizetype(n));
        }
        return all;
    }

private:
    int m_far = -1;
    int m_device = -1;  // kept open so that the far side never sees a hang-up
    QString m_path;
};

}  // namespace zarp::testing
