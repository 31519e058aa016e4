/*
 * Checks an XML file and then sends its raw bytes as encoded text. The check reads the whole file
 * through a stream reader before transfer opens it a second time, so a rejected file has caused no
 * sendData call. Failures are shown through the prompter and returned as an outcome.
 */
#include "maskctl/transfer/RivoXml.h"

#include "maskctl/mask/Module1.h"
#include "platform/ui/Prompter.h"

#include <QFile>
#include <QXmlStreamReader>

namespace zarp::mask::transfer {

using platform::Prompter;

int64_t RivoXml::parseErrorLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::DTD)
            return std::max<int64_t>(1, xml.lineNumber());
    }
    if (xml.hasError())
        return std::max<int64_t>(1, xml.lineNumber());
    return 0;
}

RivoXml::Outcome RivoXml::transfer(const QString& path, const std::function<void(const QString&)>& sendData, Prompter& prompter)
{
    if (const int64_t line = parseErrorLine(path); line != 0) {
        prompter.message(QStringLiteral("ParseError Line = %1").arg(line), QString());
        return Outcome::Rejected;
    }
    QFile file(path);
    auto failed = [&] {
        prompter.message(file.errorString(), QString());
        return Outcome::ReadFailed;
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    int16_t pad = 0;
    while (!file.atEnd()) {
        // 4095 bytes are 32760 bits, exactly 5460 groups of six, so a full chunk leaves no
        // remainder and only the last, shorter one can.
        const QByteArray chunk = file.read(kChunkBytes);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return failed();
            break;
        }
        pad = 0;
        sendData(Module1::Encode6BitBytes(chunk, pad));
    }
    if (file.error() != QFileDevice::NoError)
        return failed();
    sendData(QString::number(pad));
    return Outcome::Sent;
}

}  // namespace zarp::mask::transfer
