// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/AppImages.h"

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAppImages : public QObject {
    Q_OBJECT
private slots:
    void namedImagesAreBundled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bundled");
        QTest::newRow("StatusIcon") << u"StatusIcon"_s << true;
        QTest::newRow("EphemoraLogo") << u"EphemoraLogo"_s << true;
        QTest::newRow("ApplicationIcon") << u"ApplicationIcon"_s << true;
        QTest::newRow("no such image") << u"NoSuchImage"_s << false;
    }
    void namedImagesAreBundled()
    {
        QFETCH(QString, name);
        QFETCH(bool, bundled);
        QCOMPARE(AppImages::icon(name).isNull(), !bundled);
    }

    void windowsHaveTheIconWithoutATheme()
    {
        // Run from the build folder, the icon theme does not know the program: the bundled
        // copy draws it.
        const QIcon icon = AppImages::applicationIcon(u"io.github.ephemora.NotInstalled"_s);
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(32, 32).toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        QVERIFY(image.pixelColor(16, 16).alpha() > 0); // drawn, not blank
    }
};

QTEST_MAIN(TestAppImages)
#include "tst_appimages.moc"
