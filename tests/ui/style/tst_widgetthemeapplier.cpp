// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/style/WidgetThemeApplier.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

bool windowIsDark()
{
    return QApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

class TestWidgetThemeApplier : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The platform's own look, as the program starts with it: light here.
        QApplication::setPalette(WidgetThemeApplier::lightPalette());
        m_system = QApplication::palette();
    }

    // GNOME's dark style reaches a Qt 6.4 program only as the portal's preference: System is
    // then dark, and turns back as soon as the desktop does.
    void systemFollowsTheDesktopsPreference()
    {
        WidgetThemeApplier applier;
        applier.applyTheme(EphemoraTheme::System);
        QVERIFY(!windowIsDark());

        applier.setDesktopScheme(ColorScheme::PreferDark);
        QVERIFY(windowIsDark());
        // Light is what the platform gives already: no need for ours.
        applier.setDesktopScheme(ColorScheme::PreferLight);
        QCOMPARE(QApplication::palette(), m_system);
        applier.setDesktopScheme(ColorScheme::PreferDark);
        applier.setDesktopScheme(ColorScheme::NoPreference);
        QCOMPARE(QApplication::palette(), m_system);
    }

    // A theme the user chose wins over the desktop's.
    void anExplicitThemeStays()
    {
        WidgetThemeApplier applier;
        applier.applyTheme(EphemoraTheme::Light);
        applier.setDesktopScheme(ColorScheme::PreferDark);
        QVERIFY(!windowIsDark());

        // Back to System, the preference already known applies.
        applier.applyTheme(EphemoraTheme::System);
        QVERIFY(windowIsDark());
    }

    // A platform that is dark already, on a desktop that prefers light.
    void aDarkPlatformMadeLightOnRequest()
    {
        QApplication::setPalette(WidgetThemeApplier::darkPalette());
        WidgetThemeApplier applier;
        applier.applyTheme(EphemoraTheme::System);
        applier.setDesktopScheme(ColorScheme::PreferDark);
        QVERIFY(windowIsDark());
        applier.setDesktopScheme(ColorScheme::PreferLight);
        QVERIFY(!windowIsDark());
    }

private:
    QPalette m_system;
};

QTEST_MAIN(TestWidgetThemeApplier)
#include "tst_widgetthemeapplier.moc"
