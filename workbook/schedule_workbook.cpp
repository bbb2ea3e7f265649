#include "schedule_workbook.h"

#include "spreadsheet_numbers.h"

#include "calc/numbers/failure.h"
#include "calc/numbers/numtext.h"
#include "calc/plan/retirement_plan.h"
#include "calc/texts/schedule_texts.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <locale.h>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace tamsel {

namespace {

constexpr const char* ScheduleSheet = "Year by Year";
constexpr const char* PlanSheet = "Plan";

// A libxlsxwriter call failed; the message says which step.
struct WriteFailed {
    std::string reason;
};

void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        throw WriteFailed{lxw_strerror(error)};
}

template <class T> T* made(T* object, const char* what)
{
    if (!object)
        throw WriteFailed{std::string("could not create the ") + what};
    return object;
}

#if defined(_WIN32)
// The Windows build's libxlsxwriter writes its numbers with its own DTOA
// (tools/windows-gui.sh builds it so), which no locale changes.
class ClassicNumbers {
public:
    bool ok() const { return true; }
};
#else
// libxlsxwriter prints its numbers with snprintf("%.16G"), which follows the
// C library's numeric locale: under de_DE it would write "1,5" into the XML.
// The numbers are written with the C locale's "." while the workbook is made,
// for this thread only.
class ClassicNumbers {
public:
    ClassicNumbers()
    {
        classic_ = newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(static_cast<locale_t>(nullptr))));
        if (classic_ != static_cast<locale_t>(nullptr))
            previous_ = uselocale(classic_);
    }
    ~ClassicNumbers()
    {
        if (classic_ != static_cast<locale_t>(nullptr)) {
            uselocale(previous_);
            freelocale(classic_);
        }
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;
    bool ok() const { return classic_ != static_cast<locale_t>(nullptr); }

private:
    locale_t classic_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
};
#endif

// A cell's number is printed by libxlsxwriter with 16 significant digits
// ("%.16G"): the nearest double to 521.43 shows as "521.4299999999999" in the
// file, which a spreadsheet reads back as that same double, the one it would
// read for "521.43".

// Code points, near enough to the characters a spreadsheet shows.
std::size_t shownLength(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Column widths in characters, fitted to the longest text of each column.
class Widths {
public:
    void fit(std::size_t column, const std::string& text)
    {
        if (widths_.size() <= column)
            widths_.resize(column + 1, 0);
        widths_[column] = std::max(widths_[column], shownLength(text));
    }
    double width(std::size_t column, double least = 8) const
    {
        const double w = column < widths_.size() ? static_cast<double>(widths_[column]) + 2 : least;
        return std::clamp(w, least, 80.0);
    }
    // The columns fitted so far.
    std::size_t count() const { return widths_.size(); }

private:
    std::vector<std::size_t> widths_;
};

struct Formats {
    lxw_format* header = nullptr;
    lxw_format* title = nullptr;
    lxw_format* money = nullptr;
    lxw_format* rate = nullptr;
    lxw_format* exactRate = nullptr; // a percentage with up to 12 decimals
    lxw_format* year = nullptr;
    lxw_format* decimal = nullptr;
    lxw_format* points = nullptr; // percent points with up to 12 decimals
    lxw_format* share = nullptr;       // a share of the trials, to tenths of a percent
    lxw_format* date = nullptr;
    lxw_format* wrapped = nullptr;
};

Formats makeFormats(lxw_workbook* workbook, const LocaleSettings& locale)
{
    auto add = [workbook] { return made(workbook_add_format(workbook), "cell format"); };
    Formats f;
    f.header = add();
    format_set_bold(f.header);
    format_set_bottom(f.header, LXW_BORDER_THIN);
    f.title = add();
    format_set_bold(f.title);
    format_set_font_size(f.title, 14);
    f.money = add();
    format_set_num_format(f.money, currencyNumberFormat(locale).c_str());
    f.rate = add();
    format_set_num_format(f.rate, "0.00%");
    f.exactRate = add();
    format_set_num_format(f.exactRate, "0.00##########%");
    f.year = add();
    format_set_num_format(f.year, "0");
    f.decimal = add();
    format_set_num_format(f.decimal, "0.00");
    f.points = add();
    format_set_num_format(f.points, "0.00##########\" points\"");
    f.share = add();
    format_set_num_format(f.share, "0.0%");
    f.date = add();
    format_set_num_format(f.date, "yyyy-mm-dd");
    format_set_align(f.date, LXW_ALIGN_LEFT);
    f.wrapped = add();
    format_set_text_wrap(f.wrapped);
    format_set_align(f.wrapped, LXW_ALIGN_VERTICAL_TOP);
    return f;
}

// The columns of the Year by Year sheet: the table's, numbered as the core
// numbers them, with the pinned plan's own fund value before the Difference
// (the table shows that one only in its chart).
enum Column : lxw_col_t { Year, Rate, PaidThisYear, PaidToDate, Value, Today, PinnedValue, Difference };
static_assert(Today == static_cast<lxw_col_t>(ScheduleColumn::Today));

std::optional<ScheduleColumn> tableColumn(lxw_col_t col)
{
    if (col == PinnedValue)
        return std::nullopt;
    return col == Difference ? ScheduleColumn::Difference : static_cast<ScheduleColumn>(col);
}

std::string columnHeader(lxw_col_t col)
{
    const std::optional<ScheduleColumn> table = tableColumn(col);
    return table ? scheduleHeader(*table) : pinnedValueName();
}

// The number behind a cell of a year's row, from the same core function as
// the table's, the CSV file's and the report's figures.
std::optional<Ext> figure(const ScheduleSnapshot& view, std::size_t row, lxw_col_t col)
{
    if (const std::optional<ScheduleColumn> table = tableColumn(col))
        return scheduleFigure(view.current, view.pinnedOrNull(), row, *table);
    if (!view.pinned || row >= view.pinned->rows.size())
        return std::nullopt;
    return view.pinned->rows[row].value;
}

// The column of the Year by Year sheet's costs table that holds a figure.
lxw_col_t costsColumn(ScheduleColumn column)
{
    return static_cast<lxw_col_t>(std::find(std::begin(costsColumns), std::end(costsColumns), column) -
                                  std::begin(costsColumns));
}

class Sheets {
public:
    Sheets(lxw_workbook* workbook, const WorkbookContent& content)
        : workbook_(workbook), c_(content), v_(content.view), f_(makeFormats(workbook, content.view.locale))
    {
    }

    void write()
    {
        lxw_worksheet* schedule = made(workbook_add_worksheet(workbook_, ScheduleSheet), "sheet");
        lxw_worksheet* plan = made(workbook_add_worksheet(workbook_, PlanSheet), "sheet");
        scheduleSheet(schedule);
        planSheet(plan);
    }

private:
    void text(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::string& s, lxw_format* format = nullptr)
    {
        check(worksheet_write_string(sheet, row, col, s.c_str(), format));
    }

    // A figure: the number of its two-decimal text, or an empty cell when it
    // failed. A value past a double's range keeps its text.
    void money(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const std::optional<Ext>& value, Widths& widths)
    {
        if (!value)
            return;
        const std::string plain = fixedText(*value, plainNumbers());
        if (const std::optional<double> number = spreadsheetNumber(plain)) {
            check(worksheet_write_number(sheet, row, col, *number, f_.money));
            widths.fit(col, moneyText(value, v_.locale));
        } else {
            text(sheet, row, col, plain);
            widths.fit(col, plain);
        }
    }

    void scheduleSheet(lxw_worksheet* sheet)
    {
        const lxw_col_t columns = v_.pinned ? Difference + 1 : Today + 1;
        Widths widths;
        for (lxw_col_t col = 0; col < columns; ++col) {
            const std::string name = columnHeader(col);
            text(sheet, 0, col, name, f_.header);
            widths.fit(col, name);
        }
        const lxw_row_t last = savingYears(sheet, columns, widths);
        lxw_row_t next = last + 1;
        if (v_.current.cut)
            text(sheet, next++, 0, scheduleCutNote());
        // The retirement years follow the saving years, under a title and
        // headers of their own; the chart goes on into them.
        std::optional<RetirementRows> retirement;
        if (v_.retirement && v_.retirement->outcome.hasDrawdown())
            retirement = retirementYears(sheet, next, widths);
        // Then the costs, under their own title, as the CSV file has them.
        std::optional<lxw_row_t> costs;
        if (v_.costsSummary && last > 0)
            costs = costsYears(sheet, next, widths);
        // Then the returns that vary.
        std::optional<std::pair<lxw_row_t, lxw_row_t>> band;
        if (v_.variation)
            band = variationYears(sheet, next, widths);
        // Every column any table below uses, wider ones included.
        const auto fitted = static_cast<lxw_col_t>(std::max<std::size_t>(columns, widths.count()));
        for (lxw_col_t col = 0; col < fitted; ++col)
            check(worksheet_set_column(sheet, col, col, widths.width(col), nullptr));
        worksheet_freeze_panes(sheet, 1, 0);
        worksheet_set_landscape(sheet);
        worksheet_fit_to_pages(sheet, 1, 0);
        if (last > 0)
            chart(sheet, last, columns, retirement, costs, band);
    }

    // The costs table: the year as a whole number, the amounts in the
    // currency format, then the sentence, from `row` as the retirement table
    // is; returns the row of its first year.
    lxw_row_t costsYears(lxw_worksheet* sheet, lxw_row_t& row, Widths& widths)
    {
        text(sheet, ++row, 0, costsTitle(), f_.header);
        ++row;
        for (std::size_t c = 0; c < std::size(costsColumns); ++c) {
            const std::string name = scheduleHeader(costsColumns[c]);
            text(sheet, row, static_cast<lxw_col_t>(c), name, f_.header);
            widths.fit(static_cast<lxw_col_t>(c), name);
        }
        const lxw_row_t first = ++row;
        for (std::size_t i = 0; i < v_.current.rows.size(); ++i, ++row) {
            check(worksheet_write_number(sheet, row, 0, v_.current.rows[i].year, f_.year));
            for (std::size_t c = 1; c < std::size(costsColumns); ++c)
                money(sheet, row, static_cast<lxw_col_t>(c), scheduleFigure(v_.current, nullptr, i, costsColumns[c]),
                      widths);
        }
        text(sheet, ++row, 0, v_.costsSentence);
        ++row;
        return first;
    }

    // The trials' table: the year and the trials paying as whole numbers,
    // the band (in the money of each year and in today's) in the currency
    // format, the share as a percentage, then the
    // sentences, from `row` as the costs table is. Returns the rows of its
    // first and last years, none without a year.
    std::optional<std::pair<lxw_row_t, lxw_row_t>> variationYears(lxw_worksheet* sheet, lxw_row_t& row, Widths& widths)
    {
        const VariationOutcome& outcome = v_.variation->outcome;
        text(sheet, ++row, 0, variationTitle(), f_.header);
        ++row;
        const std::vector<VariationColumn> columns = variationColumns(outcome);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const std::string name = variationHeader(columns[c]);
            text(sheet, row, static_cast<lxw_col_t>(c), name, f_.header);
            widths.fit(static_cast<lxw_col_t>(c), name);
        }
        ++row;
        const lxw_row_t first = row;
        const std::vector<VariationRow> rows = variationRows(outcome);
        for (const VariationRow& r : rows) {
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const auto col = static_cast<lxw_col_t>(c);
                switch (columns[c]) {
                case VariationColumn::Year:
                    check(worksheet_write_number(sheet, row, col, static_cast<double>(r.year), f_.year));
                    break;
                case VariationColumn::Low:
                case VariationColumn::Middle:
                case VariationColumn::High:
                case VariationColumn::LowToday:
                case VariationColumn::MiddleToday:
                case VariationColumn::HighToday: money(sheet, row, col, variationFigure(r, columns[c]), widths); break;
                case VariationColumn::Paying:
                    if (r.paying)
                        check(worksheet_write_number(sheet, row, col, *r.paying, f_.year));
                    break;
                case VariationColumn::Share:
                    // The share as shown, in tenths of a percent: a number a
                    // double holds exactly enough to show the same tenth.
                    if (r.paying)
                        check(worksheet_write_number(
                            sheet, row, col,
                            static_cast<double>(shareInTenths(*r.paying, outcome.trials)) / 1000, f_.share));
                    break;
                }
            }
            ++row;
        }
        for (const std::string& sentence : variationSentences(outcome, v_.locale))
            text(sheet, ++row, 0, sentence);
        ++row;
        if (rows.empty())
            return std::nullopt;
        return std::pair{first, static_cast<lxw_row_t>(first + rows.size() - 1)};
    }

    // Where the retirement table's years and balances are.
    struct RetirementRows {
        lxw_row_t first = 0, last = 0; // empty when last < first
        lxw_col_t balance = 0;
    };

    // The retirement table from the core's texts and figures, as the window,
    // the CSV file and the report show it: years and ages as whole numbers,
    // the amounts in the currency format.
    // From `row`, the first free row, after an empty one; `row` ends as the
    // first free row after the part.
    RetirementRows retirementYears(lxw_worksheet* sheet, lxw_row_t& row, Widths& widths)
    {
        ++row;
        const RetirementOutcome& outcome = v_.retirement->outcome;
        const bool ages = outcome.ageNow.has_value();
        const int columns = retirementColumnCount(ages);
        text(sheet, row++, 0, retirementTitle(), f_.header);
        for (int c = 0; c < columns; ++c) {
            const std::string name = retirementHeader(retirementColumn(c, ages));
            text(sheet, row, static_cast<lxw_col_t>(c), name, f_.header);
            widths.fit(static_cast<lxw_col_t>(c), name);
        }
        ++row;
        RetirementRows rows;
        rows.first = row;
        rows.last = static_cast<lxw_row_t>(row + outcome.drawdown.years.size()) - 1;
        for (int c = 0; c < columns; ++c)
            if (retirementColumn(c, ages) == RetirementColumn::Balance)
                rows.balance = static_cast<lxw_col_t>(c);
        for (std::size_t i = 0; i < outcome.drawdown.years.size(); ++i, ++row) {
            for (int c = 0; c < columns; ++c) {
                const RetirementColumn column = retirementColumn(c, ages);
                const auto col = static_cast<lxw_col_t>(c);
                const std::optional<Ext> value = retirementFigure(outcome, i, column);
                if (column == RetirementColumn::Year || column == RetirementColumn::Age) {
                    if (value)
                        check(worksheet_write_number(sheet, row, col, static_cast<double>(*value), f_.year));
                } else {
                    money(sheet, row, col, value, widths);
                }
            }
        }
        text(sheet, ++row, 0, v_.retirement->sentence);
        ++row;
        return rows;
    }

    // One row a year of the schedule, from the sheet's second row; returns
    // the last row written (0, the header's, when there is no year).
    lxw_row_t savingYears(lxw_worksheet* sheet, lxw_col_t columns, Widths& widths)
    {
        const std::vector<ScheduleRow>& rows = v_.current.rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<lxw_row_t>(i + 1);
            check(worksheet_write_number(sheet, row, Year, rows[i].year, f_.year));
            if (const std::optional<Ext> percent = figure(v_, i, Rate)) {
                const std::string plain = fixedText(*percent, plainNumbers());
                if (const std::optional<double> rate = spreadsheetNumber(plain, 2)) {
                    check(worksheet_write_number(sheet, row, Rate, *rate, f_.rate));
                    widths.fit(Rate, rateText(rows[i].rate, v_.locale));
                }
            }
            for (lxw_col_t col = PaidThisYear; col < columns; ++col)
                money(sheet, row, col, figure(v_, i, col), widths);
        }
        return static_cast<lxw_row_t>(rows.size());
    }

    // Straight lines between the points of each year: the retirement
    // balance has years of its own, after the saving years, on one axis.
    void chart(lxw_worksheet* sheet, lxw_row_t last, lxw_col_t columns, const std::optional<RetirementRows>& retirement,
               const std::optional<lxw_row_t>& costs, const std::optional<std::pair<lxw_row_t, lxw_row_t>>& band)
    {
        lxw_chart* chart = made(workbook_add_chart(workbook_, LXW_CHART_SCATTER_STRAIGHT), "chart");
        auto series = [&](lxw_col_t col, const std::string& name, lxw_color_t colour, bool dashed,
                          lxw_row_t first = 1, lxw_row_t to = 0) {
            if (to == 0)
                to = last;
            lxw_chart_series* s = made(chart_add_series(chart, nullptr, nullptr), "chart series");
            chart_series_set_categories(s, ScheduleSheet, first, Year, to, Year);
            chart_series_set_values(s, ScheduleSheet, first, col, to, col);
            // A name starting with "=" would be read as a cell reference.
            chart_series_set_name(s, name.empty() || name[0] == '=' ? (" " + name).c_str() : name.c_str());
            lxw_chart_line line{};
            line.color = colour;
            line.width = 2.25;
            line.dash_type = dashed ? LXW_CHART_LINE_DASH_DASH : LXW_CHART_LINE_DASH_SOLID;
            chart_series_set_line(s, &line);
            chart_series_set_marker_type(s, LXW_CHART_MARKER_NONE);
        };
        series(Value, columnHeader(Value), 0x1F5FA8, false);
        series(PaidToDate, columnHeader(PaidToDate), 0x7F7F7F, false);
        series(Today, columnHeader(Today), 0x2E8B3A, false);
        if (v_.pinned)
            series(PinnedValue, columnHeader(PinnedValue), 0xC05A1C, true);
        if (costs)
            series(costsColumn(ScheduleColumn::AfterCosts), afterCostsName(), 0x007078, false, *costs,
                   *costs + (last - 1));
        if (retirement && retirement->last >= retirement->first)
            series(retirement->balance, retirementBalanceName(), 0xB03050, false, retirement->first, retirement->last);
        // The trials' band as its two edges and its middle, dashed, on into
        // retirement with the trials.
        if (band) {
            const std::pair<VariationColumn, lxw_color_t> edges[] = {
                {VariationColumn::Low, 0x8A94C8}, {VariationColumn::Middle, 0x3A4A9A}, {VariationColumn::High, 0x8A94C8}};
            for (const auto& [column, colour] : edges)
                series(static_cast<lxw_col_t>(column), variationSeriesName(column), colour,
                       column == VariationColumn::Middle, band->first, band->second);
        }
        const std::string years = columnHeader(Year);
        chart_axis_set_name(chart->x_axis, years.c_str());
        chart_axis_set_num_format(chart->x_axis, "0");
        chart_axis_set_min(chart->x_axis, 0);
        chart_axis_set_num_format(chart->y_axis, wholeCurrencyNumberFormat(v_.locale).c_str());
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
        lxw_chart_options options{};
        options.x_offset = 10;
        options.y_offset = 4;
        options.x_scale = 1.6;
        options.y_scale = 1.5;
        check(worksheet_insert_chart_opt(sheet, 1, columns + 1, chart, &options));
    }

    // A result's figure as the window shows it: money, a plain number, a
    // whole number or text. A number is taken only when the figure is
    // exactly that number's text, so a figure is never misread.
    void result(lxw_worksheet* sheet, lxw_row_t row, const std::string& figure, Widths& widths)
    {
        const LocaleSettings& locale = v_.locale;
        std::string rest = figure;
        if (!locale.currencySymbol.empty()) {
            if (const std::size_t at = rest.find(locale.currencySymbol); at != std::string::npos)
                rest.erase(at, locale.currencySymbol.size());
        }
        const std::string point = toUtf8(locale.decimalSeparator);
        std::string plain;
        bool negative = false, digits = false;
        for (std::size_t i = 0; i < rest.size();) {
            const char c = rest[i];
            if (c >= '0' && c <= '9') {
                plain += c;
                digits = true;
                ++i;
            } else if (rest.compare(i, point.size(), point) == 0) {
                plain += '.';
                i += point.size();
            } else {
                negative = negative || c == '-' || c == '(';
                ++i;
            }
        }
        widths.fit(1, figure);
        if (digits) {
            try {
                const Ext value = readNumber((negative ? "-" : "") + plain, plainNumbers());
                const std::string fixed = fixedText(value, plainNumbers());
                lxw_format* format = nullptr;
                if (currencyText(value, locale) == figure)
                    format = f_.money;
                else if (fixedText(value, locale) == figure)
                    format = f_.decimal;
                else if (figure == (negative ? "-" : "") + plain && plain.find('.') == std::string::npos)
                    format = f_.year;
                if (format) {
                    if (const std::optional<double> number = spreadsheetNumber(fixed)) {
                        check(worksheet_write_number(sheet, row, 1, *number, format));
                        return;
                    }
                }
            } catch (const Failure&) {
                // Not a number: kept as text.
            }
        }
        text(sheet, row, 1, figure);
    }

    void planSheet(lxw_worksheet* sheet)
    {
        Widths widths;
        lxw_row_t row = 0;
        text(sheet, row++, 0, reportTitle(), f_.title);
        text(sheet, row, 0, "Date");
        lxw_datetime date{c_.date.year, c_.date.month, c_.date.day, 0, 0, 0};
        check(worksheet_write_datetime(sheet, row++, 1, &date, f_.date));
        text(sheet, row, 0, "Program");
        text(sheet, row++, 1, workbookProgramText());
        widths.fit(1, workbookProgramText());
        ++row;
        if (!c_.results.empty()) {
            text(sheet, row++, 0, resultsHeading(), f_.header);
            for (const ResultLine& r : c_.results) {
                text(sheet, row, 0, r.label);
                widths.fit(0, r.label);
                result(sheet, row++, r.figure, widths);
            }
            ++row;
        }
        // The sentences wrap across both columns, printed on one page's width.
        std::vector<std::pair<lxw_row_t, std::string>> sentences;
        if (!v_.assumptions.empty()) {
            text(sheet, row++, 0, assumptionsHeading(), f_.header);
            for (const std::string& line : v_.assumptions)
                sentences.emplace_back(row++, line);
        }
        if (v_.retirement) {
            const RetirementSection section = retirementSection(*v_.retirement, v_.locale);
            ++row;
            text(sheet, row++, 0, section.title, f_.header);
            if (v_.retirement->outcome.rates)
                retirementInputs(sheet, row, section.inputs, widths);
            else
                for (const std::string& line : section.inputs)
                    sentences.emplace_back(row++, line);
            sentences.emplace_back(row++, section.sentence);
        }
        if (const std::optional<CostsSection> section = costsSection(v_)) {
            ++row;
            text(sheet, row++, 0, section->title, f_.header);
            costsInputs(sheet, row, section->inputs, widths);
            sentences.emplace_back(row++, section->sentence);
        }
        if (v_.variation) {
            const VariationSection section = variationSection(*v_.variation, v_.locale);
            ++row;
            text(sheet, row++, 0, section.title, f_.header);
            variationInputs(sheet, row, section.inputs, widths);
            for (const std::string& sentence : section.sentences)
                sentences.emplace_back(row++, sentence);
        }
        const double labels = widths.width(0, 20), values = widths.width(1, 14);
        check(worksheet_set_column(sheet, 0, 0, labels, nullptr));
        check(worksheet_set_column(sheet, 1, 1, values, nullptr));
        for (const auto& [at, line] : sentences) {
            check(worksheet_merge_range(sheet, at, 0, at, 1, line.c_str(), f_.wrapped));
            // A merged cell keeps its height: as many lines as the text needs
            // at the two columns' width (a width unit is a digit's width; a
            // letter of prose is a little narrower on average).
            const double perLine = (labels + values) * 1.15;
            const double lines = std::max(1.0, std::ceil(static_cast<double>(shownLength(line)) / perLine));
            check(worksheet_set_row(sheet, at, 15 * lines, nullptr));
        }
        worksheet_set_portrait(sheet);
        worksheet_fit_to_pages(sheet, 1, 0);
    }

    // The retirement part's inputs as numbers under their names: the income
    // as money, the rates as percentages with every decimal they have, the
    // age as a whole number.
    void retirementInputs(lxw_worksheet* sheet, lxw_row_t& row, const std::vector<std::string>& lines, Widths& widths)
    {
        const RetirementRates& rates = *v_.retirement->outcome.rates;
        auto label = [&](std::size_t i) { inputName(sheet, row, lines[i], widths); };
        label(0);
        money(sheet, row++, 1, rates.income, widths);
        const std::pair<std::size_t, Ext> percents[] = {{1, rates.ratePercent}, {2, rates.raisePercent}};
        for (const auto& [i, percent] : percents) {
            label(i);
            exactPercent(sheet, row++, percent);
        }
        if (v_.retirement->outcome.ageNow) {
            label(3);
            check(worksheet_write_number(sheet, row++, 1, *v_.retirement->outcome.ageNow, f_.year));
        }
    }

    // The costs' inputs as numbers under their names: the fees and the tax
    // rate as percentages with every decimal they have, the fixed fee as
    // money.
    void costsInputs(lxw_worksheet* sheet, lxw_row_t& row, const std::vector<std::string>& lines, Widths& widths)
    {
        inputName(sheet, row, lines[0], widths);
        exactPercent(sheet, row++, v_.costs.feePercent);
        inputName(sheet, row, lines[1], widths);
        money(sheet, row++, 1, v_.costs.fixedFee, widths);
        inputName(sheet, row, lines[2], widths);
        exactPercent(sheet, row++, v_.costs.taxPercent);
    }

    // The returns that vary's inputs as numbers under their names: the
    // spread in points with every decimal it has, the trials and the seed as
    // whole numbers (a seed past what a double holds exactly keeps its
    // digits as text, so that it can be typed in again).
    void variationInputs(lxw_worksheet* sheet, lxw_row_t& row, const std::vector<std::string>& lines, Widths& widths)
    {
        const Variation& variation = v_.variation->variation;
        inputName(sheet, row, lines[0], widths);
        const std::string spread = decimalsText(variation.spreadPercent, plainNumbers());
        if (const std::optional<double> number = spreadsheetNumber(spread))
            check(worksheet_write_number(sheet, row++, 1, *number, f_.points));
        else
            text(sheet, row++, 1, spread);
        inputName(sheet, row, lines[1], widths);
        check(worksheet_write_number(sheet, row++, 1, variation.trials, f_.year));
        inputName(sheet, row, lines[2], widths);
        constexpr std::uint64_t exactInDouble = std::uint64_t(1) << 53;
        if (variation.seed <= exactInDouble)
            check(worksheet_write_number(sheet, row++, 1, static_cast<double>(variation.seed), f_.year));
        else
            text(sheet, row++, 1, std::to_string(variation.seed));
    }

    // The name of a "name: value" line in the first column; the value's
    // text sets the second column's width.
    void inputName(lxw_worksheet* sheet, lxw_row_t row, const std::string& line, Widths& widths)
    {
        const std::string name = line.substr(0, line.find(": "));
        text(sheet, row, 0, name);
        widths.fit(0, name);
        widths.fit(1, line.substr(std::min(line.size(), name.size() + 2)));
    }

    // A percentage in the second column as a number with every decimal it
    // has; its text where a double cannot hold it.
    void exactPercent(lxw_worksheet* sheet, lxw_row_t row, Ext percent)
    {
        const std::string plain = decimalsText(percent, plainNumbers());
        if (const std::optional<double> number = spreadsheetNumber(plain, 2))
            check(worksheet_write_number(sheet, row, 1, *number, f_.exactRate));
        else
            text(sheet, row, 1, plain + "%");
    }

    lxw_workbook* workbook_;
    const WorkbookContent& c_;
    const ScheduleSnapshot& v_;
    Formats f_;
};

// The reason of a failed step: the system's words when it refused (a full
// disk, no permission), else libxlsxwriter's.
std::string reasonOf(lxw_error error, int systemError)
{
    const bool fileError = error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE ||
                           error == LXW_ERROR_ZIP_FILE_OPERATION || error == LXW_ERROR_ZIP_CLOSE;
    if (fileError && systemError != 0)
        return std::generic_category().message(systemError);
    return lxw_strerror(error);
}

} // namespace

std::string workbookProgramText() { return std::string("Tamsel Saver Calculator ") + TAMSEL_VERSION; }

WorkbookResult writeScheduleWorkbook(const std::string& path, const WorkbookContent& content)
{
    ClassicNumbers classic;
    if (!classic.ok())
        return {false, "the numbers could not be written in the spreadsheet's form"};
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        return {false, "the workbook could not be started"};
    try {
        Sheets(workbook, content).write();
    } catch (const WriteFailed& failed) {
        lxw_workbook_free(workbook);
        return {false, failed.reason};
    } catch (...) {
        lxw_workbook_free(workbook);
        throw;
    }
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    if (closed != LXW_NO_ERROR)
        return {false, reasonOf(closed, systemError)};
    return {true, {}};
}

} // namespace tamsel
