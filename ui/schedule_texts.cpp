/*
 * Turns the figures of a schedule into the texts for its table, its chart and the notes about it.
 * Money and rates go through moneyText and rateText, which answer a Failure with a dash, so that
 * one bad figure costs one cell and not the whole table. The column texts go by the
 * ScheduleColumns numbers, and assumptionLines puts the periods into words.
 */
#include "schedule_texts.h"

#include "calc/failure.h"
#include "calc/numtext.h"

#include <cmath>
#include <string>

namespace tamsel::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QString money(Ext value, const LocaleSettings& locale) { return moneyText(std::optional<Ext>(value), locale); }

} // namespace

QString moneyText(const std::optional<Ext>& value, const LocaleSettings& locale)
{
    if (!value)
        return QStringLiteral("-");
    try {
        // Only a Failure becomes a dash; other exceptions, such as running out of memory, go on to
        // the caller.
        return qs(currencyText(*value, locale));
    } catch (const Failure&) {
        return QStringLiteral("-");
    }
}

QString rateText(Ext fraction, const LocaleSettings& locale)
{
    try {
        // Rates are held as fractions: 0.075 is scaled to 7.5 before it is formatted.
        return qs(fixedText(mul(fraction, 100), locale)) + QLatin1Char('%');
    } catch (const Failure&) {
        return QStringLiteral("-");
    }
}

QString wholeMoneyText(double amount, const LocaleSettings& locale)
{
    QString text = moneyText(std::optional<Ext>(Ext(amount)), locale);
    // With one character for both separators, ".00" could also be the start of a group, as in
    // 1.000, so the text stays whole. An amount with cents keeps its decimals too.
    if (locale.decimalSeparator == locale.thousandSeparator || amount != std::floor(amount))
        return text;
    // The two zero decimals go, wherever the pattern put the number.
    const QString zeros = qs(toUtf8(locale.decimalSeparator)) + QStringLiteral("00");
    // Searched from the end, because the decimals follow the groups: "$1,500.00" becomes "$1,500",
    // and "1.500,00 kr" becomes "1.500 kr".
    const qsizetype at = text.lastIndexOf(zeros);
    if (at >= 0) {
        const qsizetype after = at + zeros.size();
        // A digit right after the zeros means that they are not the end of the number, so they
        // stay.
        if (after == text.size() || !text.at(after).isDigit())
            text.remove(at, zeros.size());
    }
    return text;
}

QString scheduleHeaderText(int column)
{
    switch (column) {
    case ScheduleColumns::Year:
        return QStringLiteral("Year");
    case ScheduleColumns::Rate:
        return QStringLiteral("Fund rate");
    case ScheduleColumns::PaidThisYear:
        return QStringLiteral("Paid this year");
    case ScheduleColumns::PaidToDate:
        return QStringLiteral("Paid to date");
    case ScheduleColumns::Value:
        return QStringLiteral("Fund value");
    case ScheduleColumns::Today:
        return QStringLiteral("In today's money");
    case ScheduleColumns::Difference:
        return QStringLiteral("Difference");
    default:
        return {};
    }
}

QString scheduleCellText(const Schedule& current, const std::optional<Schedule>& pinned, std::size_t row, int column,
                         const LocaleSettings& locale)
{
    // The caller must pass a row of the current schedule; only the pinned plan's length is tested
    // below.
    const ScheduleRow& r = current.rows[row];
    switch (column) {
    case ScheduleColumns::Year:
        return QString::number(r.year);
    case ScheduleColumns::Rate:
        return rateText(r.rate, locale);
    case ScheduleColumns::PaidThisYear:
        return moneyText(r.paidThisYear, locale);
    case ScheduleColumns::PaidToDate:
        return moneyText(r.paidToDate, locale);
    case ScheduleColumns::Value:
        return moneyText(r.value, locale);
    case ScheduleColumns::Today:
        return moneyText(r.today, locale);
    case ScheduleColumns::Difference:
        // Empty where the pinned plan has no such year: nothing to compare.
        // A difference that could not be worked out is a failed figure, "-".
        if (!pinned || row >= pinned->rows.size())
            return {};
        return moneyText(valueDifference(current, *pinned, row), locale);
    default:
        return {};
    }
}

QString scheduleCutNote()
{
    return QStringLiteral("Only the first %1 years are shown; the later years are left out.").arg(MaxScheduleYears);
}

QStringList assumptionLines(const std::vector<Period>& periods, const Schedule& schedule, int inflationPercent,
                            const LocaleSettings& locale)
{
    // No rows can mean two things: no periods at all, or periods whose terms gave no years.
    if (schedule.rows.empty()) {
        if (periods.empty())
            return {QStringLiteral("Nothing is projected yet: press Calculate in the calculator to see the fund "
                                   "year by year.")};
        return {QStringLiteral("The last calculation has no years to show (its term is 0): set the number of "
                               "years and press Calculate.")};
    }
    QStringList lines;
    lines << QStringLiteral("Payments are made at the end of each year; each year's fund value includes that "
                            "year's payment.");
    // Years are numbered across the periods, as in the table.
    std::int64_t first = 1;
    const bool several = periods.size() > 1;
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const Period& period = periods[p];
        QString line = several ? QStringLiteral("Period %1, ").arg(p + 1) : QString();
        QString years;
        // Such a period takes up no years: first stays as it is, and the next period starts from
        // the same year.
        if (period.years <= 0) {
            years = QStringLiteral("no years (a term of %1)").arg(period.years);
        } else {
            // Periods of 10 and 5 years read "years 1 to 10" and "years 11 to 15". first is 64
            // bits wide, so long terms can add up.
            const std::int64_t last = first + (period.years - 1);
            years = period.years == 1 ? QStringLiteral("year %1").arg(first)
                                      : QStringLiteral("years %1 to %2").arg(first).arg(last);
            first = last + 1;
        }
        // A single period has no "Period 1, " before it, so the years open the sentence and need a
        // capital.
        if (line.isEmpty())
            years[0] = years[0].toUpper();
        line += years;
        // The three texts go in with one arg call, so a percent sign within one of them is not
        // taken for a later placeholder.
        line += QStringLiteral(": fund rate %1, %2 paid in each year, starting value %3.")
                    .arg(rateText(period.rate, locale), money(period.payment, locale), money(period.initial, locale));
        if (period.salaryRaised)
            line += QStringLiteral(" After it the salary rose 2.5% a year, so the next period pays in more.");
        lines << line;
    }
    // The second percent sign is plain text: an inflation of 3 reads "3% a year".
    lines << QStringLiteral("In today's money: each year's value divided by the growth of prices at %1% a year "
                            "up to that year.")
                 .arg(inflationPercent);
    if (schedule.cut)
        lines << scheduleCutNote();
    return lines;
}

} // namespace tamsel::ui
