// The real window used at random: seeded actions from the decoder the fuzz
// target uses, played with real keys and mouse clicks on the offscreen
// platform. Every figure must be the text of the state behind it, every box
// one the calculator has, and every widget must show what its control holds.
#include "gui_fixture.h"
#include "user_actions.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/retirement.h"
#include "calc/texts/schedule_texts.h"
#include "ui/year_by_year/retirement_part.h"
#include "ui/year_by_year/schedule_table.h"
#include "ui/calculator/spin_box.h"
#include "ui/year_by_year/year_by_year_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QClipboard>
#include <QLabel>
#include <QTest>

#include <cstring>
#include <optional>
#include <random>

using tamsel::Control;
using tamsel::ControlKind;
using tamsel::checks::Action;
using tamsel::test::GuiFixture;

namespace {

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The text as keys: control characters type nothing here.
QString typable(const std::string& text)
{
    QString keys = fromUtf8(text);
    keys.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate(); });
    return keys;
}

// Waits until any box has gone and the window is active again, as a user
// does before the next key; false when that does not happen. Without a
// window manager nothing hands the activation back when a box shown from
// inside a focus change closes: the user clicks the window, as here.
bool settle(GuiFixture& gui)
{
    if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000))
        return false;
    if (!gui.window->isActiveWindow())
        gui.window->activateWindow();
    return QTest::qWaitForWindowActive(gui.window.get());
}

// One key a character, as a keyboard of the user's language types it; false
// when a box shown by a key never went.
bool typeKeys(GuiFixture& gui, QWidget* to, const QString& keys)
{
    for (const QChar c : keys) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(to, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
        if (!settle(gui))
            return false;
    }
    return true;
}

void clickInto(GuiFixture& gui, const Action& a)
{
    QWidget* target = gui.edit(a.name.c_str());
    if (!target)
        target = gui.widget(a.name.c_str());
    if (gui.focusedName() != QString::fromStdString(a.name))
        QTest::mouseClick(target, Qt::LeftButton);
}

void pressKey(const std::string& name)
{
    QWidget* to = QApplication::focusWidget();
    if (!to)
        return;
    static const std::pair<const char*, Qt::Key> named[] = {
        {"Tab", Qt::Key_Tab}, {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down},
        {"Space", Qt::Key_Space}, {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},
    };
    for (const auto& [n, key] : named)
        if (name == n) {
            QTest::keyClick(to, key);
            return;
        }
    const bool alt = name.rfind("Alt+", 0) == 0;
    const char letter = name.back();
    const auto key = static_cast<Qt::Key>(Qt::Key_A + (QChar::fromLatin1(letter).toUpper().toLatin1() - 'A'));
    QTest::keyClick(to, key, alt ? Qt::AltModifier : Qt::NoModifier);
}

// The drawdown on screen: the command's three texts typed into the Year by
// Year window's retirement part (for income-to, the years, then Fill In
// Income), opened and shown as a user would.
bool drawDown(GuiFixture& gui, const Action& a)
{
    using tamsel::RetirementField;
    if (a.words.size() != 3)
        return true;
    gui.window->openYearByYear();
    tamsel::ui::YearByYearWindow* yby = gui.window->yearByYear();
    if (!yby)
        return true;
    if (!tamsel::test::showRetirementBox(*yby)->isChecked())
        QTest::mouseClick(tamsel::test::showRetirementBox(*yby), Qt::LeftButton);
    const bool incomeTo = a.name == "income-to";
    if (incomeTo && tamsel::test::untilKindBox(*yby)->currentIndex() != 0) {
        tamsel::test::untilKindBox(*yby)->setCurrentIndex(0);
        emit tamsel::test::untilKindBox(*yby)->activated(0);
    }
    const std::pair<RetirementField, const std::string*> boxes[] = {
        {incomeTo ? RetirementField::LastsUntil : RetirementField::Income, &a.words[0]},
        {RetirementField::Rate, &a.words[1]},
        {RetirementField::Raise, &a.words[2]}};
    for (const auto& [field, text] : boxes) {
        QLineEdit* edit = tamsel::test::retirementBox(*yby, field);
        edit->setFocus();
        edit->selectAll();
        const QString keys = typable(*text);
        if (keys.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : keys) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    if (incomeTo)
        QTest::mouseClick(tamsel::test::fillIncomeButton(*yby), Qt::LeftButton);
    return true;
}

// The window's retirement rows after a drawdown action against the core's
// drawdown of the texts its boxes hold: no row where an input does not read
// or nothing is left to draw on, and for income-to the income that lasts.
QStringList retirementProblems(GuiFixture& gui, const Action& a)
{
    using tamsel::RetirementField;
    tamsel::ui::YearByYearWindow* yby = gui.window->yearByYear();
    if (a.words.size() != 3)
        return {};
    if (!yby || !tamsel::test::retirementPart(*yby)->isVisible())
        return {QStringLiteral("the retirement part did not show")};
    QCoreApplication::processEvents();
    const tamsel::LocaleSettings& locale = gui.form.form().locale();
    const auto text = [&](RetirementField f) { return tamsel::test::retirementBox(*yby, f)->text().toStdString(); };
    const auto fund = tamsel::fundAtRetirement(gui.plan.record().periods());
    const tamsel::Ext base = gui.plan.inflationBase();
    QStringList problems;
    if (a.name == "income-to") {
        const auto years = tamsel::readRetirementYears(text(RetirementField::LastsUntil));
        const auto rates = tamsel::readRetirementRates("0", text(RetirementField::Rate),
                                                       text(RetirementField::Raise), locale);
        if (fund && years && rates)
            if (const auto income = tamsel::incomeTo(*fund, base, *years, *rates)) {
                std::string want;
                try {
                    // Rounded down to the cent, so that it lasts the years in full.
                    const tamsel::Ext shown = tamsel::fixedValue(income->today);
                    want = tamsel::fixedText(shown > income->today ? shown - 0.01L : income->today, locale);
                } catch (const tamsel::Failure&) {
                    want = text(RetirementField::Income); // too large to show: the box keeps its text
                }
                if (text(RetirementField::Income) != want)
                    problems << QStringLiteral("Fill In Income gave \"%1\", the core %2")
                                    .arg(QString::fromStdString(text(RetirementField::Income)),
                                         QString::fromStdString(want));
            }
    }
    const auto rates = tamsel::readRetirementRates(text(RetirementField::Income), text(RetirementField::Rate),
                                                   text(RetirementField::Raise), locale);
    const int rows = tamsel::test::retirementRows(*yby)->rowCount();
    // A negative income and rates of -100% or less are refused.
    const bool refused = rates && (rates->income < 0 || rates->ratePercent <= -100 || rates->raisePercent <= -100);
    if (!fund || !rates || refused || !tamsel::test::retirementProblem(*yby, RetirementField::AgeNow).isEmpty()) {
        if (rows != 0)
            problems << QStringLiteral("%1 retirement years shown with nothing to draw them from").arg(rows);
        return problems;
    }
    const tamsel::Drawdown want = tamsel::drawdown(*fund, base, *rates);
    // At most 100 years are shown, and none past age 120.
    long long most = 100;
    if (const std::string age = text(RetirementField::AgeNow); age.find_first_not_of(' ') != std::string::npos)
        most = std::max(1LL, std::min(most, 120 - std::stoll(age) - fund->years));
    const auto wanted = std::min<long long>(most, static_cast<long long>(want.years.size()));
    if (rows != wanted)
        return problems << QStringLiteral("%1 retirement years shown, the core has %2 of which %3 are shown")
                               .arg(rows)
                               .arg(want.years.size())
                               .arg(wanted);
    for (int r = 0; r < rows && problems.size() < 10; ++r) {
        const tamsel::RetirementYear& y = want.years[static_cast<std::size_t>(r)];
        const std::pair<tamsel::RetirementColumn, tamsel::Ext> cells[] = {
            {tamsel::RetirementColumn::Paid, y.paid},
            {tamsel::RetirementColumn::Balance, y.balance},
            {tamsel::RetirementColumn::PaidToday, y.paidToday},
            {tamsel::RetirementColumn::BalanceToday, y.balanceToday}};
        for (const auto& [column, figure] : cells)
            if (tamsel::test::retirementRows(*yby)->cellText(r, column) != QString::fromStdString(tamsel::moneyText(figure, locale)))
                problems << QStringLiteral("retirement year %1 shows \"%2\"")
                                .arg(y.k)
                                .arg(tamsel::test::retirementRows(*yby)->cellText(r, column));
    }
    return problems;
}

// The action as a user does it on screen. Moving the window and the screen's
// width are the window system's business and are left out. False when a box
// shown while typing never went.
bool play(GuiFixture& gui, const Action& a)
{
    using K = Action::Kind;
    switch (a.kind) {
    case K::Type:
    case K::Set:
    case K::Paste: {
        clickInto(gui, a);
        QLineEdit* edit = gui.edit(a.name.c_str());
        if (!edit)
            return true; // the memo: nothing to type into
        if (a.kind == K::Type) {
            QTest::keyClick(edit, Qt::Key_End);
            return typeKeys(gui, edit, typable(a.text));
        }
        if (a.kind == K::Set) {
            edit->selectAll();
            if (!a.text.empty())
                return typeKeys(gui, edit, typable(a.text));
            QTest::keyClick(edit, Qt::Key_Delete);
            return true;
        }
        edit->selectAll();
        QApplication::clipboard()->setText(fromUtf8(a.text));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return true;
    }
    case K::Click:
    case K::Focus: clickInto(gui, a); return true;
    case K::Arrow: {
        auto* spin = qobject_cast<tamsel::ui::SpinBox*>(gui.widget(a.name.c_str()));
        QTest::mouseClick(a.text == "up" ? spin->upArrow() : spin->downArrow(), Qt::LeftButton);
        return true;
    }
    case K::Key: pressKey(a.name); return true;
    case K::Locale: gui.form.form().setLocale(a.locale); return true; // as the locale watcher does
    case K::Move:
    case K::Screen: return true;
    case K::Schedule: // the user opens the Year by Year window to read it
        QTest::keyClick(gui.window->focusWidget() ? gui.window->focusWidget() : gui.window.get(), Qt::Key_Y,
                        Qt::ControlModifier);
        return true;
    case K::Drawdown: // typed into the Year by Year window; the checker also works it out from the record
        return drawDown(gui, a);
    }
    return true;
}

// Each widget shows what its control holds.
QStringList mirrorProblems(GuiFixture& gui)
{
    QStringList problems;
    for (const auto& c : gui.form.form().controls()) {
        const QString name = QString::fromStdString(c->name());
        const QString held = fromUtf8(c->text());
        if (held.toUtf8().toStdString() != c->text())
            continue; // not UTF-8: the widget shows it with replacement characters
        QString shown = held;
        if (c->isTextBox())
            shown = gui.edit(c->name().c_str())->text();
        else if (c->kind() == ControlKind::Label && !c->text().empty())
            shown = qobject_cast<QLabel*>(gui.widget(c->name().c_str()))->text();
        else if (c->kind() == ControlKind::Check &&
                 qobject_cast<QCheckBox*>(gui.widget(c->name().c_str()))->isChecked() != c->checked())
            shown = QStringLiteral("<the other check state>");
        if (shown != held)
            problems << QStringLiteral("%1 shows \"%2\", holds \"%3\"").arg(name, shown, held);
    }
    const Control* focused = gui.form.form().focused();
    if (focused && gui.focusedName() != QString::fromStdString(focused->name()))
        problems << QStringLiteral("the focus is on %1, the form has it on %2")
                        .arg(gui.focusedName(), QString::fromStdString(focused->name()));
    return problems;
}

bool sameBits(const std::optional<tamsel::Ext>& a, const std::optional<tamsel::Ext>& b)
{
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, 10) == 0);
}

// An open Year by Year window shows the schedule of the form as it is now,
// figure for figure; `texts` also compares every money cell's text.
QStringList yearByYearProblems(GuiFixture& gui, bool texts)
{
    using Model = tamsel::ui::ScheduleTableModel;
    QStringList problems;
    tamsel::ui::YearByYearWindow* yby = gui.window->yearByYear();
    if (!yby || !yby->isVisible())
        return texts ? QStringList{QStringLiteral("Ctrl+Y did not open the Year by Year window")} : problems;
    QCoreApplication::processEvents(); // a refresh waiting for the event loop
    const tamsel::Schedule expected = gui.plan.schedule();
    const Model& model = *tamsel::test::scheduleRows(*yby);
    const tamsel::Schedule& shown = model.schedule();
    if (shown.rows.size() != expected.rows.size() || shown.cut != expected.cut)
        return {QStringLiteral("the Year by Year window shows %1 years, the record has %2")
                    .arg(shown.rows.size())
                    .arg(expected.rows.size())};
    const tamsel::LocaleSettings& locale = gui.form.form().locale();
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        const tamsel::ScheduleRow& want = expected.rows[i];
        const tamsel::ScheduleRow& got = shown.rows[i];
        if (!sameBits(got.paidToDate, want.paidToDate) || !sameBits(got.value, want.value) ||
            !sameBits(got.today, want.today))
            problems << QStringLiteral("Year by Year, year %1: a figure differs from the record's").arg(want.year);
        if (!texts)
            continue;
        const int row = static_cast<int>(i);
        using tamsel::ScheduleColumn;
        const std::pair<ScheduleColumn, const std::optional<tamsel::Ext>*> cells[] = {
            {ScheduleColumn::PaidToDate, &want.paidToDate},
            {ScheduleColumn::Value, &want.value},
            {ScheduleColumn::Today, &want.today}};
        for (const auto& [column, figure] : cells)
            if (model.cellText(row, column) != QString::fromStdString(tamsel::moneyText(*figure, locale)))
                problems << QStringLiteral("Year by Year, year %1 column %2 shows \"%3\"")
                                .arg(want.year)
                                .arg(static_cast<int>(column))
                                .arg(model.cellText(row, column));
        if (problems.size() > 10)
            break;
    }
    if (expected.cut != model.isNoteRow(model.rowCount() - 1))
        problems << QStringLiteral("Year by Year: the cut line does not follow the record");
    return problems;
}

} // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void seededActionsKeepEveryFigureTrue()
    {
        GuiFixture gui;
        QVERIFY(gui.start());
        tamsel::checks::FigureChecker checker;
        checker.attach(gui.plan);
        gui.boxes.watcher = &checker;
        gui.acceptEveryDialog();

        std::mt19937 rng(20261215);
        std::vector<std::uint8_t> bytes(40000);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        tamsel::checks::ByteSource in(bytes.data(), bytes.size());
        QStringList played;
        int windowReads = 0;
        for (int i = 0; i < 450; ++i) {
            const Action a = tamsel::checks::decodeAction(in);
            played << QString::fromStdString(a.scriptLine());
            checker.userEdits(tamsel::checks::editedBox(a, gui.form.form()));
            const bool typed = play(gui, a);
            checker.userEdits(nullptr);
            if (a.kind == Action::Kind::Schedule)
                checker.scheduleRead();
            if (a.kind == Action::Kind::Drawdown)
                checker.drawdownRead(a);
            QVERIFY2(typed, qPrintable(QStringLiteral("a box shown while typing never went, after\n%1")
                                           .arg(played.mid(played.size() - 10).join('\n'))));
            QVERIFY2(settle(gui), qPrintable(played.mid(played.size() - 10).join('\n')));
            checker.afterAction();
            QStringList problems = mirrorProblems(gui);
            problems << yearByYearProblems(gui, a.kind == Action::Kind::Schedule);
            if (a.kind == Action::Kind::Drawdown)
                problems << retirementProblems(gui, a);
            if (a.kind == Action::Kind::Schedule)
                ++windowReads;
            for (const std::string& p : checker.problems())
                problems << QString::fromStdString(p);
            if (!problems.isEmpty())
                QFAIL(qPrintable(QStringLiteral("after\n%1\n%2").arg(played.mid(played.size() - 30).join('\n'),
                                                                   problems.join('\n'))));
        }
        QVERIFY(checker.errorsShown() > 0);
        // The fixed seed checks 531 figures in 450 actions (the drawdown
        // action changed the path after action 143; 400 actions then checked
        // only 384): well below that, the actions no longer reach the figures
        // they are meant to exercise.
        QVERIFY2(windowReads > 0, "the seed never opened the Year by Year window");
        QVERIFY2(checker.figuresChecked() > 400, qPrintable(QString::number(checker.figuresChecked())));
    }
};

// The seed's few drawdowns come before any Calculate or after one that
// leaves nothing to draw on: the drawdown action on screen, played on a
// projection, one action after another as random use plays them.
class DrawdownOnScreenTest : public QObject {
    Q_OBJECT

private slots:
    void drawdownActionsShowTheCoresYears()
    {
        GuiFixture gui;
        QVERIFY(gui.start());
        QTest::mouseClick(gui.widget("BtnCalc"), Qt::LeftButton);
        const std::vector<std::vector<std::string>> actions = {
            {"drawdown", "20000", "5", "0.00"}, {"income-to", "25", "4", "3"},   {"drawdown", "0", "4", "3"},
            {"drawdown", "1000", "-100", "3"},  {"drawdown", "1000", "4", "-100"}, {"drawdown", "1000", "-.", "3"},
            {"income-to", "1001", "4", "3"},    {"income-to", "1", "0", "0"},     {"drawdown", "1e6", "4", "3"}};
        int shown = 0, refused = 0;
        for (const auto& words : actions) {
            Action a;
            a.kind = Action::Kind::Drawdown;
            a.name = words[0];
            a.words.assign(words.begin() + 1, words.end());
            QVERIFY(drawDown(gui, a));
            QVERIFY(settle(gui));
            const QStringList problems = retirementProblems(gui, a);
            QVERIFY2(problems.isEmpty(), qPrintable(QString::fromStdString(a.scriptLine()) + QLatin1Char('\n') +
                                                    problems.join(QLatin1Char('\n'))));
            if (tamsel::test::retirementRows(*gui.window->yearByYear())->rowCount() > 0)
                ++shown;
            else if (words[2] == "-100" || words[3] == "-100")
                ++refused; // a rate of -100% is refused beside its box
        }
        // Each has a fund to draw on and texts that read.
        QCOMPARE(refused, 2);
        QCOMPARE(shown, static_cast<int>(actions.size()) - refused);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RandomUseTest random;
    DrawdownOnScreenTest drawdown;
    return QTest::qExec(&random, argc, argv) | QTest::qExec(&drawdown, argc, argv);
}
#include "gui_random_use_test.moc"
