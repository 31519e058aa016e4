/*
 * Keeps registry-style keys and values in a text file, parsed into a sorted document that answers
 * reads from memory. Reads call refresh() first, which parses the file again only when its stamp
 * differs from the one last loaded. A change runs through apply(), or changeTogether() for several
 * at once: take the lock, re-read the file, edit m_doc, then save the whole document, so that
 * writers using the lock do not overwrite each other's changes. Text that parse() cannot interpret
 * is reported as a problem but carried along and written back. Lookups use case-folded names,
 * while the spelling to write is stored beside them.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/registry/Installation.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/FilePass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtEndian>

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarp::platform {

namespace {

// The lookup form of key paths and value names. Folding loses the original case, so every map
// entry also holds the spelling to write.
QString fold(const QString& s) { return s.toCaseFolded(); }

// Counterpart of unquote(). Line breaks become the two characters \n or \r, because parse() works
// line by line and a quoted text has to stay on one line.
QString quote(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (QChar c : s) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (c == u'\r') {
            out += QStringLiteral("\\r");
            continue;
        }
        out += c;
    }
    out += u'"';
    return out;
}

// Reads a quoted string starting at pos (which points at the opening quote);
// pos ends after the closing quote. Returns nullopt on a malformed string.
std::optional<QString> unquote(QStringView line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        // A backslash at the very end of the line escapes nothing: it is taken as text, the loop
        // ends without a closing quote and the result is nullopt.
        if (c == u'\\' && pos + 1 < line.size()) {
            QChar n = line[++pos];
            out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

// Two lower-case digits per byte: the bytes 10 and 255 give "0a,ff". Without the cast to uchar,
// bytes from 0x80 up would count as negative where char is signed.
QString hexBytes(const QByteArray& raw)
{
    QStringList parts;
    parts.reserve(raw.size());
    for (char b : raw)
        parts << QStringLiteral("%1").arg(uchar(b), 2, 16, QChar(u'0'));
    return parts.join(u',');
}

/// The exclusive lock of one read-modify-write of a store file. It lives
/// in a hidden file of its own beside the store (".<name>.lock"), since the store file is replaced
/// by a rename and a lock on it would stay with the old file. The kernel
/// releases it when its holder dies.
class StoreLock {
public:
    StoreLock() = default;
    // A copy would close the same descriptor a second time, and by then the number could belong to
    // another open file.
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }

    // Busy means the wait ran out while someone else held the lock; Failed means that the lock
    // file could not be opened or locked at all. changeTogether() reports the two differently.
    enum class Result { Held, Busy, Failed };

    /// Waits up to wait for the lock, measured by the clock, so that the
    /// wait is the limit however long each try takes.
    Result acquire(const QString& storePath, std::chrono::milliseconds wait, QString* error)
    {
        // The lock file needs its folder before the store itself was ever written. A failure here
        // shows up as the failing open below.
        QDir().mkpath(QFileInfo(storePath).absolutePath());
        const QFileInfo store(storePath);
        const QByteArray path = QFile::encodeName(store.absolutePath() + QStringLiteral("/.") + store.fileName() + QStringLiteral(".lock"));
        // The lock file is never written; O_NOFOLLOW keeps a planted link from
        // creating a file elsewhere.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            // Saved before the message is built, since the calls in between may change errno.
            const int err = errno;
            *error = QStringLiteral("cannot open the lock file %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(err)));
            return Result::Failed;
        }
        const QDeadlineTimer deadline(wait);
        int err = 0;
        for (;;) {
            // Non-blocking, so that the deadline stays in our hands. The lock belongs to this one
            // open of the file, so a second StoreLock on the same path is kept out even within the
            // same process.
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return Result::Held;
            err = errno;
            if (err != EWOULDBLOCK && err != EINTR)
                break;
            // Tested only after a failed try, so a wait of zero still makes one attempt.
            if (deadline.hasExpired()) {
                *error = QStringLiteral("%1 stays locked by another program").arg(storePath);
                return Result::Busy;
            }
            QThread::msleep(5);
        }
        *error = QStringLiteral("cannot lock %1: %2").arg(storePath, QString::fromLocal8Bit(std::strerror(err)));
        return Result::Failed;
    }

private:
    // -1 until acquire() opens the lock file. It stays open after Busy or Failed too, until the
    // destructor closes it. Use one acquire() per object: a second would overwrite a descriptor
    // that is still open.
    int m_fd = -1;
};

// The slot is a function-local static holding a pointer, so the store is created on first use and
// resetDefaults() can empty it again.
std::unique_ptr<RegistryStore>& machineSlot()
{
    static std::unique_ptr<RegistryStore> s;
    return s;
}

std::unique_ptr<RegistryStore>& userSlot()
{
    static std::unique_ptr<RegistryStore> s;
    return s;
}

}  // namespace

// Accepts both slashes and drops empty parts: "/Software//Zarp\" becomes "Software\Zarp". Case is
// kept, and a path of separators alone becomes empty.
QString normalizeRegistryKey(const QString& key)
{
    QString k = key;
    k.replace(u'/', u'\\');
    const QStringList parts = k.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

RegistryStore::RegistryStore(QString filePath) : m_path(std::move(filePath)) {}

// The environment is read only when the slot is empty, so a later change of the variable has no
// effect until resetDefaults().
RegistryStore& RegistryStore::machine()
{
    auto& slot = machineSlot();
    if (!slot) {
        QString path = qEnvironmentVariable("ZARP_MACHINE_CONFIG");
        if (path.isEmpty())
            path = Installation::root() + QStringLiteral("/machine.reg");
        slot = std::make_unique<RegistryStore>(path);
    }
    return *slot;
}

RegistryStore& RegistryStore::user()
{
    auto& slot = userSlot();
    if (!slot) {
        QString path = qEnvironmentVariable("ZARP_USER_CONFIG");
        if (path.isEmpty())
            path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zarp/user.reg");
        slot = std::make_unique<RegistryStore>(path);
    }
    return *slot;
}

// Destroys both stores, so references obtained earlier from machine() or user() must not be used
// afterwards. The next call of either picks its path anew.
void RegistryStore::resetDefaults()
{
    machineSlot().reset();
    userSlot().reset();
}

namespace {

bool isHeaderLine(QStringView l) { return l.startsWith(u"REGEDIT") || l.startsWith(u"Windows Registry Editor"); }

// Leaves the start of the line alone, so the indentation of continued hex lines survives in the
// stored text.
void chopTrailingSpace(QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    s.truncate(n);
}

// The bytes of a hex list: pairs of hex digits separated by ",", over
// physical lines joined with "\" + line feed; one trailing "," is allowed.
std::optional<QByteArray> hexList(QStringView list)
{
    QString joined;
    const auto pieces = list.split(u'\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QStringView piece = pieces[i];
        if (i + 1 < pieces.size())
            piece.chop(1);  // the "\" that continued it
        joined += piece;
    }
    QByteArray out;
    // An empty list is valid and means a value of zero bytes.
    if (joined.trimmed().isEmpty())
        return out;
    const QStringList tokens = joined.split(u',');
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString t = tokens[i].trimmed();
        // "0a,ff," splits into three tokens, of which the empty last one is accepted; an empty
        // token anywhere else is malformed.
        if (t.isEmpty() && i + 1 == tokens.size() && i > 0)
            break;
        // The number conversion alone would also take a sign or more than two digits, so the form
        // is checked separately.
        bool ok = false;
        const uint b = t.toUInt(&ok, 16);
        if (t.isEmpty() || t.size() > 2 || !ok || t.startsWith(u'+') || t.startsWith(u'-'))
            return std::nullopt;
        out.append(char(b));
    }
    return out;
}

// Keeps the text right of "=" in stored, from where serialize() writes it back unchanged.
RegValue unreadable(const QString& stored)
{
    RegValue v;
    v.type = RegType::Unreadable;
    v.stored = stored;
    return v;
}

// Reads the text right of "=" (continued lines joined with line feeds).
// An Unreadable value comes with the reason in *why.
RegValue readValue(const QString& rest, bool utf16Texts, QString* why)
{
    // The complete right side goes into stored, so saving the file for another change does not
    // rewrite this value.
    if (rest.startsWith(u'"')) {
        qsizetype p = 0;
        auto s = unquote(rest, p);
        if (!s) {
            *why = QStringLiteral("unterminated text");
            return unreadable(rest);
        }
        RegValue v = RegValue::fromString(*s);
        v.stored = rest;
        return v;
    }
    if (rest.startsWith(u"dword:")) {
        const QStringView digits = QStringView(rest).mid(6);
        bool ok = false;
        const quint32 n = digits.toUInt(&ok, 16);
        // The test for empty has to come before front(), which needs at least one character.
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') || digits.startsWith(u'-') || digits.front().isSpace()) {
            *why = QStringLiteral("not a 32-bit hex number");
            return unreadable(rest);
        }
        // Numbers are read unsigned and held signed: dword:ffffffff becomes -1, and
        // canonicalForm() turns it back into ffffffff.
        RegValue v = RegValue::fromDword(qint32(n));
        v.stored = rest;
        return v;
    }
    if (!rest.startsWith(u"hex")) {
        *why = QStringLiteral("unknown value form");
        return unreadable(rest);
    }
    // Index where the ":" has to be: 3 for "hex:", and for "hex(2):" the ")" is at 5, which gives
    // 6.
    qsizetype colon = 3;
    quint32 type = quint32(RegType::Binary);
    if (rest.startsWith(u"hex(")) {
        const qsizetype close = rest.indexOf(u')');
        const QStringView digits = QStringView(rest).mid(4, close - 4);
        bool ok = false;
        // The upper limit checked below keeps the type from turning negative when it is cast to
        // int for RegType.
        type = digits.toUInt(&ok, 16);
        if (close < 0 || !ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') || digits.front().isSpace() ||
            type > 0x7fffffffu) {
            *why = QStringLiteral("unknown value type");
            return unreadable(rest);
        }
        colon = close + 1;
    }
    // The length is tested first because the text may end right after "hex" or the ")".
    if (colon >= rest.size() || rest[colon] != u':') {
        *why = QStringLiteral("unknown value form");
        return unreadable(rest);
    }
    const auto bytes = hexList(QStringView(rest).mid(colon + 1));
    if (!bytes) {
        *why = QStringLiteral("malformed hex list");
        return unreadable(rest);
    }
    RegValue v;
    v.type = RegType(int(type));
    v.stored = rest;
    switch (v.type) {
    case RegType::Dword:
        if (bytes->size() != 4) {
            *why = QStringLiteral("a 32-bit number needs 4 bytes");
            return unreadable(rest);
        }
        // Lowest byte first: 01,02,00,00 gives 0x201, which is 513. Going through uchar keeps high
        // bytes from spreading their sign into the upper bits.
        v.number = qint32(quint32(uchar((*bytes)[0])) | quint32(uchar((*bytes)[1])) << 8 | quint32(uchar((*bytes)[2])) << 16 |
                          quint32(uchar((*bytes)[3])) << 24);
        break;
    case RegType::String: {
        // Version 5 exports hold UTF-16 LE, REGEDIT4 ones the file's own
        // encoding; both end with a terminating zero.
        QByteArray b = *bytes;
        if (utf16Texts) {
            if (b.size() % 2 != 0) {
                *why = QStringLiteral("an odd number of bytes is no UTF-16 text");
                return unreadable(rest);
            }
            // Just one terminating zero is removed. With the even length checked above, the last
            // two bytes are one whole character: 41,00,00,00 becomes "A".
            if (b.endsWith(QByteArray(2, '\0')))
                b.chop(2);
            // The constructor copies the bytes as they are; the loop then brings each unit into
            // the byte order of the machine, which changes nothing on a little-endian one.
            v.text = QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
            for (QChar& c : v.text)
                c = QChar(qFromLittleEndian(c.unicode()));
        } else {
            if (b.endsWith('\0'))
                b.chop(1);
            // A decoder object is used because it can report bad input, where QString::fromUtf8
            // would silently put in replacement characters. The error state is valid only after
            // the assignment to v.text has done the decoding.
            QStringDecoder utf8(QStringDecoder::Utf8);
            v.text = utf8(b);
            if (utf8.hasError()) {
                *why = QStringLiteral("bytes that are no UTF-8 text");
                return unreadable(rest);
            }
        }
        break;
    }
    default:
        // Other types, including numbers without a name in RegType, keep their plain bytes
        // together with the type, so both can be written again.
        v.raw = *bytes;
        break;
    }
    return v;
}

// The form for values without stored text, such as those set by setValue(). Type 7 with the bytes
// 61,00 gives "hex(7):61,00", and the number 10 gives "dword:0000000a".
QString canonicalForm(const RegValue& v)
{
    switch (v.type) {
    case RegType::String: return quote(v.text);
    case RegType::Dword: return QStringLiteral("dword:%1").arg(quint32(v.number), 8, 16, QChar(u'0'));
    case RegType::Binary: return QStringLiteral("hex:") + hexBytes(v.raw);
    case RegType::Unreadable: return v.stored;
    default: return QStringLiteral("hex(%1):").arg(uint(v.type), 0, 16) + hexBytes(v.raw);
    }
}

}  // namespace

RegistryStore::Document RegistryStore::parse(const QString& text)
{
    Document doc;
    bool utf16Texts = false;
    bool first = true;
    // Null before the first key and after a key line without a name; value lines met in that state
    // are reported and kept as plain lines.
    Key* current = nullptr;
    QStringList* sink = &doc.preamble;  // where lines that are no values go
    auto problem = [&](qsizetype index, const QString& line, const QString& reason) {
        doc.problems.append({int(index + 1), line, reason});
    };
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QStringView l(line);
        if (l.isEmpty())
            continue;
        // Only the first non-empty line can be the header. It also decides how hex texts are
        // decoded: UTF-16 after "Windows Registry Editor", otherwise UTF-8.
        if (first) {
            first = false;
            if (isHeaderLine(l)) {
                doc.header = line;
                utf16Texts = l.startsWith(u"Windows Registry Editor");
                continue;
            }
        }
        if (l.startsWith(u';') || isHeaderLine(l)) {
            sink->append(line);
            continue;
        }
        if (l.startsWith(u'[') && l.endsWith(u']') && l.size() >= 2) {
            const QString name = normalizeRegistryKey(l.mid(1, l.size() - 2).toString());
            if (name.isEmpty()) {
                // What follows belongs to no key: kept with this line.
                problem(i, line, QStringLiteral("key without a name"));
                sink->append(line);
                current = nullptr;
                continue;
            }
            // A key that appears twice is merged into one entry under its first spelling.
            Key& k = doc.keys[fold(name)];
            if (k.name.isEmpty())
                k.name = name;
            current = &k;
            sink = &k.kept;
            continue;
        }
        if (!current) {
            problem(i, line, QStringLiteral("line outside a key"));
            sink->append(line);
            continue;
        }
        qsizetype pos = 0;
        QString name;
        // "@" stands for the default value, stored under the empty name.
        if (l.startsWith(u'@')) {
            pos = 1;
        } else if (auto n = unquote(l, pos)) {
            name = *n;
        } else {
            pos = -1;
        }
        // The "=" must follow the name directly. For "a"="b" unquote() leaves pos at 3, where the
        // "=" is; with a space before it, the line is kept as no value.
        if (pos < 0 || pos >= l.size() || l[pos] != u'=') {
            problem(i, line, QStringLiteral("not a value line"));
            sink->append(line);
            continue;
        }
        // The loop below moves i on, but a problem is to be reported at the line where the value
        // starts.
        const qsizetype firstLine = i;
        QString rest = l.mid(pos + 1).toString();
        if (rest.startsWith(u"hex")) {
            while (rest.endsWith(u'\\')) {
                if (i + 1 >= lines.size()) {
                    problem(firstLine, line, QStringLiteral("hex list continues past the end of the file"));
                    // Written back without the dangling "\", or it would
                    // swallow the line written after it.
                    while (rest.endsWith(u'\\') || (!rest.isEmpty() && rest.back().isSpace()))
                        rest.chop(1);
                    break;
                }
                QString next = lines[++i];
                // A blank or carriage return after the "\" would hide it from endsWith() and end
                // the list too early.
                chopTrailingSpace(next);
                // The "\" and the line feed stay in the text, so the list can be written back with
                // its original line breaks; hexList() removes them for reading.
                rest += u'\n' + next;
            }
        }
        QString why;
        RegValue v = readValue(rest, utf16Texts, &why);
        if (v.type == RegType::Unreadable)
            problem(firstLine, line, why);
        // Within a key the last line of a name wins, spelling included. Unreadable values are
        // stored as well, so they keep their place under their name.
        current->values[fold(name)] = {name, std::move(v)};
    }
    return doc;
}

// Keys and values come out in the order of their folded names, not in file order. Blank lines are
// not preserved, and kept lines follow the values of their key.
QString RegistryStore::serialize(const Document& doc)
{
    QString out = doc.header + u'\n';
    for (const QString& l : doc.preamble)
        out += l + u'\n';
    for (const auto& [folded, key] : doc.keys) {
        out += QStringLiteral("\n[%1]\n").arg(key.name);
        for (const auto& [vf, entry] : key.values) {
            const auto& [name, v] = entry;
            out += name.isEmpty() ? QStringLiteral("@") : quote(name);
            out += u'=';
            // Text read from a file is preferred over the canonical form, so untouched values keep
            // their exact notation.
            out += v.stored.isEmpty() ? canonicalForm(v) : v.stored;
            out += u'\n';
        }
        for (const QString& l : key.kept)
            out += l + u'\n';
    }
    return out;
}

// A leading UTF-8 byte order mark is dropped here, and serializeBytes() writes none back.
RegistryStore::Document RegistryStore::parseBytes(const QByteArray& bytes)
{
    const QByteArrayView bom("\xEF\xBB\xBF");
    return parse(QString::fromUtf8(bytes.startsWith(bom) ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes)));
}

QByteArray RegistryStore::serializeBytes(const Document& doc) { return serialize(doc).toUtf8(); }

// Inode, size and both times together identify a state of the file, so a replacement of equal size
// is still noticed. Times are in nanoseconds: 5 s and 7 ns give 5000000007.
std::optional<RegistryStore::Stamp> RegistryStore::stampOf(const QString& path)
{
    struct stat st {};
    if (FilePass::stat(path, &st) != 0)
        return std::nullopt;
    return Stamp{qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

bool RegistryStore::refresh() const
{
    // Taken before the file is read: if the file is replaced in between, the recorded stamp is the
    // older one and the next call reads again. A file that is still absent compares equal too,
    // since both stamps are then empty.
    const auto stamp = stampOf(m_path);
    if (m_current && stamp == m_loaded)
        return true;
    // No file means an empty store, not an error, so that the first change can create it.
    if (!stamp) {
        m_doc = Document();
        m_loaded.reset();
        m_current = true;
        return true;
    }
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        // m_doc is left as it was, so reads go on with the last document while readForChange()
        // refuses to write. The next call tries again.
        m_current = false;
        return false;
    }
    m_doc = parseBytes(f.readAll());
    m_loaded = stamp;
    m_current = true;
    for (const RegProblem& p : m_doc.problems)
        qWarning("%s:%d: %s, kept as it is: %s", qPrintable(m_path), p.line, qPrintable(p.reason), qPrintable(p.text));
    return true;
}

bool RegistryStore::save()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (!AtomicFile::write(m_path, serializeBytes(m_doc), &error)) {
        m_error = error;
        // Drop the unsaved change so that reads reflect the file again.
        m_current = false;
        refresh();
        return false;
    }
    m_error.clear();
    // Records our own write as loaded, which spares the next read from parsing what is already in
    // m_doc.
    m_loaded = stampOf(m_path);
    return true;
}

// Called with the lock held, so the document about to be edited includes what the previous holder
// wrote.
bool RegistryStore::readForChange()
{
    if (refresh())
        return true;
    // Writing now would replace a file we could not read with our change alone.
    m_error = QStringLiteral("cannot read %1").arg(m_path);
    return false;
}

QList<RegProblem> RegistryStore::problems() const
{
    refresh();
    return m_doc.problems;
}

// Returns the entry of the full path, or null for an unusable one before anything is created.
// "A\B\C" creates "A", "A\B" and "A\B\C" where they are absent; existing levels keep their
// spelling.
RegistryStore::Key* RegistryStore::ensureKey(const QString& key)
{
    const QString name = normalizeRegistryKey(key);
    // A line break would split the "[Key]" line of the file.
    if (name.isEmpty() || name.contains(u'\n') || name.contains(u'\r'))
        return nullptr;
    // Parents exist implicitly as in the registry: create each level.
    const QStringList parts = name.split(u'\\');
    QString path;
    Key* k = nullptr;
    for (const QString& p : parts) {
        path = path.isEmpty() ? p : path + u'\\' + p;
        Key& entry = m_doc.keys[fold(path)];
        if (entry.name.isEmpty())
            entry.name = path;
        k = &entry;
    }
    return k;
}

// Gives nullopt when the key or the value is absent. An unreadable value is returned with that
// type, so callers have to look at the type.
std::optional<RegValue> RegistryStore::value(const QString& key, const QString& name) const
{
    refresh();
    const auto k = m_doc.keys.find(fold(normalizeRegistryKey(key)));
    if (k == m_doc.keys.end())
        return std::nullopt;
    const auto v = k->second.values.find(fold(name));
    if (v == k->second.values.end())
        return std::nullopt;
    return v->second.second;
}

// Nothing is converted: a number stored under this name gives nullopt, just like a missing value.
std::optional<QString> RegistryStore::stringValue(const QString& key, const QString& name) const
{
    const auto v = value(key, name);
    if (!v || v->type != RegType::String)
        return std::nullopt;
    return v->text;
}

std::optional<qint32> RegistryStore::dwordValue(const QString& key, const QString& name) const
{
    const auto v = value(key, name);
    if (!v || v->type != RegType::Dword)
        return std::nullopt;
    return v->number;
}

bool RegistryStore::keyExists(const QString& key) const
{
    refresh();
    const QString k = fold(normalizeRegistryKey(key));
    if (m_doc.keys.count(k))
        return true;
    // A key also exists when only its subkeys were written to the file.
    const QString prefix = k + u'\\';
    // The first key not sorted before the prefix is the only one to check. The "\" in the prefix
    // keeps "abc" from counting as a subkey of "ab".
    const auto it = m_doc.keys.lower_bound(prefix);
    return it != m_doc.keys.end() && it->first.startsWith(prefix);
}

QStringList RegistryStore::subKeys(const QString& key) const
{
    refresh();
    const QString k = fold(normalizeRegistryKey(key));
    // An empty key has an empty prefix, which lists the top level.
    const QString prefix = k.isEmpty() ? QString() : k + u'\\';
    QStringList out;
    QString lastFolded;
    for (auto it = m_doc.keys.lower_bound(prefix); it != m_doc.keys.end() && it->first.startsWith(prefix); ++it) {
        const qsizetype end = it->first.indexOf(u'\\', prefix.size());
        const QString childFolded = it->first.mid(prefix.size(), end < 0 ? -1 : end - prefix.size());
        if (childFolded == lastFolded || childFolded.isEmpty())
            continue;
        lastFolded = childFolded;
        // The name comes from the stored spelling by its depth: below "A\B", with one "\", section
        // 2 of "A\B\C\D" is "C".
        out << it->second.name.section(u'\\', k.isEmpty() ? 0 : k.count(u'\\') + 1, k.isEmpty() ? 0 : k.count(u'\\') + 1);
    }
    return out;
}

// Names come in folded order; the default value appears as an empty string, and an unknown key
// gives an empty list.
QStringList RegistryStore::valueNames(const QString& key) const
{
    refresh();
    QStringList out;
    const auto k = m_doc.keys.find(fold(normalizeRegistryKey(key)));
    if (k != m_doc.keys.end())
        for (const auto& [f, entry] : k->second.values)
            out << entry.first;
    return out;
}

// The callback edits m_doc and returns whether there is something to save. When it returns false
// it must have left m_doc untouched, because the document is then neither saved nor read again.
bool RegistryStore::apply(const std::function<bool()>& change)
{
    // Inside changeTogether() the lock is already held, and taking it here again would wait for
    // ourselves until the time limit. The change is only noted for the common save.
    if (m_together) {
        if (!change())
            return false;
        m_changedTogether = true;
        return true;
    }
    StoreLock lock;
    // The lock comes before the read: the other way round, a writer in between could change the
    // file and have its change overwritten.
    if (lock.acquire(m_path, kLockWait, &m_error) != StoreLock::Result::Held || !readForChange())
        return false;
    return change() && save();
}

// Every kind but Locked, even Saved, gets the notWritten text with the reason, so this is of use
// only after a failure. The templates are copied because replace() works in place.
QString SaveOutcome::message(const QString& what, const QString& locked, const QString& notWritten) const
{
    const QString shown = QDir::toNativeSeparators(file);
    if (kind == Kind::Locked)
        return what + u'\n' + QString(locked).replace(QStringLiteral("%1"), shown);
    return what + u'\n' + QString(notWritten).replace(QStringLiteral("%1"), shown) + u'\n' + reason;
}

SaveOutcome RegistryStore::changeTogether(const std::function<void()>& changes, std::chrono::milliseconds lockWait)
{
    const auto failed = [this](SaveOutcome::Kind kind) { return SaveOutcome{kind, m_path, m_error}; };
    // A nested call joins the outer one. Its Saved says only that the changes were made; the write
    // follows when the outermost call ends.
    if (m_together) {
        changes();
        return {SaveOutcome::Kind::Saved, m_path, {}};
    }
    StoreLock lock;
    switch (lock.acquire(m_path, lockWait, &m_error)) {
    case StoreLock::Result::Held: break;
    case StoreLock::Result::Busy: return failed(SaveOutcome::Kind::Locked);
    case StoreLock::Result::Failed: return failed(SaveOutcome::Kind::NotWritten);
    }
    if (!readForChange())
        return failed(SaveOutcome::Kind::NotWritten);
    // From here on setValue() and the like edit m_doc without saving. Reads in between see those
    // edits, since the file's stamp still matches the loaded one.
    m_together = true;
    m_changedTogether = false;
    // A destructor resets the state on every way out, exceptions included. Being declared after
    // the lock, it runs while the lock is still held.
    struct Leave {
        RegistryStore& s;
        ~Leave()
        {
            s.m_together = false;
            // Changes not saved (an exception left changes) are dropped
            // at the next read.
            if (s.m_changedTogether)
                s.m_current = false;
        }
    } leave{*this};
    // A single change that fails does not stop the others, and its result is not part of the
    // outcome returned here.
    changes();
    // Without an effective change the file is not rewritten.
    if (!m_changedTogether)
        return {SaveOutcome::Kind::Saved, m_path, {}};
    // Cleared before saving because save() itself leaves m_doc in step with the file or re-reads
    // it; otherwise Leave would force one more parse.
    m_changedTogether = false;
    if (!save())
        return failed(SaveOutcome::Kind::NotWritten);
    return {SaveOutcome::Kind::Saved, m_path, {}};
}

bool RegistryStore::setValue(const QString& key, const QString& name, const RegValue& v)
{
    return apply([&] {
        Key* k = ensureKey(key);
        if (!k) {
            m_error = QStringLiteral("empty key path or a line break in it");
            return false;
        }
        // An existing value keeps the spelling of its name, even when the caller writes it in
        // another case.
        auto& slot = k->values[fold(name)];
        if (slot.first.isEmpty())
            slot.first = name;
        slot.second = v;
        // A new value is written in its own form (a changed copy of a value
        // read from a file must not write back the old text); only a value the
        // store cannot read has no other form.
        if (v.type != RegType::Unreadable)
            slot.second.stored.clear();
        return true;
    });
}

// Also succeeds for a key that exists already, and the file is written in that case too.
bool RegistryStore::createKey(const QString& key)
{
    return apply([&] {
        if (ensureKey(key))
            return true;
        m_error = QStringLiteral("empty key path or a line break in it");
        return false;
    });
}

bool RegistryStore::deleteKey(const QString& key)
{
    return apply([&] {
        const QString k = fold(normalizeRegistryKey(key));
        if (k.isEmpty())
            return false;
        // The key may have no entry of its own and exist only through its subkeys, so removing one
        // of those counts as found as well.
        bool found = m_doc.keys.erase(k) > 0;
        const QString prefix = k + u'\\';
        // Deleting "A\B" also removes "A\B\C" but not "A\BC". Each erase returns the next
        // position, as the erased iterator can no longer be advanced.
        for (auto it = m_doc.keys.lower_bound(prefix); it != m_doc.keys.end() && it->first.startsWith(prefix);) {
            it = m_doc.keys.erase(it);
            found = true;
        }
        return found;
    });
}

// The key itself stays, even without its last value. False means that there was nothing to delete,
// and then nothing is written.
bool RegistryStore::deleteValue(const QString& key, const QString& name)
{
    return apply([&] {
        const auto k = m_doc.keys.find(fold(normalizeRegistryKey(key)));
        return k != m_doc.keys.end() && k->second.values.erase(fold(name)) > 0;
    });
}

}  // namespace zarp::platform
