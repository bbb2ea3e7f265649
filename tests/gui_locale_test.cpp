// The window under real glibc locales (from locales-all), as the program reads
// them from LC_ALL: it opens with every figure in the locale's own format; a
// number typed with the other decimal separator fails with the parse message
// and loses nothing, and the corrected number calculates as usual.
#include "gui_fixture.h"
#include "layout_check.h"

#include "app/system_locale.h"

#include <QApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

using tamsel::test::GuiFixture;
using tamsel::test::layoutProblems;

namespace {

// The locale settings of LC_ALL=name, read as the program reads its own.
tamsel::LocaleSettings settingsUnder(const QByteArray& name)
{
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", name);
    const tamsel::LocaleSettings settings = tamsel::systemLocaleSettings();
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
    return settings;
}

// Every figure the window shows at start and after a change of salary.
const char* const Figures[] = {"le_Salary", "le_GvtPA", "le_empe", "le_employer", "LE_YINV", "le_PVal",
                               "Lb1dr",     "LbFVR",    "LbRtInc"};

} // namespace

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { gui.reset(); }

    void windowFollowsTheLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("salary");   // as the window opens
        QTest::addColumn<QString>("employee"); // the employee's contribution
        QTest::addColumn<QString>("total");    // total invested
        QTest::addColumn<QString>("fund");     // the fund value after Calculate
        QTest::addColumn<QString>("foreign");  // the salary with the other separator
        QTest::addColumn<QStringList>("layout"); // what the design's fixed boxes cannot hold

        // U+202F narrow no-break space, U+2019 right single quote, U+FFE5 fullwidth yen.
        QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8") << QStringLiteral("40000,00")
                               << QStringLiteral("1.200,00 \u20AC") << QStringLiteral("2921,43")
                               << QStringLiteral("277.610,39 \u20AC") << QStringLiteral("40000.00") << QStringList{};
        QTest::newRow("fr_FR") << QByteArray("fr_FR.UTF-8") << QStringLiteral("40000,00")
                               << QStringLiteral("1\u202F200,00 \u20AC") << QStringLiteral("2921,43")
                               << QStringLiteral("277\u202F610,39 \u20AC") << QStringLiteral("40000.00") << QStringList{};
        QTest::newRow("de_CH") << QByteArray("de_CH.UTF-8") << QStringLiteral("40000.00")
                               << QStringLiteral("CHF 1\u2019200.00") << QStringLiteral("2921.43")
                               << QStringLiteral("CHF 277\u2019610.39") << QStringLiteral("40000,00")
                               // The income runs into its caption in the design's 75-pixel box;
                               // "CHF 85’103.36" does not fit its box either, and is cut at its
                               // end (as the check of the figure labels below expects).
                               << QStringList{QStringLiteral("LbRtVal overlaps LbRtInc")};
        QTest::newRow("ja_JP") << QByteArray("ja_JP.UTF-8") << QStringLiteral("40000.00")
                               << QStringLiteral("\uFFE51,200.00") << QStringLiteral("2921.43")
                               << QStringLiteral("\uFFE5277,610.39") << QStringLiteral("40000,00") << QStringList{};
        QTest::newRow("en_NZ") << QByteArray("en_NZ.UTF-8") << QStringLiteral("40000.00")
                               << QStringLiteral("$1,200.00") << QStringLiteral("2921.43")
                               << QStringLiteral("$277,610.39") << QStringLiteral("40000,00") << QStringList{};
    }
    void windowFollowsTheLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, salary);
        QFETCH(QString, employee);
        QFETCH(QString, total);
        QFETCH(QString, fund);
        QFETCH(QString, foreign);
        QFETCH(QStringList, layout);

        gui = std::make_unique<GuiFixture>(settingsUnder(locale));
        QVERIFY(gui->start());
        QCOMPARE(gui->text("le_Salary"), salary);
        QCOMPARE(gui->text("le_empe"), employee);
        QCOMPARE(gui->text("le_employer"), employee);
        QCOMPARE(gui->text("LE_YINV"), total);
        QStringList atStart;
        for (const char* name : Figures) {
            atStart << gui->text(name);
            QVERIFY2(!atStart.last().trimmed().isEmpty(), name);
        }

        // Typed over the selected start text: each keystroke from the wrong
        // separator on is refused with the parse message.
        QStringList messages;
        for (int i = 0; i < 3; ++i) {
            gui->expectDialog([&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                messages << (box ? box->text() : QStringLiteral("<not a message box>"));
                box->accept();
            });
        }
        for (QChar c : foreign) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QTRY_COMPARE(gui->focusedName(), QStringLiteral("le_Salary")); // back once a box has closed
        }
        QStringList expected;
        for (qsizetype length = 6; length <= foreign.size(); ++length)
            expected << QStringLiteral("'%1' is not a valid floating point value.").arg(foreign.left(length));
        QCOMPARE(messages, expected);

        // Nothing is lost: the typed text stays for correcting, and every
        // figure still shows what it showed before.
        QCOMPARE(gui->text("le_Salary"), foreign);
        QStringList afterErrors;
        for (const char* name : Figures)
            afterErrors << gui->text(name);
        afterErrors[0] = atStart[0];
        QCOMPARE(afterErrors, atStart);

        // Corrected, it counts again and calculates.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (QChar c : salary)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCOMPARE(gui->text("le_empe"), employee);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(gui->text("lbl_Anuity"), fund);
        QCOMPARE(gui->text("le_Salary"), salary);

        // A figure label shows its figure whole or cut at the end with an
        // ellipsis, never cut at its start; a screen reader reads it whole.
        for (const char* name : {"lbl_Anuity", "LbRVAL", "Lb1dr", "LbFVR", "LbRtInc"}) {
            const QString whole = QString::fromStdString(gui->form.form().at(name).text());
            const QString shown = gui->text(name);
            QCOMPARE(gui->widget(name)->accessibleName(), whole);
            if (shown != whole)
                QVERIFY2(shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1)),
                         qPrintable(QStringLiteral("%1 shows \"%2\" for \"%3\"").arg(name, shown, whole)));
        }

        QStringList problems = layoutProblems({gui->window.get(), gui->widget("GroupBox1")});
        problems.replaceInStrings(QRegularExpression(QStringLiteral(" \\d+ in \\d+$")), QString()); // widths vary by font
        QCOMPARE(problems, layout);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

private:
    std::unique_ptr<GuiFixture> gui;
};

QTEST_MAIN(LocaleTest)
#include "gui_locale_test.moc"
