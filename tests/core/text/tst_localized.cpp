// SPDX-FileCopyrightText: 2026 The Ephemora developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "LanguageScope.h"
#include "core/text/Localized.h"

#include <QTest>

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Text {
    const char* name;
    QString (*text)();
    const char16_t* english;
    const char16_t* italian;
};

// The words are the product's own, fixed in both languages: this table is that contract, and a
// change to a row is a change of the product, not of the code.
const Text texts[] = {
    {"openEphemora", Localized::openEphemora, u"Open Ephemora", u"Apri Ephemora"},
    {"preferences", Localized::preferences, u"Preferences", u"Preferenze"},
    // Linux words: the file manager, not another platform's.
    {"addFileManagerSelection", Localized::addFileManagerSelection, u"Add File Manager Selection",
     u"Aggiungi la selezione del file manager"},
    {"openDataFolder", Localized::openDataFolder, u"Open data folder", u"Apri cartella dati"},
    {"quit", Localized::quit, u"Quit", u"Esci"},
    {"notificationTitle", Localized::notificationTitle, u"Ephemora alert", u"Avviso Ephemora"},
    {"notificationBody", Localized::notificationBody, u"%@ will self-destruct in %d minutes.",
     u"%@ verr\u00e0 eliminato tra %d minuti."},
    {"dropFiles", Localized::dropFiles, u"Drop files or folders here, or click to select",
     u"Trascina file o cartelle qui, o clicca per selezionare"},
    {"defaultExpiry", Localized::defaultExpiry, u"Default expiry", u"Scadenza predefinita"},
    {"filesPresent", Localized::filesPresent, u"items present", u"elementi presenti"},
    {"filePresent", Localized::filePresent, u"item present", u"elemento presente"},
    {"nothingHere", Localized::nothingHere,
     u"Nothing here. Add a file or folder to start a countdown.",
     u"Niente qui. Aggiungi un file o una cartella per avviare un conto alla rovescia."},
    {"pauseAll", Localized::pauseAll, u"Pause all countdowns",
     u"Metti in pausa tutti i conti alla rovescia"},
    {"recovery", Localized::recovery, u"Recovery", u"Recupero"},
    {"useRecovery", Localized::useRecovery, u"Use recovery window before final cleanup",
     u"Usa finestra di recupero prima dell\u2019eliminazione"},
    {"retention", Localized::retention, u"Recovery retention", u"Conservazione recupero"},
    {"fileTypeRules", Localized::fileTypeRules, u"File type rules", u"Regole per tipo file"},
    {"autoCleanFolders", Localized::autoCleanFolders, u"Auto-clean folders",
     u"Pulizia automatica cartelle"},
    {"daysShort", Localized::daysShort, u"d", u"g"},
    {"hoursShort", Localized::hoursShort, u"h", u"h"},
    {"minutesShort", Localized::minutesShort, u"min", u"min"},
    {"durationDays", Localized::durationDays, u"Days", u"Giorni"},
    {"durationHours", Localized::durationHours, u"Hours", u"Ore"},
    {"durationMinutes", Localized::durationMinutes, u"Minutes", u"Minuti"},
};

QString inLanguage(const Text& text, bool italian)
{
    LanguageScope scope(italian);
    return text.text();
}

// One row per text, by its index in the table.
void addTextRows()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(texts)); ++i) {
        QTest::newRow(texts[i].name) << i;
    }
}

// The placeholders of a text in the order they appear: "%@", "%d", "%%", "%1"... A percent sign
// that starts none of them comes out as "%?".
QStringList placeholders(const QString& text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            continue;
        }
        qsizetype end = i + 1;
        if (end < text.size() && (text[end] == u'@' || text[end] == u'd' || text[end] == u'%')) {
            ++end;
        } else {
            while (end < text.size() && text[end].isDigit()) {
                ++end;
            }
        }
        found.append(end == i + 1 ? u"%?"_s : text.mid(i, end - i));
        i = end - 1;
    }
    return found;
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
        QCOMPARE(Localized::currentLanguage(),
                 Localized::chooseLanguage(QLocale::system().uiLanguages(),
                                           Localized::availableLanguages()));
    }

    void languageFollowsTheDesktopsLanguages_data()
    {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("language");

        const QStringList available{u"en"_s, u"it"_s, u"pt_BR"_s};
        QTest::newRow("Italian") << QStringList{u"it-IT"_s, u"it"_s} << u"it"_s;
        QTest::newRow("Italian in Switzerland") << QStringList{u"it-CH"_s} << u"it"_s;
        QTest::newRow("English in Italy") << QStringList{u"en-IT"_s, u"en"_s} << u"en"_s;
        // The first language the program has wins, in the desktop's order.
        QTest::newRow("German, then Italian") << QStringList{u"de-DE"_s, u"it"_s} << u"it"_s;
        QTest::newRow("German, then English, then Italian")
            << QStringList{u"de"_s, u"en"_s, u"it"_s} << u"en"_s;
        QTest::newRow("nothing the program has") << QStringList{u"de"_s, u"fr-FR"_s} << u"en"_s;
        QTest::newRow("no languages") << QStringList{} << u"en"_s;
        QTest::newRow("C locale") << QStringList{u"C"_s} << u"en"_s;
        QTest::newRow("a language with its territory") << QStringList{u"pt-BR"_s} << u"pt_BR"_s;
        QTest::newRow("the territory is not dropped the other way")
            << QStringList{u"pt"_s} << u"en"_s;
        QTest::newRow("script and territory") << QStringList{u"it-Latn-IT"_s} << u"it"_s;
    }
    void languageFollowsTheDesktopsLanguages()
    {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, language);
        const QStringList available{u"en"_s, u"it"_s, u"pt_BR"_s};
        QCOMPARE(Localized::chooseLanguage(uiLanguages, available), language);
    }

    void everyBuiltInLanguageIsOffered()
    {
        // A language is one .ts file, built in; English is the source.
        const QStringList languages = Localized::availableLanguages();
        QVERIFY2(languages.contains(u"en"_s), qPrintable(languages.join(u' ')));
        QVERIFY2(languages.contains(u"it"_s), qPrintable(languages.join(u' ')));
        QCOMPARE(languages.count(u"en"_s), 1);
    }

    void qtsOwnTextsFollowTheLanguage()
    {
        // The standard buttons of Qt's dialogs come from Qt's own translations.
        LanguageScope scope(true);
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        if (cancel == u"Cancel"_s) {
            QSKIP("Qt's Italian translations (qt6-translations-l10n) are not installed");
        }
        QCOMPARE(cancel, u"Annulla"_s);
        Localized::setLanguageOverride(false);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    }

    void textsAreTheProductsWords_data() { addTextRows(); }
    void textsAreTheProductsWords()
    {
        QFETCH(int, index);
        const Text& text = texts[index];
        QCOMPARE(inLanguage(text, false), QString::fromUtf16(text.english));
        QCOMPARE(inLanguage(text, true), QString::fromUtf16(text.italian));
    }

    void everyTextInBothLanguages_data() { addTextRows(); }
    void everyTextInBothLanguages()
    {
        QFETCH(int, index);
        const QString english = inLanguage(texts[index], false);
        const QString italian = inLanguage(texts[index], true);

        for (const QString& text : {english, italian}) {
            QVERIFY(!text.isEmpty());
            QVERIFY2(text == text.trimmed(), qPrintable(text));
            QVERIFY2(!placeholders(text).contains(u"%?"_s), qPrintable(text));
        }
        // The same things are filled in, in whatever order the language puts them.
        QStringList englishPlaceholders = placeholders(english);
        QStringList italianPlaceholders = placeholders(italian);
        englishPlaceholders.sort();
        italianPlaceholders.sort();
        QCOMPARE(italianPlaceholders, englishPlaceholders);
    }

    void textsOfOneLanguageDiffer_data()
    {
        QTest::addColumn<bool>("italian");
        QTest::newRow("en") << false;
        QTest::newRow("it") << true;
    }
    void textsOfOneLanguageDiffer()
    {
        // Two concepts under one word (a singular that reads as the plural, a unit that reads
        // as another) would be a copy slip.
        QFETCH(bool, italian);
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            for (std::size_t j = i + 1; j < std::size(texts); ++j) {
                QVERIFY2(inLanguage(texts[i], italian) != inLanguage(texts[j], italian),
                         qPrintable(u"%1 and %2"_s.arg(QLatin1String(texts[i].name),
                                                       QLatin1String(texts[j].name))));
            }
        }
    }

    void italianIsTranslated_data() { addTextRows(); }
    void italianIsTranslated()
    {
        // Only the unit symbols that Italian writes as English does may be the same.
        static const QStringList sameInBoth{u"hoursShort"_s, u"minutesShort"_s};
        QFETCH(int, index);
        const Text& text = texts[index];
        QCOMPARE(inLanguage(text, true) == inLanguage(text, false),
                 sameInBoth.contains(QLatin1String(text.name)));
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
            << false << QString() << qint64(1) << u" will self-destruct in 1 minute."_s;
        // Counts take their language's plural form.
        QTest::newRow("en, one") << false << u"a.txt"_s << qint64(1)
                                 << u"a.txt will self-destruct in 1 minute."_s;
        QTest::newRow("it, one") << true << u"a.txt"_s << qint64(1)
                                 << u"a.txt verr\u00e0 eliminato tra 1 minuto."_s;
        QTest::newRow("it, two") << true << u"a.txt"_s << qint64(2)
                                 << u"a.txt verr\u00e0 eliminato tra 2 minuti."_s;
        QTest::newRow("en, name with %n")
            << false << u"%n.txt"_s << qint64(3) << u"%n.txt will self-destruct in 3 minutes."_s;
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

    void clockTimeIsToTheMinute_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("clock");

        // The C locale's short format has the seconds.
        QTest::newRow("C") << u"C"_s << u"15:40"_s;
        QTest::newRow("en_GB") << u"en_GB"_s << u"15:40"_s;
        QTest::newRow("it_IT") << u"it_IT"_s << u"15:40"_s;
        QTest::newRow("fi_FI") << u"fi_FI"_s << u"15.40"_s;
    }

    void clockTimeIsToTheMinute()
    {
        QFETCH(QString, locale);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString clock = Localized::clockTime(QDateTime(QDate(2026, 3, 1), QTime(15, 40, 59)));
        QLocale::setDefault(before);
        QTEST(clock, "clock");
    }

    void namesInTheWarningAreTakenAsTheyStand_data()
    {
        QTest::addColumn<QString>("displayName");

        QTest::newRow("placeholders") << u"%1 %2 %n.txt"_s;
        QTest::newRow("percent signs") << u"100%.txt"_s;
        QTest::newRow("empty") << QString();
    }

    void namesInTheWarningAreTakenAsTheyStand()
    {
        QFETCH(QString, displayName);
        LanguageScope scope(false);
        QCOMPARE(Localized::warningGoesAt(displayName, Localized::Fate::Trash, u"15:40"_s, 2),
                 displayName + u" goes to the Trash at 15:40 (in 2 minutes)."_s);
        QCOMPARE(Localized::warningGroupGoesAt(2, Localized::Fate::DeletedForGood, u"15:40"_s, 1,
                                               {displayName, u"b.txt"_s}),
                 u"2 items will be deleted for good, the first at 15:40 (in 1 minute): "_s +
                     displayName + u", b.txt."_s);
    }
};

QTEST_GUILESS_MAIN(TestLocalized)
#include "tst_localized.moc"
