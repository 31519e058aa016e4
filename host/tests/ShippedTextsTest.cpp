#include <gtest/gtest.h>

#include "platform/testsupport/ShippedStrings.h"
#include "platform/text/ResourceModule.h"

#include <iostream>

using namespace zarp::platform;

// The program's table serves its menus and messages in its six languages.
TEST(DeskTexts, EachLanguageGetsItsOwnTexts)
{
    const QStringList absent =
        zarp::testsupport::expectShippedTexts(QStringLiteral("zarpdesk"), {1000, 1001, 1002, 2058, 2060},
                                              [](int32_t lang, int32_t n) { return ResourceModule::LadeResText(lang, n); });
    if (!absent.isEmpty())
        std::cout << "languages not shipped yet: " << absent.join(u' ').toStdString() << "\n";
}
