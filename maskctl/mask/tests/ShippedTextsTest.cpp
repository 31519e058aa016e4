#include <gtest/gtest.h>

#include "platform/testsupport/ShippedStrings.h"
#include "platform/text/ResourceModule.h"

#include <iostream>

using namespace zarp::platform;

// The mask library's table serves its questions and messages, and the
// marker names, in every language it ships in.
TEST(MaskTexts, EachLanguageGetsItsOwnMessages)
{
    const QStringList absent =
        zarp::testsupport::expectShippedTexts(QStringLiteral("hxmenue"), {1156, 1161, 1163, 1164, 1310, 1317, 1328, 1277, 1206},
                                              [](int32_t lang, int32_t n) { return ResourceModule::LadeResText(lang, n); });
    if (!absent.isEmpty())
        std::cout << "languages not shipped yet: " << absent.join(u' ').toStdString() << "\n";
}
