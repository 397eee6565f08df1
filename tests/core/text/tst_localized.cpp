// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text/Localized.h"

#include <QTest>

#include <functional>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Restores the system language after each test, whatever the test forced.
struct LanguageScope {
    explicit LanguageScope(std::optional<bool> italian) { Localized::setLanguageOverride(italian); }
    ~LanguageScope() { Localized::setLanguageOverride(std::nullopt); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

const std::map<QString, std::function<QString()>>& textsByKey()
{
    static const std::map<QString, std::function<QString()>> texts = {
        {u"openEphemora"_s, Localized::openEphemora},
        {u"preferences"_s, Localized::preferences},
        {u"addFinderSelection"_s, Localized::addFinderSelection},
        {u"openDataFolder"_s, Localized::openDataFolder},
        {u"quit"_s, Localized::quit},
        {u"notificationTitle"_s, Localized::notificationTitle},
        {u"notificationBody"_s, Localized::notificationBody},
        {u"dropFiles"_s, Localized::dropFiles},
        {u"defaultExpiry"_s, Localized::defaultExpiry},
        {u"filesPresent"_s, Localized::filesPresent},
        {u"filePresent"_s, Localized::filePresent},
        {u"nothingHere"_s, Localized::nothingHere},
        {u"pauseAll"_s, Localized::pauseAll},
        {u"recovery"_s, Localized::recovery},
        {u"useRecovery"_s, Localized::useRecovery},
        {u"retention"_s, Localized::retention},
        {u"fileTypeRules"_s, Localized::fileTypeRules},
        {u"autoCleanFolders"_s, Localized::autoCleanFolders},
        {u"daysShort"_s, Localized::daysShort},
        {u"hoursShort"_s, Localized::hoursShort},
        {u"minutesShort"_s, Localized::minutesShort},
        {u"durationDays"_s, Localized::durationDays},
        {u"durationHours"_s, Localized::durationHours},
        {u"durationMinutes"_s, Localized::durationMinutes},
    };
    return texts;
}

} // namespace

class TestLocalized : public QObject {
    Q_OBJECT

private slots:
    void languageRule_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("italian");

        QTest::newRow("it_IT") << QLocale(QLocale::Italian, QLocale::Italy) << true;
        QTest::newRow("it_CH") << QLocale(QLocale::Italian, QLocale::Switzerland) << true;
        QTest::newRow("it, no territory") << QLocale(QLocale::Italian) << true;
        QTest::newRow("en_IT") << QLocale(QLocale::English, QLocale::Italy) << false;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("de_CH") << QLocale(QLocale::German, QLocale::Switzerland) << false;
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << false;
        QTest::newRow("C locale") << QLocale::c() << false;
        QTest::newRow("from name it_CH") << QLocale(u"it_CH"_s) << true;
        QTest::newRow("from name C") << QLocale(u"C"_s) << false;
    }

    void languageRule()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, italian);
        QCOMPARE(Localized::isItalian(locale), italian);
    }

    void overrideIsReadOnEveryCall()
    {
        LanguageScope scope(true);
        QVERIFY(Localized::isItalian());
        QCOMPARE(Localized::quit(), u"Esci"_s);
        Localized::setLanguageOverride(false);
        QVERIFY(!Localized::isItalian());
        QCOMPARE(Localized::quit(), u"Quit"_s);
        Localized::setLanguageOverride(std::nullopt);
        QCOMPARE(Localized::isItalian(), Localized::isItalian(QLocale::system()));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("italian");

        const auto row = [](const QString& key, const QString& en, const QString& it) {
            QTest::newRow(qPrintable(key)) << key << en << it;
        };
        row(u"openEphemora"_s, u"Open Ephemora"_s, u"Apri Ephemora"_s);
        row(u"preferences"_s, u"Preferences"_s, u"Preferenze"_s);
        row(u"addFinderSelection"_s, u"Add Finder selection"_s, u"Aggiungi selezione Finder"_s);
        row(u"openDataFolder"_s, u"Open data folder"_s, u"Apri cartella dati"_s);
        row(u"quit"_s, u"Quit"_s, u"Esci"_s);
        row(u"notificationTitle"_s, u"Ephemora alert"_s, u"Avviso Ephemora"_s);
        row(u"notificationBody"_s, u"%@ will self-destruct in %d minutes."_s,
            u"%@ verr\u00e0 eliminato tra %d minuti."_s);
        row(u"dropFiles"_s, u"Drop files or folders here, or click to select"_s,
            u"Trascina file o cartelle qui, o clicca per selezionare"_s);
        row(u"defaultExpiry"_s, u"Default expiry"_s, u"Scadenza predefinita"_s);
        row(u"filesPresent"_s, u"items present"_s, u"elementi presenti"_s);
        row(u"filePresent"_s, u"item present"_s, u"elemento presente"_s);
        row(u"nothingHere"_s, u"Nothing here. Add a file or folder to start a countdown."_s,
            u"Niente qui. Aggiungi un file o una cartella per avviare un conto alla rovescia."_s);
        row(u"pauseAll"_s, u"Pause all countdowns"_s, u"Metti in pausa tutti i countdown"_s);
        row(u"recovery"_s, u"Recovery"_s, u"Recupero"_s);
        row(u"useRecovery"_s, u"Use recovery window before final cleanup"_s,
            u"Usa finestra di recupero prima dell\u2019eliminazione"_s);
        row(u"retention"_s, u"Recovery retention"_s, u"Conservazione recupero"_s);
        row(u"fileTypeRules"_s, u"File type rules"_s, u"Regole per tipo file"_s);
        row(u"autoCleanFolders"_s, u"Auto-clean folders"_s, u"Pulizia automatica cartelle"_s);
        row(u"daysShort"_s, u"d"_s, u"g"_s);
        row(u"hoursShort"_s, u"h"_s, u"h"_s);
        row(u"minutesShort"_s, u"min"_s, u"min"_s);
        row(u"durationDays"_s, u"Days"_s, u"Giorni"_s);
        row(u"durationHours"_s, u"Hours"_s, u"Ore"_s);
        row(u"durationMinutes"_s, u"Minutes"_s, u"Minuti"_s);
    }

    void texts()
    {
        QFETCH(QString, key);
        QFETCH(QString, english);
        QFETCH(QString, italian);

        const auto text = textsByKey().find(key);
        QVERIFY2(text != textsByKey().end(), qPrintable(key));
        {
            LanguageScope scope(false);
            QCOMPARE(text->second(), english);
        }
        {
            LanguageScope scope(true);
            QCOMPARE(text->second(), italian);
        }
    }

    void nonAsciiTextsAreExactCodePoints()
    {
        LanguageScope scope(true);
        // The typographic apostrophe, not the ASCII one, and a precomposed "à".
        QVERIFY(Localized::useRecovery().contains(QChar(0x2019)));
        QVERIFY(!Localized::useRecovery().contains(u'\''));
        QVERIFY(Localized::notificationBody().toUtf8().contains("verr\xc3\xa0 "));
    }

    void warningBody_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("body");

        QTest::newRow("en") << false << u"a.txt"_s << qint64(5)
                            << u"a.txt will self-destruct in 5 minutes."_s;
        QTest::newRow("it") << true << u"a.txt"_s << qint64(5)
                            << u"a.txt verr\u00e0 eliminato tra 5 minuti."_s;
        QTest::newRow("en, name with %d") << false << u"100%d.txt"_s << qint64(15)
                                          << u"100%d.txt will self-destruct in 15 minutes."_s;
        QTest::newRow("it, name with %d and %@")
            << true << u"%d %@ %%"_s << qint64(10080)
            << u"%d %@ %% verr\u00e0 eliminato tra 10080 minuti."_s;
        QTest::newRow("en, empty name")
            << false << QString() << qint64(1) << u" will self-destruct in 1 minutes."_s;
    }

    void warningBody()
    {
        QFETCH(bool, italian);
        QFETCH(QString, displayName);
        QFETCH(qint64, minutes);
        QFETCH(QString, body);

        LanguageScope scope(italian);
        QCOMPARE(Localized::warningBody(displayName, minutes), body);
    }
};

QTEST_GUILESS_MAIN(TestLocalized)
#include "tst_localized.moc"
