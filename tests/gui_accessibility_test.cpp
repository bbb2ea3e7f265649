// What a screen reader gets through Qt's accessibility interfaces: every
// control's name from its label, what each figure stands for, and the text of
// the error and information boxes.
#include "gui_fixture.h"

#include "ui/calculator/spin_box.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>


namespace {

// Reads widgets through QAccessible, the way a screen reader does, and compares names,
// descriptions and values with the expected words. Small helpers fetch the interface, pick the
// part that holds the focus and copy a message box's texts into a ReadBox. Fixed tables cover
// known controls and figures, while a walk over the form's own control list catches those the
// tables lack. Message boxes are read inside an expectDialog handler, because they have to be open
// at that moment.
QAccessibleInterface* accessible(QObject* object)
{
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// A widget that is missing or has no interface gives a marker text, so the comparison fails with
// something readable instead of calling through a null pointer.
QString spoken(QObject* object, QAccessible::Text what)
{
    QAccessibleInterface* iface = accessible(object);
    return iface ? iface->text(what) : QStringLiteral("<no interface>");
}

// The part that takes the keyboard focus, which is what a screen reader reads.
QWidget* focusPart(QWidget* w)
{
    if (auto* spin = qobject_cast<tamsel::ui::SpinBox*>(w))
        return spin->lineEdit();
    return w;
}

// The boxes' texts as a screen reader gets them, read before the box closes.
struct ReadBox {
    // These starting values are what a dialog without an interface leaves behind, and NoRole then
    // fails the check for an alert.
    QAccessible::Role role = QAccessible::NoRole;
    QString name, value, labelText;
};

ReadBox readBox(QWidget* dialog)
{
    ReadBox read;
    QAccessibleInterface* iface = accessible(dialog);
    if (!iface)
        return read;
    read.role = iface->role();
    read.name = iface->text(QAccessible::Name);
    read.value = iface->text(QAccessible::Value);
    // Joins the names of the direct children that are static text, with nothing between them. With
    // a single label the result equals the message exactly; a second static text would lengthen it
    // and fail the comparison.
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i); child && child->role() == QAccessible::StaticText)
            read.labelText += child->text(QAccessible::Name);
    return read;
}

} // namespace

class AccessibilityTest : public tamsel::test::GuiTest {
    Q_OBJECT

private slots:
    void everyControlIsNamedAfterItsLabel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // Names are compared letter for letter and without the "&" of a shortcut. A box may share
        // its name with the control it belongs to: the tick box CbxGvt and the amount le_GvtPA are
        // both "Govt Contribution PA", and bb_help and MemHelp are both "Help".
        const std::pair<const char*, const char*> rows[] = {
            {"le_Salary", "Salary PA"},
            {"se_rke", "Employee Dedn % Rate"},
            {"se_rkr", "Employer Contr % Rate"},
            {"CbxAutRaise", "Increase Salary on re-invest"},
            {"CbxGvt", "Govt Contribution PA"},
            {"le_GvtPA", "Govt Contribution PA"},
            {"le_empe", "Your Contribution"},
            {"le_employer", "Employer Contribution"},
            {"LE_YINV", "Total Invested PA"},
            {"se_Rate", "Fund % Rate"},
            {"se_time", "Term in Years"},
            {"cbKick", "Include Kickstart"},
            {"le_PVal", "Inital Value"},
            {"le_EmpCont", "Total Employee Contrib"},
            {"le_ERR", "Employee Return %"},
            {"BtnCalc", "Calculate"},
            {"cbx_Rinvest", "Re Invest"},
            {"se_IRate", "Rate %"},
            {"BBExit", "Close"},
            {"bb_help", "Help"},
            {"BtAbt", "About..."},
            {"MemHelp", "Help"},
            {"GroupBox1", "Inflation effects"},
        };
        for (const auto& [control, name] : rows)
            QTest::newRow(control) << QString::fromLatin1(control) << QString::fromLatin1(name);
    }
    void everyControlIsNamedAfterItsLabel()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* w = gui->widget(qPrintable(control));
        // Stops a row whose control name matches no widget here, before its name is compared.
        QVERIFY(w);
        QCOMPARE(spoken(focusPart(w), QAccessible::Name), name);
    }

    void noControlIsLeftUnnamed()
    {
        // Catches a control added later without a widget, without an
        // accessible interface or without a name; no name keeps its "&".
        for (const auto& c : gui->form.form().controls()) {
            // Controls that cannot take the focus are passed over; the figures among them are
            // covered by figuresSayWhatTheyAre.
            if (!c->canFocus())
                continue;
            const QString control = QString::fromStdString(c->name());
            QWidget* w = gui->widget(c->name().c_str());
            QVERIFY2(w, qPrintable(control + QStringLiteral(": no widget")));
            QAccessibleInterface* iface = accessible(focusPart(w));
            QVERIFY2(iface, qPrintable(control + QStringLiteral(": no accessible interface")));
            const QString name = iface->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && !name.contains(u'&'), qPrintable(control + QStringLiteral(": \"") + name + u'"'));
        }
        // These two are outside the walk above. The arrow sits inside a spin box, where focusPart
        // picks the line edit instead, and the memo belongs to the About box, not to the form.
        QWidget* upArrow = qobject_cast<tamsel::ui::SpinBox*>(gui->widget("se_rke"))->upArrow();
        QCOMPARE(spoken(upArrow, QAccessible::Name), QStringLiteral("Up"));
        QCOMPARE(spoken(gui->about->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")), QAccessible::Name),
                 QStringLiteral("Comments"));
    }

    void figuresSayWhatTheyAre()
    {
        // Alt+C presses Calculate by its letter; the figures below are those of the start plan
        // after that.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        struct Row {
            const char* control;
            const char* description;
            const char* figure; // as read: the value of a box, the name of a label
        };
        // The rows fit together, which helps when one of them changes. 521.43 + 1,200 + 1,200
        // gives the 2921.43 invested a year, 40 years of 1,200 give 48,000, and 4% of 277,610.39
        // gives the income of 11,104.42.
        const Row rows[] = {
            {"le_GvtPA", "Government contribution per year", "521.43"},
            {"le_empe", "Your contribution per year", "$1,200.00"},
            {"le_employer", "Employer contribution per year", "$1,200.00"},
            {"LE_YINV", "Total invested per year", "2921.43"},
            {"le_EmpCont", "Total of your own contributions over the term", "$48,000.00"},
            {"le_ERR", "Rate required to reach fund value without employer or government help.", "7.57"},
            {"lbl_Anuity", "Fund value at the end of the term", "$277,610.39"},
            {"LbRVAL", "Retiring income per year, interest at the fund rate", "$11,104.42"},
            {"Lb1dr", "What one dollar is worth after inflation", "$0.31"},
            {"LbFVR", "Fund value after inflation", "$85,103.36"},
            {"LbRtInc", "Retiring income after inflation", "$3,404.13"},
        };
        for (const Row& row : rows) {
            QWidget* w = gui->widget(row.control);
            // A box has its label as name, so its figure is read as the value. A label has no
            // separate value, and its own text, the figure, is its name.
            const bool isBox = gui->edit(row.control) != nullptr;
            QCOMPARE(spoken(w, QAccessible::Description), QString::fromLatin1(row.description));
            QCOMPARE(spoken(w, isBox ? QAccessible::Value : QAccessible::Name), QString::fromLatin1(row.figure));
        }
        // Only the description is checked, since this test never enters re-invest mode and so has
        // no count of years to expect.
        QCOMPARE(spoken(gui->widget("lbInvTm"), QAccessible::Description),
                 QStringLiteral("Years projected so far in re-invest mode"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void renamedButtonIsReadWithItsNewCaption()
    {
        // The click changes the caption from Help to Hide. Reading the name afterwards shows that
        // it follows the caption and is not fixed when the button is made.
        QTest::mouseClick(gui->widget("bb_help"), Qt::LeftButton);
        QCOMPARE(spoken(gui->widget("bb_help"), QAccessible::Name), QStringLiteral("Hide"));
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

    void errorAndInformationBoxesAreRead_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The action text picks the trigger in the test body: "type a" types the letter, and the
        // other row ticks Re Invest.
        QTest::newRow("error") << QStringLiteral("type a") << QStringLiteral("Tamsel Saver Calculator")
                               << QStringLiteral("'a' is not a valid floating point value.");
        QTest::newRow("information")
            << QStringLiteral("tick Re Invest") << QStringLiteral("Information")
            << QStringLiteral("Term reduced to 5 yearly as 40 is too large! Smaller steps improve accuracy. "
                              "Wages increase 3 yearly on average. Change as needed.");
    }
    void errorAndInformationBoxesAreRead()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ReadBox read;
        // Set up before the trigger, as the box blocks until it is closed. The texts are copied
        // out first and the box accepted second, because afterwards it is no longer open to be
        // read.
        gui->expectDialog([&](QWidget* dialog) {
            read = readBox(dialog);
            qobject_cast<QMessageBox*>(dialog)->accept();
        });
        if (action == QStringLiteral("type a"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
        else
            QTest::mouseClick(gui->widget("cbx_Rinvest"), Qt::LeftButton);
        // An alert is announced when it opens: its title, then its text.
        QCOMPARE(read.role, QAccessible::AlertMessage);
        // The title arrives as the name and the message as the value. The message has to appear
        // once more as the label inside the box, for readers that step through its contents.
        QCOMPARE(read.name, title);
        QCOMPARE(read.value, text);
        QCOMPARE(read.labelText, text);
        TAMSEL_VERIFY_DIALOGS(*gui);
    }

};

QTEST_MAIN(AccessibilityTest)
#include "gui_accessibility_test.moc"
