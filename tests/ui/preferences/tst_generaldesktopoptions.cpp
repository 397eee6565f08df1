// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "StoreFixture.h"
#include "ui/preferences/GeneralPreferencesPage.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/FormSection.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// "Start at login" and "Add to file manager" on the General tab, on a fake home.
class TestGeneralDesktopOptions : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<StoreFixture> f;
    std::unique_ptr<GeneralPreferencesPage> page;

    QString autostartPath() const
    {
        return home->path() + u"/config/autostart/io.github.ephemora.Ephemora.desktop"_s;
    }
    void installTemplates() const
    {
        const QString from = QStringLiteral(EPHEMORA_FIXTURES_DIR "/../../data/file-manager/");
        const QString to = home->path() + u"/data/ephemora/"_s;
        QVERIFY(QDir().mkpath(to));
        for (const QString& name : {u"nautilus-script"_s, u"thunar-action.xml"_s}) {
            QVERIFY(QFile::copy(from + name, to + name));
        }
    }

private slots:
    void init()
    {
        Localized::setLanguageOverride(false);
        home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->path() + u"/config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home->path() + u"/data"_s));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(home->path() + u"/none"_s));
        f = std::make_unique<StoreFixture>();
        f->makeStore();
        page = std::make_unique<GeneralPreferencesPage>(*f->store);
    }
    void cleanup()
    {
        page.reset();
        f.reset();
        home.reset();
        Localized::setLanguageOverride(std::nullopt);
    }

    void startAtLoginIsTheAutostartEntry()
    {
        ToggleSwitch* toggle = page->startAtLoginRow()->toggle();
        const EphemoraSettings before = f->store->settings();
        QVERIFY(!toggle->isChecked());

        toggle->click();
        QVERIFY(QFile::exists(autostartPath()));
        QVERIFY(toggle->isChecked());
        toggle->click();
        QVERIFY(!QFile::exists(autostartPath()));
        QVERIFY(!toggle->isChecked());
        // Not a setting: the record is left as it was.
        QCOMPARE(f->store->settings(), before);

        // An entry made elsewhere shows at the next redraw.
        QVERIFY(QDir().mkpath(home->path() + u"/config/autostart"_s));
        QFile entry(autostartPath());
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        page->refresh();
        QVERIFY(toggle->isChecked());
    }

    void addToFileManagerSaysWhatItDid()
    {
        page->fileManagerButton()->click();
        QCOMPARE(page->fileManagerStatus(),
                 u"Nautilus: the actions are not installed with this copy of Ephemora.\n"
                 u"Thunar: the actions are not installed with this copy of Ephemora."_s);

        installTemplates();
        const QString uca = home->path() + u"/config/Thunar/uca.xml"_s;
        QVERIFY(QDir().mkpath(home->path() + u"/config/Thunar"_s));
        QFile broken(uca);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<actions><action>");
        broken.close();

        page->fileManagerButton()->click();
        QCOMPARE(page->fileManagerStatus(),
                 u"Nautilus: added.\nThunar: your custom actions file could not be read safely, "
                 u"so nothing was written."_s);
        QVERIFY(QFile::exists(home->path() + u"/data/nautilus/scripts/Add to Ephemora"_s));

        LanguageScope italian(true);
        page->refresh();
        QCOMPARE(page->startAtLoginRow()->label()->text(), u"Avvia all'accesso"_s);
        QCOMPARE(page->fileManagerButton()->text(), u"Aggiungi al file manager"_s);
        QVERIFY(page->fileManagerStatus().startsWith(u"Nautilus: aggiunto.\nThunar: "_s));
    }
};

QTEST_MAIN(TestGeneralDesktopOptions)
#include "tst_generaldesktopoptions.moc"
